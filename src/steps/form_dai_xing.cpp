#include "steps/form_dai_xing.h"

#include <QPushButton>

#include "shell/list_box.h"

FormDaiXing::FormDaiXing(Wizard &wizard) : StepWindow(wizard, 2, QStringLiteral("FormDaiXing"))
{
    auto *list = addListBox(this, QStringLiteral("Textbiao2"), QStringLiteral("参数列表"), 7800, 390, 3600, 6500);
    auto *end = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 9000, 7350, 1200, 500);
    setNavigation(list, end, nullptr, nullptr);
}

void FormDaiXing::resetForChangedEarlierStep() {}

