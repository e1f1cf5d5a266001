#pragma once
#include "shell/wizard.h"

class FormZ : public StepWindow
{
    Q_OBJECT
public:
    explicit FormZ(Wizard &wizard);
    void resetForChangedEarlierStep() override;
    void focusFactorBox(int dialogIndex);
};
