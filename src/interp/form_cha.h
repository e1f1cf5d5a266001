#pragma once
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
    explicit FormCha(int index);

    int index() const { return m_index; }

    QLabel *LabelFx, *LabelBx, *LabelFy, *LabelBy, *LabelJx, *LabelJy;
    QLineEdit *TextFx, *TextBx, *TextFy, *TextBy, *TextJx, *TextJy;
    QPushButton *cmdCle, *cmdJS, *cmdEnd;

signals:
    // "关闭" has unloaded the dialog.
    void closed();

private:
    void TextBy_changed();
    void TextJx_changed();
    void cmdJS_clicked();
    void cmdCle_clicked();
    void cmdEnd_clicked();

    int m_index;
    float m_xu = 0, m_xl = 0, m_yu = 0, m_yl = 0, m_x = 0, m_result = 0;
};
