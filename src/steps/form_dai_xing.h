#pragma once
#include "steps/step_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class PictureBox;
class ListBox;

// Step 2: belt type, small and large pulley diameters, belt speed.
class FormDaiXing : public StepWindow
{
    Q_OBJECT
public:
    explicit FormDaiXing(DesignSession &session);
    void resetForChangedEarlierStep() override;

    // The wrap-angle check of step 3 sends the designer back here to choose another dd1, the
    // belt-number question of step 4 to choose another belt type.
    void redo(Redo what) override;

    PictureBox *Picture1;
    QLabel *Label2, *Label1;
    QComboBox *ComboDaiXing;
    QGroupBox *Frame1, *Frame3, *Frame2;
    QLineEdit *TextDd1, *TextDd2, *TextV;
    QPushButton *cmdDd2, *cmdV, *cmdNext, *cmdBack, *cmdEnd;
    ListBox *Textbiao2;

    // The computed large-pulley diameter, the default answer of the entry dialog.
    float dd2Computed = 0;
    // The answer last accepted in the entry dialog, as typed: what a design file keeps of dd2.
    QString dd2Entered;

private:
    friend class DesignReplay;
    void redoSmallPulley();
    // After an edit of the belt type or of dd1: dd2 and v are to be computed again.
    void askForDd2Again();
    void showProgress();
    void ComboDaiXing_selected(int index);
    void TextDd1_changed();
    void cmdDd2_clicked();
    void cmdV_clicked();
    void acceptSpeed();
    void cmdNext_clicked();
};
