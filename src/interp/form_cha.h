#pragma once
#include <functional>

#include "shell/window_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The linear-interpolation calculator; index 1 (P1 from dd1), 2 (ΔP1 from n1), 3 (Kα from α).
// The three dialogs differ only in names, labels, lengths and one tool tip, so the controls carry
// role names here and the dialog's own names as objectName: F = upper limit, B = lower limit,
// J = the value calculated at; x the quantity entered with, y the table value. For FormCha1,
// TextFx is "TextFdd1", TextBy "TextBP1", TextJy "TextJP1", and so on.
class FormCha : public VbWindow
{
    Q_OBJECT
public:
    // onClose runs after "关闭" has unloaded the dialog.
    FormCha(int index, std::function<void()> onClose);

    int index() const { return m_index; }

    QLabel *LabelFx, *LabelBx, *LabelFy, *LabelBy, *LabelJx, *LabelJy;
    QLineEdit *TextFx, *TextBx, *TextFy, *TextBy, *TextJx, *TextJy;
    QPushButton *cmdCle, *cmdJS, *cmdEnd;

private:
    void TextBy_changed();
    void TextJx_changed();
    void cmdJS_clicked();
    void cmdCle_clicked();
    void cmdEnd_clicked();

    int m_index;
    std::function<void()> m_onClose;
    float m_xu = 0, m_xl = 0, m_yu = 0, m_yl = 0, m_x = 0, m_result = 0;
};
