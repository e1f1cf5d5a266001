#pragma once
#include "shell/wizard.h"

class FormDaiXing : public StepWindow
{
    Q_OBJECT
public:
    explicit FormDaiXing(Wizard &wizard);
    void resetForChangedEarlierStep() override;

};
