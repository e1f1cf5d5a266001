#pragma once
#include <functional>

#include "shell/window_frame.h"

// The linear-interpolation calculator; index 1 (P1 from dd1), 2 (ΔP1 from n1), 3 (Kα from α).
class FormCha : public VbWindow
{
    Q_OBJECT
public:
    FormCha(int index, std::function<void()> onClose);

private:
    int m_index;
    std::function<void()> m_onClose;
};
