#pragma once
#include "output/list_output.h"
#include "shell/wizard.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class PictureBox;

// Step 5: initial tension F0, shaft load FQ, the recommended pulley structures, and the
// printing and saving of the finished parameter list.
class FormF0 : public StepWindow
{
    Q_OBJECT
public:
    explicit FormF0(Wizard &wizard);
    void resetForChangedEarlierStep() override;
    // Whether the list has been rebuilt by the structure button since step 4 last changed it:
    // until then leaving the window must not mark step 5 as unchanged.
    bool listIsCurrent() const { return m_listCurrent; }

    QGroupBox *Frame1, *Frame2, *Frame4;
    QPushButton *cmdF0, *cmdFQ, *cmdJG, *cmdPrint, *cmdSave, *cmdBack, *cmdEnd;
    QLineEdit *TextF0, *TextFQ;
    QLabel *Label1, *Label3, *Label2, *Label4;
    PictureBox *PicSX1, *PicFB1, *PicLF1, *PicFB2, *PicLF2;
    ListBox *Textbiao5;

    // The window's own results, each rounded to two decimals; no other window reads them.
    float F0 = 0;
    float FQ = 0;

private:
    void OfferWayBack();
    void cmdF0_clicked();
    void cmdFQ_clicked();
    void cmdJG_clicked();
    void cmdPrint_clicked();
    void cmdSave_clicked();
    void cmdBack_clicked();

    ListOutput CommonDialog1;
    bool m_listCurrent = false;
};
