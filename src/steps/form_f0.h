#pragma once
#include "output/list_output.h"
#include "steps/step_window.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class PictureBox;
class ListBox;

// Step 5: initial tension F0, shaft load FQ, the recommended pulley structures, and the
// printing and saving of the finished parameter list, and the calculation report.
class FormF0 : public StepWindow
{
    Q_OBJECT
public:
    explicit FormF0(DesignSession &session);
    void resetForChangedEarlierStep() override;

    QGroupBox *Frame1, *Frame2, *Frame4;
    QPushButton *cmdF0, *cmdFQ, *cmdJG, *cmdPrint, *cmdSave, *cmdReport, *cmdBack, *cmdEnd;
    QPushButton *cmdSaveDesign;
    QLineEdit *TextF0, *TextFQ;
    QLabel *Label1, *Label3, *Label2, *Label4;
    PictureBox *PicSX1, *PicFB1, *PicLF1, *PicFB2, *PicLF2;
    ListBox *Textbiao5;

signals:
    // The designer asked for the calculation report of the finished design.
    void reportRequested();
    // The designer asked to save the design in a design file.
    void designSaveRequested();

private:
    // A refused F0 or FQ: the message, and Back.
    void refuseResult();
    void cmdF0_clicked();
    void cmdFQ_clicked();
    void cmdJG_clicked();
    void cmdPrint_clicked();
    void cmdSave_clicked();
    void cmdReport_clicked();
    void cmdSaveDesign_clicked();

    ListOutput CommonDialog1;
};
