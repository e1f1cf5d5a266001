#pragma once
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "core/design_record.h"
#include "reference/pictures.h"
#include "shell/window_frame.h"

class QLineEdit;
class QPushButton;
class DesignSession;
class ListBox;

// A step window: its parameter-list box and its End, Back and Next buttons (Back and Next where
// the step has them). It reads and writes the design session and leaves the navigation to the
// wizard, which it tells by signals what the designer asked for.
class StepWindow : public VbWindow
{
    Q_OBJECT
public:
    // What a later step can send the designer back to step 2 for.
    enum class Redo { BeltType, SmallPulley };

    StepWindow(DesignSession &session, int step, const QString &objectName);

    int step() const { return m_step; }
    DesignSession &session() const { return m_session; }
    const DesignRecord &rec() const;

    ListBox *listBox() const { return m_listBox; }
    QPushButton *endButton() const { return m_endButton; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *nextButton() const { return m_nextButton; }

    // What Next of the previous step does to this window when it carries a changed list:
    // disable the buttons that lead on, so this step must be completed again.
    virtual void resetForChangedEarlierStep() = 0;
    // Reached by Next of the previous step (after any carry, before it is shown).
    virtual void enteredByNext() {}
    // Sent back here by a later step.
    virtual void redo(Redo) {}
    // Shown by Next, Back or a jump-back in the place of another step window: for a double-click's
    // time its buttons take no press, which was aimed at the window that stood here.
    void shownInPlaceOfAnother();

signals:
    void endRequested();
    void backRequested();
    void nextRequested();
    void redoRequested(StepWindow::Redo what);

protected:
    void setNavigation(ListBox *list, QPushButton *end, QPushButton *back, QPushButton *next);
    // The step's last result accepted: shown in its box, the step's list completed with `segment`,
    // and Next and Back open.
    void finishStep(QLineEdit *resultBox, const QString &resultText, const QString &segment);
    // A picture of the reference data at its top-left corner, in twips relative to `parent`.
    PictureBox *addPicture(QWidget *parent, const QString &name, Picture picture, int left, int top);
    // Runs `check` once the focus has left `box` (several moves before it runs make one check).
    // A window hidden by then checks nothing; while End is held down the check waits for its
    // release, so that no check's message can stop End.
    void checkOnFocusLoss(QWidget *box, std::function<void()> check);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FocusLossCheck;
    void runFocusLossCheck(const std::shared_ptr<FocusLossCheck> &pending);

    DesignSession &m_session;
    int m_step;
    ListBox *m_listBox = nullptr;
    QPushButton *m_endButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QElapsedTimer m_shownInPlace;
};
