#pragma once
#include <array>

#include "core/design_model.h"
#include "steps/step_window.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class PictureBox;
class ListBox;

// Step 1: known data, load character, KA and the calculated power Pc.
class FormVdaiMain : public StepWindow
{
    Q_OBJECT
public:
    explicit FormVdaiMain(DesignSession &session);
    void resetForChangedEarlierStep() override {}

    QGroupBox *Frame2, *Frame1, *Frame4;
    QLabel *Label2, *Label3, *Label5, *Label4, *Label7, *Label1;
    QLineEdit *TextP, *Textn1, *Textε, *Textn2, *TextKA, *TextPc;
    std::array<QRadioButton *, 4> Option1;
    PictureBox *Picture1;
    QPushButton *cmdPc, *cmdNext, *cmdEnd;
    ListBox *Textbiao1;

private:
    void TextP_changed();
    void Textn1_changed();
    void Textn2_changed();
    void knownDataChanged(QLineEdit *box, DesignModel::Step1Input input);
    void Textε_changed();
    void Textε_lostFocus();
    void Option1_focused(int index);
    void Option1_clicked();
    void showRecordedOption();
    void TextKA_changed();
    void cmdPc_clicked();
    void cmdNext_clicked();
};
