#include "steps/form_a.h"

#include <QPushButton>

#include "shell/list_box.h"

Forma::Forma(Wizard &wizard) : StepWindow(wizard, 3, QStringLiteral("Forma"))
{
    auto *list = addListBox(this, QStringLiteral("Textbiao3"), QStringLiteral("参数列表"), 7800, 390, 3600, 6500);
    auto *end = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 9000, 7350, 1200, 500);
    setNavigation(list, end, nullptr, nullptr);
}

void Forma::resetForChangedEarlierStep() {}

