#pragma once
#include "shell/wizard.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class PictureBox;

// Step 3: initial centre distance a0, datum length Ld, actual centre distance a, wrap angle α1.
class Forma : public StepWindow
{
    Q_OBJECT
public:
    explicit Forma(Wizard &wizard);
    void resetForChangedEarlierStep() override;

    // The range label for a0, written by Next of step 2.
    void setA0Hint(const QString &lower, const QString &upper);

    QGroupBox *Frame3, *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Texta0, *TextLd1, *TextLd, *Texta, *Textα1;
    PictureBox *Picture1;
    QPushButton *cmdα1, *cmdNext, *cmdBack, *cmdEnd;
    ListBox *Textbiao3;

private:
    void Texta0_changed();
    void TextLd_changed();
    void cmdα1_clicked();
    void acceptAngle();
    void returnToStep2();
    void cmdNext_clicked();
};
