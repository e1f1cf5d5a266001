#pragma once
#include "core/design_record.h"
#include "steps/step_window.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class PictureBox;
class ListBox;

// Step 3: initial centre distance a0, datum length Ld, actual centre distance a, wrap angle α1.
class Forma : public StepWindow
{
    Q_OBJECT
public:
    explicit Forma(DesignSession &session);
    void resetForChangedEarlierStep() override;
    // Next of step 2 gives the range for a0.
    void enteredByNext() override;

    QGroupBox *Frame3, *Frame1, *Frame2;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *Texta0, *TextLd1, *TextLd, *Texta, *Textα1;
    // What the Ld' in TextLd1 was computed from (a design file keeps it).
    const LengthBasis &shownBasis() const;
    PictureBox *Picture1;
    QPushButton *cmdα1, *cmdNext, *cmdBack, *cmdEnd;
    ListBox *Textbiao3;

private:
    void showProgress();
    void Texta0_changed();
    void TextLd_changed();
    void cmdα1_clicked();
    void cmdNext_clicked();
};
