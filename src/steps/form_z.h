#pragma once
#include "steps/step_window.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class PictureBox;
class ListBox;

// Step 4: the factors P1, ΔP1, Kα and KL read from the scrollable tables, and the number of belts z.
class FormZ : public StepWindow
{
    Q_OBJECT
public:
    explicit FormZ(DesignSession &session);
    void resetForChangedEarlierStep() override;
    // Next of step 3 gives the transmission ratio.
    void enteredByNext() override;
    // Where the closed interpolation dialog 1 (P1), 2 (ΔP1) or 3 (Kα) sends the designer.
    void focusFactorBox(int dialogIndex);

    QGroupBox *Frame3, *Frame2, *Frame1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Labeli;
    QLineEdit *TextP1, *TextΔP1, *TextKα, *TextKL, *TextZ;
    QPushButton *cmdCha1, *cmdCha2, *cmdCha3, *cmdZ, *cmdNext, *cmdBack, *cmdEnd;
    PictureBox *picMap;
    QScrollBar *vsbMap, *hsbMap;
    ListBox *Textbiao4;

signals:
    // The calculator 1 (P1), 2 (ΔP1) or 3 (Kα) was asked for.
    void interpolationRequested(int index);

private:
    void TextP1_changed();
    void TextΔP1_changed();
    void TextKα_changed();
    void TextKL_changed();
    // The body the P1, ΔP1 and Kα handlers share: the factor is stored, the calculator of the next
    // factor (where there is one) unlocked, and the belt-number button follows the factor just
    // edited, staying as it is while KL has not been typed.
    void factorChanged(QLineEdit *box, void (DesignSession::*set)(float), QPushButton *nextCalculator);
    void cmdCha1_clicked();
    void cmdCha2_clicked();
    void cmdCha3_clicked();
    void cmdZ_clicked();
    void cmdNext_clicked();
    void vsbMap_changed(int value);
    void vsbMap_scrolled(int value);
    void hsbMap_changed(int value);
    void hsbMap_scrolled(int value);
};
