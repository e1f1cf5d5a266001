#pragma once
#include "shell/wizard.h"

class FormVdaiMain : public StepWindow
{
    Q_OBJECT
public:
    explicit FormVdaiMain(Wizard &wizard);
    void resetForChangedEarlierStep() override;

};
