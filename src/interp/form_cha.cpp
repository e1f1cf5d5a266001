#include "interp/form_cha.h"

FormCha::FormCha(int index, std::function<void()> onClose)
    : VbWindow(QStringLiteral("FormCha%1").arg(index), QStringLiteral("插入法计算中间值"), 3105, 4020),
      m_index(index), m_onClose(std::move(onClose))
{
}
