#pragma once
#include <QString>

#include "app/wizard.h"
#include "core/design_session.h"

// Fixtures that set the design session directly, where a test starts in the middle of a design.

// Changes values of the design record as a whole, as a design continued from elsewhere would.
template <class Change> void EditRecord(Wizard &wizard, Change change)
{
    DesignRecord r = wizard.session().record();
    change(r);
    wizard.session().setRecord(r);
}

// The list as step 3 leaves it (header, step 1, step 2 and step 3 lines) for the suite's 8 kW
// design of type A, dd1 = 100 mm, dd2 = 280 mm, Ld = 1800 mm, at the centre distance and wrap
// angle given.
inline QString ListThroughStep3(const QString &a, const QString &alpha1)
{
    return QStringLiteral(
               "≡≡≡≡≡参数列表≡≡≡≡≡\r\n"
               "·V带传递功率P=8(kW)\r\n"
               "·原动机转速n1=1440(r/min)\r\n"
               "·从动轮转速n2=514(r/min)\r\n"
               "·V带传动的滑动率ε=0.01\r\n"
               "·工作机载荷性质：载荷变化较小\r\n"
               "·工况系数KA=1.1\r\n"
               "·计算功率Pc=8.8(kW)\r\n"
               "≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n"
               "·V带型号：A型\r\n"
               "·小带轮基准直径dd1=100mm\r\n"
               "·大带轮基准直径dd2=280mm\r\n"
               "·V带传动的带速V=7.54m/s\r\n"
               "≡≡≡≡≡≡≡≡≡≡≡≡≡≡\r\n"
               "·基准长度Ld=1800mm\r\n"
               "·实际中心距a=%1mm\r\n"
               "·小带轮包角α1=%2°\r\n")
        .arg(a, alpha1);
}

// Step 3's window shows `list` as the list it reached (steps 1 and 2 not completed).
inline void ShowAsListThroughStep3(Wizard &wizard, const QString &list)
{
    wizard.step(3);
    wizard.session().completeStep(3, list);
}
