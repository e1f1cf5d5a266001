/*
 * Plays a seeded random user against the wizard and stops at the first failure. Each round of
 * run() performs one action in act(), lets events, dialogs and teardown finish in settle(), then
 * compares the state in check(), and now and then saves and reopens the design. act() first sends
 * the next queued keystroke of a value being typed, then may work purposefully through getOn(),
 * and otherwise draws a random action. The user and the answerer share one set of dice, so an
 * added, dropped or reordered draw shifts the rest of a seed's run. Finishing or killing the
 * wizard is only flagged during an action; settle() does the teardown and starts a fresh one.
 */
#include "random_use/driver.h"
#include "random_use/reopen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "app/wizard.h"
#include "interp/form_cha.h"
#include "output/report_window.h"
#include "random_use/invariants.h"
#include "random_use/model.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"

namespace random_use {

namespace {

// Plausible entries per box, so that random use gets past the checks of each step now and then.
QStringList TokensFor(const QString &box)
{
    // The first entry of a list has a second role: SensibleToken() and the way out of a stuck
    // first step take it as the one value to type, so the order within a list matters.
    static const QHash<QString, QStringList> tokens = {
        {QStringLiteral("TextP"), {"7.5", "4", "11", "0.75", "15"}},
        {QStringLiteral("Textn1"), {"1450", "960", "1440", "2900"}},
        {QStringLiteral("Textn2"), {"400", "500", "720", "1450"}},
        {QStringLiteral("Textε"), {"0.01", "0.02", "0", "0.015"}},
        {QStringLiteral("TextKA"), {"1.2", "1", "1.1", "1.5", "1.8"}},
        {QStringLiteral("TextDd1"), {"100", "90", "125", "160", "200", "355", "56", "75", "500", "20"}},
        {QStringLiteral("Texta0"), {"500", "750", "1000", "300", "800"}},
        {QStringLiteral("TextLd"), {"1600", "2000", "1400", "2500", "1250"}},
        {QStringLiteral("TextP1"), {"1.92", "2.5", "1.14", "0.93"}},
        {QStringLiteral("TextΔP1"), {"0.17", "0.3", "0"}},
        {QStringLiteral("TextKα"), {"0.95", "0.98", "1"}},
        {QStringLiteral("TextKL"), {"0.99", "1.03", "1"}}};
    // Boxes without a list of their own share this one, so a new box gets numbers to type without
    // an entry here.
    return tokens.value(box, {"100", "90", "1.14", "0.93", "95", "160", "0", "170", "180"});
}

// What a designer would type into the box for the design at hand: a small-pulley diameter not
// below the minimum of the chosen type, a datum length near Ld'.
QString SensibleToken(const QString &box, const DesignRecord &r)
{
    // A minimum of 75 gives 100 and one of 125 gives 175. With no minimum recorded (0) the floor
    // of 20 applies and 45 is typed.
    if (box == QLatin1String("TextDd1"))
        return QString::number(qMax<int>(r.ddMin, 20) + (r.ddMin < 100 ? 25 : 50));
    // Twice the centre distance plus half of pi times the sum of the diameters, rounded to whole
    // hundreds: a0 = 500, dd1 = 100 and dd2 = 250 give 1549.78 and so 1500. Without a centre
    // distance the formula says nothing useful, and the first listed length is typed instead.
    if (box == QLatin1String("TextLd") && r.a0 > 0) {
        const double ld = 2 * double(r.a0) + 1.5708 * (double(r.dd1) + double(r.dd2));
        // The upper bound also keeps the number within the six significant digits that
        // QString::number prints by default, so no exponent gets into the keystrokes.
        return QString::number(qBound(1.0, std::round(ld / 100) * 100, 99999.0));
    }
    // The sum of both diameters serves as the centre distance, 350 for 100 and 250. The lower
    // bound turns an empty record into 1 rather than 0.
    if (box == QLatin1String("Texta0"))
        return QString::number(qBound(1.0, std::round(double(r.dd1) + double(r.dd2)), 99999999.0));
    return TokensFor(box).first();
}

// Values at the edges of what a box may hold, and unusual spellings such as leading zeros or a
// trailing point. They consist of digits and points only, so CharacterKey() has a real key for
// each character.
const QStringList kExtremeTokens = {"999999", "0", "00", "0.", "1.", "99999999", "0.001", "000001", "9999"};

// Writes a key's text as code points, because control characters and look-alike digits can't be
// told apart in a report: a minus sign becomes U+002d and a backspace U+0008. Keys that carry no
// text, such as the arrows, give "none".
QString CodesOf(const QString &text)
{
    QStringList codes;
    for (const QChar c : text)
        codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return codes.isEmpty() ? QStringLiteral("none") : codes.join(u' ');
}

// Builds the key event for one typed character. Qt's key codes for ASCII letters and digits equal
// the upper-case character, so "e" gets Qt::Key_E while its text stays "e". Any character beyond
// these cases is sent as text with an unknown key, as an input method would do.
Key CharacterKey(QChar c)
{
    if (c.unicode() == 8)
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    if (c.unicode() < 128 && c.isLetterOrNumber())
        return {Qt::Key(c.toUpper().unicode()), QString(c)};
    if (c == QLatin1Char('.'))
        return {Qt::Key_Period, QStringLiteral(".")};
    return {Qt::Key_unknown, QString(c)};
}

}  // namespace

// Both generators start from the same seed but advance separately. The answerer must exist before
// the invariants and the first wizard, since both are built on it.
RandomUser::RandomUser(quint32 seed, int actions) : m_seed(seed), m_actions(actions), m_dice(seed), m_reopenDice(seed)
{
    // The clipboard outlives the program that filled it, so it gets a fixed text first; otherwise
    // a paste before the first copy action would depend on what was there, and the seed would not
    // reproduce the run.
    QGuiApplication::clipboard()->setText(QStringLiteral("-1e9x"));
    m_answerer = std::make_unique<Answerer>(m_dice, m_folder.path(), [this](const QString &what) { fail(what); });
    m_invariants = std::make_unique<Invariants>(*m_answerer);
    startWizard();
}

// The expectations were built on the wizard, so they go first. Objects handed to deleteLater() are
// then deleted here, as no event loop is certain to run afterwards.
RandomUser::~RandomUser()
{
    m_expected.reset();
    m_wizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the text of the first failure, or an empty string when all actions passed. The counter
// is a member so that fail() can name the action at which the run stopped.
QString RandomUser::run()
{
    for (m_action = 1; m_action <= m_actions && m_failure.isEmpty(); ++m_action) {
        act();
        settle();
        if (m_failure.isEmpty())
            check();
        // Now and then the design is saved and reopened in a fresh program; the choice has dice of
        // its own, so the user's dice give the same actions with it as without.
        if (m_failure.isEmpty() && m_reopenDice.bounded(40) == 0 && m_wizard && !m_ended
            && !QApplication::activeModalWidget()) {
            // Reached in about one of 40 rounds, and only with a live wizard and no modal dialog,
            // so the design is compared at rest and not in the middle of a question.
            const Reopened r = SaveAndReopen(*m_wizard);
            if (!r.mismatch.isEmpty())
                fail(r.mismatch);
            m_stats.reopened += r.compared;
            m_stats.reopenedSame += r.sameWindows;
            m_stats.reopenStopped += r.stopped;
            // The comparison may have changed which window is in front, so the current step is
            // activated again before the next action relies on it.
            if (StepWindow *shown = m_wizard->loadedStep(m_wizard->currentStep()))
                Activate(shown);
        }
        ++m_stats.actions;
    }
    // The answerer lives for the whole run, so its count is taken over as it stands. The
    // expectations are replaced with each wizard, so only the last wizard's completed steps are
    // added here; finishRun() and settle() have added those of the earlier ones.
    m_stats.dialogs = m_answerer->answered;
    for (int k = 1; k <= 5; ++k)
        m_stats.completed[k] += m_expected->completed[k];
    return m_failure;
}

// Keeps the first failure only, since later ones are often its consequences. The last two texts
// are filled in by a single arg() call, so a percent sign with a digit inside the action's
// description is not taken for a placeholder.
void RandomUser::fail(const QString &what)
{
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("seed %1 action %2 (%3): %4").arg(m_seed).arg(m_action).arg(m_last, what);
}

// The order matters: the expectations are built before the wizard starts, and attachNew() runs
// once the first step exists. The box and the queued keys belonged to the previous wizard's
// windows, so both are dropped.
void RandomUser::startWizard()
{
    m_wizard = std::make_unique<Wizard>();
    m_expected = std::make_unique<Expected>(*m_wizard, *m_answerer, [this](const QString &what) { fail(what); });
    // The signal only sets a flag. Destroying the wizard here would delete the sender while it is
    // still emitting, so settle() does it after the action has returned.
    connect(m_wizard.get(), &Wizard::finished, this, [this] { m_ended = true; });
    m_wizard->start();
    Activate(m_wizard->step1());
    m_expected->attachNew();
    m_invariants->restart(*m_wizard, m_expected->pasted);
    m_box = nullptr;
    m_queue.clear();
}

// Checks the end of a run twice: no program window may still be shown when the wizard has
// finished, and none may still exist once the wizard is destroyed and deferred deletions are
// carried out. A new wizard is started even after a failure, so run() can still read the
// expectations when it adds up its counts.
void RandomUser::finishRun()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<VbWindow *>(w) && w->isVisible())
            fail(QStringLiteral("%1 is still shown after End").arg(NameOf(w)));
    for (int k = 1; k <= 5; ++k)
        m_stats.completed[k] += m_expected->completed[k];
    m_expected.reset();
    m_wizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<VbWindow *>(w))
            fail(QStringLiteral("%1 still exists after End").arg(NameOf(w)));
    ++m_stats.runs;
    m_ended = false;
    startWizard();
}

// Lets everything an action has set off come to rest. At least two passes are made, because
// handling one event may post another, and further passes wait for the answerer to deal with open
// dialogs and menus. The limit of 200 turns a dialog that stays open into a failure instead of a
// hang.
void RandomUser::settle()
{
    for (int pass = 0; pass < 200; ++pass) {
        QCoreApplication::processEvents();
        if (pass >= 1 && !QApplication::activePopupWidget() && !QApplication::activeModalWidget())
            break;
    }
    // processEvents() does not deliver deferred deletions when called outside a running event
    // loop, so they are requested by name; otherwise closed windows would still be found by later
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QWidget *w = QApplication::activeModalWidget())
        fail(QStringLiteral("%1 is still open after the action").arg(NameOf(w)));
    if (QWidget *w = QApplication::activePopupWidget())
        fail(QStringLiteral("%1 is still open after the action").arg(NameOf(w)));
    if (m_ended) {
        finishRun();
    } else if (m_killed) {
        // A killed program gets the same teardown and fresh start as a finished one but counts as
        // a dead end, and it skips the checks for leftover windows, since it had no orderly end.
        m_killed = false;
        ++m_stats.deadEnds;
        for (int k = 1; k <= 5; ++k)
            m_stats.completed[k] += m_expected->completed[k];
        m_expected.reset();
        m_wizard.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startWizard();
    } else {
        m_expected->attachNew();
    }
}

// Lists steps, then dialogs, then the report, in a fixed order. The dice pick by position, so an
// order that varied between runs would break the repeatability of a seed. Loaded but hidden
// windows are left out.
QList<QWidget *> RandomUser::visibleWindows() const
{
    QList<QWidget *> windows;
    for (int k = 1; k <= 5; ++k)
        if (StepWindow *w = m_wizard->loadedStep(k); w && w->isVisible())
            windows << w;
    for (int i = 1; i <= 3; ++i)
        if (FormCha *d = m_wizard->openDialog(i); d && d->isVisible())
            windows << d;
    if (ReportWindow *report = m_wizard->openReport(); report && report->isVisible())
        windows << report;
    return windows;
}

// Boxes that refuse the focus are left out, because typeKey() drops a key whose box does not hold
// the focus.
QList<QLineEdit *> RandomUser::inputBoxes(const QList<QWidget *> &windows) const
{
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : usable<QLineEdit>(windows))
        if (box->focusPolicy() != Qt::NoFocus)
            boxes << box;
    return boxes;
}

// Callers describe an action before they send its input, so a failure raised while the input is
// handled already names the right action. With VBELT_TRACE set, each action is also logged.
void RandomUser::describe(const QString &what)
{
    m_last = what;
    if (qEnvironmentVariableIsSet("VBELT_TRACE"))
        qInfo("seed %u action %d: %s", m_seed, m_action, qPrintable(what));
}

// Performs one action. A pending keystroke goes first, purposeful work second and a random action
// last. The list of windows is not empty beyond the first check, which the helpers rely on when
// they draw a window from it.
void RandomUser::act()
{
    const QList<QWidget *> windows = visibleWindows();
    if (windows.isEmpty()) {
        fail(QStringLiteral("no window is shown"));
        return;
    }
    // A value is typed one key per action, so the checks run after each character. If the box has
    // been hidden or disabled meanwhile, the rest of the value is thrown away.
    if (!m_queue.isEmpty()) {
        if (m_box && m_box->isVisible() && m_box->isEnabled() && m_box->window()->isVisible()) {
            typeKey(m_box, m_queue.takeFirst());
            return;
        }
        m_queue.clear();
    }
    // Stretches of purposeful work alternate with random use, so that the later steps and
    // their dialogs are reached as well.
    if (m_purpose == 0 && m_dice.chance(0.03))
        m_purpose = 20 + m_dice.below(80);
    // Set before the counter goes down, so the last action of a stretch still gets cooperative
    // answers. A stretch lasts 20 to 99 actions unless getOn() ends it early; queued keystrokes
    // don't count, as they return above.
    m_answerer->setCooperative(m_purpose > 0);
    if (m_purpose > 0) {
        --m_purpose;
        if (m_dice.chance(0.85) && getOn(windows))
            return;
    }
    // The weights add up to 96 and match the case labels by position, so a new action needs both.
    // A draw of 43 passes the first two weights (43 - 30 = 13, 13 - 10 = 3) and falls within the 7
    // of case 2.
    switch (m_dice.weighted({30, 10, 7, 14, 12, 4, 6, 3, 4, 2, 1, 2, 1})) {
    case 0: typeCharacter(windows); break;
    case 1: typeToken(windows); break;
    case 2: focusKey(windows); break;
    case 3: clickButton(windows, false); break;
    case 4: clickButton(windows, true); break;
    case 5: clickOption(windows); break;
    case 6: chooseType(windows); break;
    case 7: clickIntoBox(windows); break;
    case 8: scroll(windows); break;
    case 9: contextMenu(windows); break;
    case 10: askToClose(windows); break;
    case 11: {
        QWidget *w = m_dice.among(windows);
        describe(QStringLiteral("bring %1 to the front").arg(NameOf(w)));
        Activate(w);
        break;
    }
    case 12: {
        static const QStringList clips = {"-1e9x", "12345678901", "1.2.3", "abc", "0",  "nan",
                                          "inf",   "5",           "1e39",  "",    "７", "0.5"};
        const QString clip = m_dice.among(clips);
        describe(QStringLiteral("copy «%1» in another program").arg(clip));
        // This changes the clipboard alone; the text reaches a box only when a later action pastes
        // it.
        QGuiApplication::clipboard()->setText(clip);
        break;
    }
    }
}

// Does the next useful thing in the furthest visible step, or in an open dialog. A return of false
// means that nothing was done, and act() goes on to a random action.
bool RandomUser::getOn(const QList<QWidget *> &windows)
{
    StepWindow *step = nullptr;
    for (QWidget *w : windows)
        if (auto *s = qobject_cast<StepWindow *>(w); s && (!step || s->step() > step->step()))
            step = s;
    if (!step)
        return false;
    // Each open dialog gets an even chance of attention, so work on the step behind it continues
    // as well.
    for (QWidget *w : windows)
        if (auto *dialog = qobject_cast<FormCha *>(w); dialog && m_dice.chance(0.5))
            return getOnWith(dialog);
    if (auto *first = qobject_cast<FormVdaiMain *>(step); first && !first->TextKA->isEnabled()) {
        QRadioButton *option = first->Option1[m_dice.below(4)];
        describe(QStringLiteral("choose %1").arg(option->text()));
        Activate(first);
        QTest::mouseClick(option, Qt::LeftButton);
        return true;
    }
    // Index 0 is taken to mean that no type has been chosen yet.
    if (auto *second = qobject_cast<FormDaiXing *>(step); second && second->ComboDaiXing->currentIndex() == 0) {
        describe(QStringLiteral("choose a belt type"));
        Activate(second);
        second->ComboDaiXing->setFocus(Qt::TabFocusReason);
        PressKey(second->ComboDaiXing, m_dice.chance(0.5) ? Qt::Key_A : Qt::Key_B, QString());
        return true;
    }
    // Goes through the boxes in tab order and takes the first that is empty or whose value did not
    // open the next button. m_box has to be set as well, since act() types the remaining keys into
    // it.
    for (QWidget *w : TabOrder(step)) {
        auto *box = qobject_cast<QLineEdit *>(w);
        if (box && box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus
            && (box->text().isEmpty() || needsRetyping(step, box))) {
            m_box = box;
            enterToken(box, SensibleToken(box->objectName(), m_wizard->session().record()));
            return true;
        }
    }
    // The button of the step's flow that comes furthest: Next once it is open, otherwise the
    // latest result button that is open.
    static const QList<QStringList> flows = {{"cmdNext", "cmdPc"},
                                             {"cmdNext", "cmdV", "cmdDd2"},
                                             {"cmdNext", "cmdα1"},
                                             {"cmdNext", "cmdZ"},
                                             {"cmdSave", "cmdJG", "cmdFQ", "cmdF0"}};
    // Each list runs from the last button of its step back to the first, so the first open one
    // wins: in step 2, with cmdNext and cmdV disabled, cmdDd2 is pressed. The index requires step
    // numbers from 1 to 5.
    for (const QString &name : flows.at(step->step() - 1)) {
        auto *button = step->findChild<QPushButton *>(name);
        if (button && button->isVisible() && button->isEnabled()) {
            if (name == QLatin1String("cmdSave")) {
                // The save and print dialogs are slow to build; a finished design mostly goes back.
                const QList<QPushButton *> choices = {button, step->findChild<QPushButton *>("cmdPrint"),
                                                      step->backButton()};
                // Saving and printing are each chosen once in eight times, going back six times in
                // eight.
                button = choices.at(m_dice.weighted({1, 1, 6}));
                m_purpose = 0;  // the design is finished: back to random use
            }
            // A button that gets the designer nowhere is given up for a step back.
            m_repeats = button == m_lastOnward ? m_repeats + 1 : 0;
            m_lastOnward = button;
            // The count is 0 at the first press of a button and rises with each repeat, so three
            // presses in a row go through and the fourth is replaced by a way out.
            if (m_repeats > 2) {
                m_repeats = 0;
                if (QPushButton *back = step->backButton(); back && back->isEnabled()) {
                    button = back;
                    m_purpose = 0;
                } else if (auto *first = qobject_cast<FormVdaiMain *>(step)) {
                    // The first step has no step back to take, so one of its inputs is replaced by
                    // the first value listed for it, which may let the flow continue.
                    m_box = m_dice.among(QList<QLineEdit *>{first->TextP, first->Textn1, first->Textn2, first->TextKA});
                    enterToken(m_box, TokensFor(m_box->objectName()).first());
                    return true;
                } else if (step->endButton()->isEnabled()) {
                    // End would finish the whole run, so it is used only half of the time;
                    // otherwise the random actions get a chance to find another way.
                    if (!m_dice.chance(0.5))
                        return false;
                    button = step->endButton();
                } else if (visibleWindows() == QList<QWidget *>{step}) {
                    // Nothing leads out of this window: the designer can only kill the program.
                    describe(QStringLiteral("kill the program: no button of %1 leads on").arg(NameOf(step)));
                    // Reached only when this step is the sole visible window. With another window
                    // open, the branch below leaves the turn to random use. The teardown itself
                    // waits for settle().
                    m_killed = true;
                    return true;
                } else {
                    return false;
                }
            }
            describe(QStringLiteral("get on with %1").arg(NameOf(button)));
            Activate(step);
            QTest::mouseClick(button, Qt::LeftButton);
            m_stats.deepest = qMax(m_stats.deepest, deepestVisible());
            return true;
        }
    }
    return false;
}

// A filled box counts as wrong when the buttons it should open are still closed: cmdPc for TextKA,
// and both cmdDd2 and cmdV for TextDd1. An open cmdV is enough there, since the flow has then
// moved past the diameter. Other boxes are typed again only when empty.
bool RandomUser::needsRetyping(StepWindow *step, QLineEdit *box) const
{
    if (auto *first = qobject_cast<FormVdaiMain *>(step); first && box == first->TextKA)
        return !first->cmdPc->isEnabled();
    if (auto *second = qobject_cast<FormDaiXing *>(step); second && box == second->TextDd1)
        return !second->cmdDd2->isEnabled() && !second->cmdV->isEnabled();
    return false;
}

// Fills the first enabled empty box, one per call, and presses a button only when none is left. It
// finds something to do in each case, so it returns true throughout.
bool RandomUser::getOnWith(FormCha *dialog)
{
    for (QLineEdit *box : {dialog->TextFx, dialog->TextBx, dialog->TextFy, dialog->TextBy, dialog->TextJx})
        if (box->isEnabled() && box->text().isEmpty()) {
            m_box = box;
            enterToken(box, m_dice.among(TokensFor(box->objectName())));
            return true;
        }
    // With cmdJS disabled the dice are not rolled and cmdEnd is taken; with it enabled, cmdJS is
    // pressed in about 60 of 100 cases.
    QPushButton *button = dialog->cmdJS->isEnabled() && m_dice.chance(0.6) ? dialog->cmdJS : dialog->cmdEnd;
    describe(QStringLiteral("get on with %1").arg(NameOf(button)));
    Activate(dialog);
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The focus chain is a ring, so the walk ends when it comes back to the window. isAncestorOf() is
// false for widgets in another window, which keeps out the contents of child windows.
QList<QWidget *> RandomUser::TabOrder(QWidget *window)
{
    QList<QWidget *> order;
    QWidget *w = window;
    do {
        w = w->nextInFocusChain();
        if (w != window && window->isAncestorOf(w) && !order.contains(w))
            order.append(w);
    } while (w != window);
    return order;
}

// Stays with the same box for about three of four draws, so that successive characters build up a
// value instead of scattering over the window. Returns null when there is no box to type into, and
// the callers then fall back to focusKey().
QLineEdit *RandomUser::targetBox(const QList<QWidget *> &windows)
{
    const QList<QLineEdit *> boxes = inputBoxes(windows);
    if (boxes.isEmpty())
        return nullptr;
    if (!m_box || !boxes.contains(m_box) || m_dice.chance(0.25))
        m_box = m_dice.among(boxes);
    return m_box;
}

// Clicks only when the box lacks the focus, because a click would move the cursor and drop the
// selection between two keys of a value. The spot stays clear of the edges: a width of 80 gives x
// from 1 to 78.
void RandomUser::focusBox(QLineEdit *box)
{
    Activate(box->window());
    if (QApplication::focusWidget() != box)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                          QPoint(1 + m_dice.below(qMax(1, box->width() - 2)), box->height() / 2));
}

void RandomUser::typeKey(QLineEdit *box, const Key &key)
{
    describe(QStringLiteral("key %1 (text %2) into %3")
                 .arg(QKeySequence(key.key | key.modifiers).toString(), CodesOf(key.text), NameOf(box)));
    focusBox(box);
    // Moving the focus can run the handlers of the box being left, which may hide or disable this
    // one or take the focus elsewhere. The key is then dropped instead of reaching a widget the
    // user could not type into.
    if (!box->isVisible() || !box->isEnabled() || QApplication::focusWidget() != box)
        return;
    // The box is recorded before the key is sent, so the expectations already know of the paste
    // while the box reacts to it. A read-only box can't take the paste and is not recorded.
    if ((key.key == Qt::Key_Insert && key.modifiers == Qt::ShiftModifier) && !box->isReadOnly())
        m_expected->pasted.insert(box);
    PressKey(box, key.key, key.text, key.modifiers);
}

void RandomUser::typeCharacter(const QList<QWidget *> &windows)
{
    QLineEdit *box = targetBox(windows);
    if (!box)
        return focusKey(windows);
    // Keys a number box may have to refuse or treat specially: signs, letters, shortcuts, editing
    // keys and characters from an input method. The control shortcuts carry the text a keyboard
    // delivers with them, which is the letter's place in the alphabet: V is the 22nd, so 0x16.
    static const QList<Key> others = {{Qt::Key_Minus, "-"},
                                      {Qt::Key_Plus, "+"},
                                      {Qt::Key_Space, " "},
                                      {Qt::Key_Comma, ","},
                                      {Qt::Key_E, "e"},
                                      {Qt::Key_E, "E", Qt::ShiftModifier},
                                      {Qt::Key_A, "a"},
                                      {Qt::Key_X, "x"},
                                      {Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier},
                                      {Qt::Key_C, QString(QChar(0x03)), Qt::ControlModifier},
                                      {Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier},
                                      {Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier},
                                      {Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier},
                                      {Qt::Key_Y, QString(QChar(0x19)), Qt::ControlModifier},
                                      {Qt::Key_Return, "\r"},
                                      {Qt::Key_Escape, "\x1b"},
                                      {Qt::Key_unknown, QStringLiteral("．")},
                                      {Qt::Key_unknown, QStringLiteral("。")},
                                      {Qt::Key_unknown, QStringLiteral("１")},
                                      {Qt::Key_unknown, QStringLiteral("ε")},
                                      {Qt::Key_unknown, QString(QChar(0x0663))},
                                      {Qt::Key_Delete, "\x7f"},
                                      {Qt::Key_Left, ""},
                                      {Qt::Key_Right, ""},
                                      {Qt::Key_Home, ""},
                                      {Qt::Key_End, ""},
                                      {Qt::Key_Home, "", Qt::ShiftModifier},
                                      {Qt::Key_End, "", Qt::ShiftModifier},
                                      {Qt::Key_Left, "", Qt::ShiftModifier},
                                      {Qt::Key_Insert, "", Qt::ShiftModifier},
                                      {Qt::Key_Insert, "", Qt::ControlModifier},
                                      {Qt::Key_Delete, "", Qt::ShiftModifier},
                                      {Qt::Key_Backspace, "\b", Qt::AltModifier}};
    Key key;
    // Of 100 keys about 55 are digits, 12 points and 9 backspaces, which leaves 24 for the unusual
    // ones; with more of those, values would seldom become usable.
    switch (m_dice.weighted({55, 12, 9, 24})) {
    case 0: key = CharacterKey(QChar(u'0' + m_dice.below(10))); break;
    case 1: key = CharacterKey(QLatin1Char('.')); break;
    case 2: key = CharacterKey(QChar(8)); break;
    default: key = m_dice.among(others);
    }
    typeKey(box, key);
}

void RandomUser::typeToken(const QList<QWidget *> &windows)
{
    QLineEdit *box = targetBox(windows);
    if (!box)
        return focusKey(windows);
    enterToken(box, m_dice.chance(0.15) ? m_dice.among(kExtremeTokens) : m_dice.among(TokensFor(box->objectName())));
}

// Replaces the content of a box by keyboard alone: End, Shift+Home and Backspace clear it, then
// the characters follow. "7.5" makes six keys, of which the first is sent now and five wait for
// the next actions. The box must already be m_box, because act() sends the rest there.
void RandomUser::enterToken(QLineEdit *box, const QString &token)
{
    m_queue = {{Qt::Key_End, ""}, {Qt::Key_Home, "", Qt::ShiftModifier}, {Qt::Key_Backspace, "\b"}};
    for (const QChar c : token)
        m_queue << CharacterKey(c);
    typeKey(box, m_queue.takeFirst());
}

// Sends a key to whatever has the focus. The other actions fall back to this one when they find no
// suitable widget, since it needs nothing but a visible window.
void RandomUser::focusKey(const QList<QWidget *> &windows)
{
    QWidget *window = QApplication::activeWindow();
    if (!windows.contains(window)) {
        window = m_dice.among(windows);
        Activate(window);
    }
    QWidget *target = QApplication::focusWidget();
    // The focus may be nowhere or in a window other than the chosen one; the key then goes to the
    // window itself.
    if (!target || target->window() != window)
        target = window;
    // Repeated entries act as weights: Tab is drawn in 3 of 23 cases, Escape in 1.
    static const QList<Key> keys = {{Qt::Key_Tab, "\t"},
                                    {Qt::Key_Tab, "\t"},
                                    {Qt::Key_Tab, "\t"},
                                    {Qt::Key_Backtab, "", Qt::ShiftModifier},
                                    {Qt::Key_Backtab, "", Qt::ShiftModifier},
                                    {Qt::Key_Space, " "},
                                    {Qt::Key_Space, " "},
                                    {Qt::Key_Return, "\r"},
                                    {Qt::Key_Up, ""},
                                    {Qt::Key_Down, ""},
                                    {Qt::Key_Down, ""},
                                    {Qt::Key_PageUp, ""},
                                    {Qt::Key_PageDown, ""},
                                    {Qt::Key_Home, ""},
                                    {Qt::Key_End, ""},
                                    {Qt::Key_A, "a"},
                                    {Qt::Key_B, "B"},
                                    {Qt::Key_Y, "y"},
                                    {Qt::Key_Escape, "\x1b"},
                                    {Qt::Key_Left, ""},
                                    {Qt::Key_Right, ""},
                                    {Qt::Key_Delete, "\x7f"},
                                    {Qt::Key_Insert, "", Qt::ShiftModifier}};
    const Key key = m_dice.among(keys);
    describe(QStringLiteral("key %1 to %2").arg(QKeySequence(key.key | key.modifiers).toString(), NameOf(target)));
    if (auto *box = qobject_cast<QLineEdit *>(target);
        box && key.key == Qt::Key_Insert && key.modifiers == Qt::ShiftModifier && !box->isReadOnly())
        m_expected->pasted.insert(box);
    PressKey(target, key.key, key.text, key.modifiers);
}

// With onward set, only buttons that lead the design further or produce output are considered;
// otherwise any usable button is. Without a match, onward use types a value, which may open such a
// button, and plain use presses a key.
void RandomUser::clickButton(const QList<QWidget *> &windows, bool onward)
{
    static const QStringList onwards = {"cmdPc", "cmdNext", "cmdDd2",   "cmdV",  "cmdα1",     "cmdZ",   "cmdF0",  "cmdFQ",
                                        "cmdJG", "cmdSave", "cmdPrint", "cmdJS", "cmdReport", "cmdPdf", "cmdOdt", "cmdCopy"};
    QList<QPushButton *> buttons = usable<QPushButton>(windows);
    // End finishes the run, so it is pressed only now and then.
    buttons.removeIf([this, onward](QPushButton *b) {
        if (onward)
            return !onwards.contains(b->objectName());
        // The dice are rolled only for the cmdEnd of a step window, which stays in the list about
        // once in 100 times. A button of the same name in a dialog is kept like any other.
        return b->objectName() == QLatin1String("cmdEnd") && qobject_cast<StepWindow *>(b->window()) && !m_dice.chance(0.01);
    });
    if (buttons.isEmpty())
        return onward ? typeToken(windows) : focusKey(windows);
    QPushButton *button = m_dice.among(buttons);
    describe(QStringLiteral("click %1").arg(NameOf(button)));
    Activate(button->window());
    // End may take the button with its window.
    const QString name = button->objectName();
    QTest::mouseClick(button, Qt::LeftButton);
    m_stats.deepest = qMax(m_stats.deepest, deepestVisible());
    if (name == QLatin1String("cmdPdf") || name == QLatin1String("cmdOdt"))
        ++m_stats.reportExports;
    // A report counts as read only if its window is really visible after the click, while the
    // export count above goes by the clicks alone.
    if (name == QLatin1String("cmdReport") && m_wizard && m_wizard->openReport() && m_wizard->openReport()->isVisible())
        ++m_stats.reportsRead;
}

// The loop runs upwards and overwrites its result, so the highest visible step remains, or 0 when
// none is shown.
int RandomUser::deepestVisible() const
{
    int deepest = 0;
    for (int k = 1; k <= 5; ++k)
        if (StepWindow *w = m_wizard->loadedStep(k); w && w->isVisible())
            deepest = k;
    return deepest;
}

void RandomUser::clickOption(const QList<QWidget *> &windows)
{
    const QList<QRadioButton *> options = usable<QRadioButton>(windows);
    if (options.isEmpty())
        return focusKey(windows);
    QRadioButton *option = m_dice.among(options);
    describe(QStringLiteral("click %1 %2").arg(NameOf(option), option->text()));
    Activate(option->window());
    QTest::mouseClick(option, Qt::LeftButton);
}

void RandomUser::chooseType(const QList<QWidget *> &windows)
{
    const QList<QComboBox *> lists = usable<QComboBox>(windows);
    if (lists.isEmpty())
        return clickButton(windows, false);
    QComboBox *list = m_dice.among(lists);
    Activate(list->window());
    // The first two cases share their code, so the list is opened in about 60 of 100 draws, used
    // by keyboard in 25 and turned by the wheel in 15.
    switch (m_dice.weighted({50, 10, 25, 15})) {
    case 0:
    case 1: {
        const bool cancel = m_dice.chance(0.2);
        const int entry = m_dice.below(list->count());
        describe(QStringLiteral("open %1 and %2").arg(NameOf(list), cancel ? "close it" : list->itemText(entry)));
        // The flag is raised before the click, since the popup opens during it, and lowered once
        // the keys below have dealt with the popup, so that the answerer can tell it from a menu.
        m_answerer->setComboPopupOpen(true);
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView *view = list->view();
        if (view->isVisible()) {
            // Moves the highlight one row per key, as a user would: from row 1 to row 3 takes two
            // presses of Down. The guard ends the loop after 20 presses if the highlight does not
            // get there.
            for (int guard = 0; view->currentIndex().row() < entry && guard < 20; ++guard)
                PressKey(view, Qt::Key_Down, QString());
            for (int guard = 0; view->currentIndex().row() > entry && guard < 20; ++guard)
                PressKey(view, Qt::Key_Up, QString());
            // When the list is cancelled the highlight has already moved, so this also tries
            // whether Escape keeps the earlier choice.
            PressKey(view, cancel ? Qt::Key_Escape : Qt::Key_Return, cancel ? "\x1b" : "\r");
        }
        m_answerer->setComboPopupOpen(false);
        break;
    }
    case 2: {
        static const QList<Key> keys = {{Qt::Key_Down, ""},     {Qt::Key_Up, ""}, {Qt::Key_Home, ""}, {Qt::Key_End, ""},
                                        {Qt::Key_PageDown, ""}, {Qt::Key_A, "A"}, {Qt::Key_C, "c"},   {Qt::Key_V, "V"}};
        const Key key = m_dice.among(keys);
        describe(QStringLiteral("tab to %1 and press %2").arg(NameOf(list), QKeySequence(key.key).toString()));
        if (QApplication::focusWidget() != list)
            list->setFocus(Qt::TabFocusReason);
        PressKey(list, key.key, key.text, key.modifiers);
        break;
    }
    default: {
        // One notch of a common mouse wheel: 15 degrees, which Qt counts in eighths of a degree.
        const int delta = m_dice.chance(0.5) ? 120 : -120;
        describe(QStringLiteral("wheel %1 on %2").arg(delta).arg(NameOf(list)));
        wheel(list, delta);
    }
    }
}

// Sends the event straight to the widget, at its centre, whether or not it has the focus. Only the
// vertical angle is filled in, as with a plain mouse wheel.
void RandomUser::wheel(QWidget *w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}

// Unlike focusBox(), this clicks even when the box already has the focus, so the cursor also lands
// in the middle of a value. No queued keys can be diverted by the change of m_box, because act()
// gets here only with an empty queue.
void RandomUser::clickIntoBox(const QList<QWidget *> &windows)
{
    const QList<QLineEdit *> boxes = inputBoxes(windows);
    if (boxes.isEmpty())
        return focusKey(windows);
    m_box = m_dice.among(boxes);
    describe(QStringLiteral("click into %1").arg(NameOf(m_box)));
    Activate(m_box->window());
    QTest::mouseClick(m_box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(1 + m_dice.below(qMax(1, m_box->width() - 2)), m_box->height() / 2));
}

void RandomUser::scroll(const QList<QWidget *> &windows)
{
    const QList<QScrollBar *> bars = usable<QScrollBar>(windows);
    if (bars.isEmpty())
        return focusKey(windows);
    QScrollBar *bar = m_dice.among(bars);
    Activate(bar->window());
    switch (m_dice.weighted({45, 30, 25})) {
    case 0: {
        const QPoint at(m_dice.below(bar->width()), m_dice.below(bar->height()));
        describe(QStringLiteral("click %1 at %2,%3").arg(NameOf(bar)).arg(at.x()).arg(at.y()));
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
        break;
    }
    case 1: {
        // Both ends of the range can be drawn: from 0 to 50 there are 51 positions, and below(51)
        // gives 0 to 50.
        const int to = bar->minimum() + m_dice.below(bar->maximum() - bar->minimum() + 1);
        describe(QStringLiteral("drag %1 to %2").arg(NameOf(bar)).arg(to));
        if (bar->focusPolicy() & Qt::ClickFocus)
            bar->setFocus(Qt::MouseFocusReason);
        bar->setSliderDown(true);
        // Moves in three steps so that the positions in between are handled too. From 0 to 30,
        // with a bar that updates its value while dragged, the positions are 10, 23 and 30; the
        // last step covers the whole remaining distance and so lands exactly on the target.
        for (int step = 1; step <= 3; ++step)
            bar->setSliderPosition(bar->value() + (to - bar->value()) * step / 3);
        bar->setSliderDown(false);
        break;
    }
    default: {
        const int delta = m_dice.chance(0.5) ? 120 : -120;
        describe(QStringLiteral("wheel %1 on %2").arg(delta).arg(NameOf(bar)));
        wheel(bar, delta);
    }
    }
}

void RandomUser::contextMenu(const QList<QWidget *> &windows)
{
    const QList<QLineEdit *> boxes = inputBoxes(windows);
    if (boxes.isEmpty())
        return focusKey(windows);
    QLineEdit *box = m_dice.among(boxes);
    describe(QStringLiteral("context menu of %1").arg(NameOf(box)));
    Activate(box->window());
    QTest::mouseClick(box, Qt::RightButton, Qt::NoModifier, QPoint(3, box->height() / 2));
    // Paste, Cut, Delete and Undo are offered only while the key filter leaves the box writable.
    if (!box->isReadOnly())
        m_expected->pasted.insert(box);
    if (!QApplication::activePopupWidget()) {
        // The right click alone may not bring up a menu, so the request for one is then sent by
        // hand. The menu is left to the answerer.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), box->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(box, &event);
    }
}

// close() only asks: the window may refuse, and either outcome is accepted here. If it leaves no
// window visible without finishing the wizard, the next act() reports that as a failure.
void RandomUser::askToClose(const QList<QWidget *> &windows)
{
    QWidget *w = m_dice.among(windows);
    describe(QStringLiteral("ask the window manager to close %1").arg(NameOf(w)));
    w->close();
}

// The expected values are compared first, and the general invariants only if they agree, so one
// round reports a single cause.
void RandomUser::check()
{
    if (const QString m = m_expected->mismatch(); !m.isEmpty())
        return fail(m);
    if (const QString broken = m_invariants->check(); !broken.isEmpty())
        fail(broken);
}

}  // namespace random_use
