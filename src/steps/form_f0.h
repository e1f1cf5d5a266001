#pragma once
#include "shell/wizard.h"

class FormF0 : public StepWindow
{
    Q_OBJECT
public:
    explicit FormF0(Wizard &wizard);
    void resetForChangedEarlierStep() override;

};
