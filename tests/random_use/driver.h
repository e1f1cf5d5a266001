#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "random_use/answerer.h"

class FormCha;
class QLineEdit;
class QPushButton;
class StepWindow;
class Wizard;

// The random user's hands: which action it takes next, and how it types, clicks, scrolls and
// closes on the real widgets.

namespace random_use {

class Expected;
class Invariants;

// A key as the user presses it: the key, the text it types, the modifiers held.
struct Key
{
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// What a run got through, for the summary line.
struct Stats
{
    int actions = 0;
    int runs = 0;
    int deadEnds = 0;
    int dialogs = 0;
    int deepest = 1;
    int completed[6] = {};
    int reportsRead = 0;    // reports shown and read by the invariants
    int reportExports = 0;  // clicks on 导出PDF and 导出ODT
    int reopened = 0;       // designs saved and reopened in a fresh program and compared
    int reopenedSame = 0;   // of those, with the same lists and results
    int reopenStopped = 0;  // of those, stopped at a value the checks refuse
};

// A seeded random user: from a fresh wizard, the given number of actions, each one a user could
// take at that moment on the visible windows; after each one the windows are checked against the
// model and the invariants. A finished design or End starts a new wizard.
class RandomUser : public QObject
{
public:
    RandomUser(quint32 seed, int actions);
    ~RandomUser() override;

    // The first broken invariant as "seed N action K (what was done): what broke", or empty.
    QString run();

    const Stats &stats() const { return m_stats; }

private:
    void fail(const QString &what);
    void startWizard();
    void finishRun();
    void settle();
    QList<QWidget *> visibleWindows() const;

    template <class T> QList<T *> usable(const QList<QWidget *> &windows) const
    {
        QList<T *> found;
        for (QWidget *window : windows)
            for (T *w : window->findChildren<T *>())
                if (w->window() == window && w->isVisible() && w->isEnabled())
                    found << w;
        return found;
    }

    QList<QLineEdit *> inputBoxes(const QList<QWidget *> &windows) const;
    void describe(const QString &what);
    void act();

    // One step of a designer working through the frontmost step: fill an empty box, choose a
    // belt type, press the button that computes the next result or leads on. False when there
    // is nothing sensible to do.
    bool getOn(const QList<QWidget *> &windows);

    // A box whose value keeps its step from going on: a KA out of range, a diameter below the minimum.
    bool needsRetyping(StepWindow *step, QLineEdit *box) const;
    bool getOnWith(FormCha *dialog);
    static QList<QWidget *> TabOrder(QWidget *window);

    // The box to type into: mostly the one typed into last, as a user fills one box at a time.
    QLineEdit *targetBox(const QList<QWidget *> &windows);
    void focusBox(QLineEdit *box);
    void typeKey(QLineEdit *box, const Key &key);
    void typeCharacter(const QList<QWidget *> &windows);

    // Replaces the box's text by a plausible entry: select all with keys that give no character,
    // Backspace over it, then the characters; each key is one action.
    void typeToken(const QList<QWidget *> &windows);
    void enterToken(QLineEdit *box, const QString &token);

    // A key to whatever has the focus: Tab moves on, Space presses a button or an option, the
    // cursor keys turn a list or a scroll bar, a letter chooses a belt type by its first letter.
    void focusKey(const QList<QWidget *> &windows);

    // Any button, or (`onward`) one of those that compute a result or lead to the next step, so
    // that the designs get on as far as the last step now and then.
    void clickButton(const QList<QWidget *> &windows, bool onward);
    int deepestVisible() const;
    void clickOption(const QList<QWidget *> &windows);
    void chooseType(const QList<QWidget *> &windows);
    static void wheel(QWidget *w, int delta);
    void clickIntoBox(const QList<QWidget *> &windows);
    void scroll(const QList<QWidget *> &windows);
    void contextMenu(const QList<QWidget *> &windows);
    void askToClose(const QList<QWidget *> &windows);

    // The model's state tables, then the invariants.
    void check();

    quint32 m_seed;
    int m_actions;
    int m_action = 0;
    Dice m_dice;
    QRandomGenerator m_reopenDice;
    QTemporaryDir m_folder;
    std::unique_ptr<Answerer> m_answerer;
    std::unique_ptr<Wizard> m_wizard;
    std::unique_ptr<Expected> m_expected;
    std::unique_ptr<Invariants> m_invariants;
    QPointer<QLineEdit> m_box;
    QList<Key> m_queue;
    QString m_last;
    QString m_failure;
    bool m_ended = false;
    int m_purpose = 0;
    bool m_killed = false;
    QPointer<QPushButton> m_lastOnward;
    int m_repeats = 0;
    Stats m_stats;
};

}  // namespace random_use
