#include "steps/form_vdai_main.h"

#include <QPushButton>

#include "shell/list_box.h"

FormVdaiMain::FormVdaiMain(Wizard &wizard) : StepWindow(wizard, 1, QStringLiteral("FormVdaiMain"))
{
    auto *list = addListBox(this, QStringLiteral("Textbiao1"), QStringLiteral("参数列表"), 7800, 390, 3600, 6500);
    auto *end = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 9000, 7350, 1200, 500);
    setNavigation(list, end, nullptr, nullptr);
}

void FormVdaiMain::resetForChangedEarlierStep() {}

