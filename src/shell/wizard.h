#pragma once
#include <QObject>
#include <QPointer>
#include <array>

#include "core/design_record.h"
#include "shell/window_frame.h"

class QApplication;
class QPushButton;
class ListBox;
class FormVdaiMain;
class FormDaiXing;
class Forma;
class FormZ;
class FormF0;
class FormCha;
class Wizard;

// A step window: its parameter-list box and its End, Back and Next buttons (Back and Next
// where the step has them), reached by the navigation through this common base.
class StepWindow : public VbWindow
{
    Q_OBJECT
public:
    StepWindow(Wizard &wizard, int step, const QString &objectName);

    int step() const { return m_step; }
    Wizard &wizard() const { return m_wizard; }
    DesignRecord &rec() const;

    ListBox *listBox() const { return m_listBox; }
    QPushButton *endButton() const { return m_endButton; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *nextButton() const { return m_nextButton; }

    // What Next of the previous step does to this window when it carries a changed list:
    // disable the buttons that lead on, so this step must be completed again.
    virtual void resetForChangedEarlierStep() = 0;

protected:
    void setNavigation(ListBox *list, QPushButton *end, QPushButton *back, QPushButton *next);

private:
    Wizard &m_wizard;
    int m_step;
    ListBox *m_listBox = nullptr;
    QPushButton *m_endButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
};

// Owns the design record and every window; creates each window the first time it is touched.
class Wizard : public QObject
{
    Q_OBJECT
public:
    Wizard();
    ~Wizard() override;

    DesignRecord rec;

    FormVdaiMain *step1();
    FormDaiXing *step2();
    Forma *step3();
    FormZ *step4();
    FormF0 *step5();
    StepWindow *step(int k);            // 1 to 5, loading it if needed
    StepWindow *loadedStep(int k) const;  // nullptr while not loaded (or after End)

    // Interpolation dialog 1 (P1), 2 (ΔP1) or 3 (Kα): shown, or brought to the front when open.
    FormCha *showDialog(int index);
    FormCha *openDialog(int index) const;  // nullptr when closed

    // Shows the first window.
    void start();

    // Next of step k (1 to 4), when its change flag is set: the next window's list becomes this
    // window's list and the next step's saved segment, its lead-on buttons are disabled and the
    // later steps are marked changed. Does nothing when the flag is clear.
    void carryList(int k);
    // Shows the window of step `to` and hides `from`.
    void switchStep(StepWindow *from, int to);
    // Back of step k (2 to 5).
    void back(int k);
    // End: closes every window in step order, then the dialogs, then the own window.
    void end(StepWindow *own);

    // Where the step windows stand on the screen (all in one place, one at a time).
    QPoint stepWindowPosition() const;

signals:
    void finished();

private:
    void dialogClosed(int index);
    template <class T> T *load(int k);

    std::array<QPointer<StepWindow>, 5> m_steps;
    std::array<QPointer<FormCha>, 3> m_dialogs;
};

// The application-wide set-up every window relies on: the style, the font and the Chinese
// translation of the toolkit's own texts.
void PrepareApplication(QApplication &app);

// The program: the set-up above, the second-copy lock, the wizard and its event loop.
int RunProgram(QApplication &app);
