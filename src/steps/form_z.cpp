#include "steps/form_z.h"

#include <QPushButton>

#include "shell/list_box.h"

FormZ::FormZ(Wizard &wizard) : StepWindow(wizard, 4, QStringLiteral("FormZ"))
{
    auto *list = addListBox(this, QStringLiteral("Textbiao4"), QStringLiteral("参数列表"), 7800, 390, 3600, 6500);
    auto *end = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 9000, 7350, 1200, 500);
    setNavigation(list, end, nullptr, nullptr);
}

void FormZ::resetForChangedEarlierStep() {}
void FormZ::focusFactorBox(int) {}
