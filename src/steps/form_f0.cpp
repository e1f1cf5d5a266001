#include "steps/form_f0.h"

#include <QPushButton>

#include "shell/list_box.h"

FormF0::FormF0(Wizard &wizard) : StepWindow(wizard, 5, QStringLiteral("FormF0"))
{
    auto *list = addListBox(this, QStringLiteral("Textbiao5"), QStringLiteral("参数列表"), 7800, 390, 3600, 6500);
    auto *end = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 9000, 7350, 1200, 500);
    setNavigation(list, end, nullptr, nullptr);
}

void FormF0::resetForChangedEarlierStep() {}

