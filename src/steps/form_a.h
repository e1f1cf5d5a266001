#pragma once
#include "shell/wizard.h"

class Forma : public StepWindow
{
    Q_OBJECT
public:
    explicit Forma(Wizard &wizard);
    void resetForChangedEarlierStep() override;

};
