#pragma once
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QKeySequence;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

// Answers the real modal dialogs a test provokes: each queued answer waits for the next modal
// widget (QApplication::activeModalWidget) and acts on it. What each dialog showed is recorded.
class ModalAnswerer
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    ModalAnswerer();
    ~ModalAnswerer();

    // Clicks a standard button of the next message box.
    ModalAnswerer &button(QMessageBox::StandardButton which);
    // Any action on the next modal widget; it must close the dialog.
    ModalAnswerer &then(std::function<void(QWidget *)> action);

    int pending() const { return int(m_actions.size()); }
    const QList<Seen> &seen() const { return m_seen; }
    QString lastText() const { return m_seen.isEmpty() ? QString() : m_seen.last().text; }
    // True when every queued answer was given.
    bool done() const { return m_actions.empty(); }

private:
    void poll();
    QTimer m_timer;
    std::vector<std::function<void(QWidget *)>> m_actions;
    QList<Seen> m_seen;
    QPointer<QWidget> m_last;
};

// Types text at the box's cursor through real key events, one character at a time, selecting
// nothing first (for what typing adds to a text); characters outside ASCII are sent with their text.
void TypeText(QWidget *box, const QString &text);
// Replaces a box's text as a person does: a click into it, End and Shift+Home to select it all,
// then the new text typed over the selection; an empty text is Backspace over the selection.
void EnterText(QLineEdit *box, const QString &text);
// The widgets of a window that take the focus by Tab, in tab order, starting at the first.
QList<QWidget *> TabStops(QWidget *window);
// Moves the focus to a widget through a mouse click, as a user would.
void ClickWidget(QWidget *widget);
// Acts on the next popup menu once it is shown (a context menu runs its own event loop).
void OnNextPopup(std::function<void(QMenu *)> action);
// A right click through the window, which opens the widget's context menu as the window system's
// click does; returns once the menu is closed again.
void RightClick(QWidget *widget, QPoint at);
// The entry of a menu that shows the given shortcut.
QAction *MenuAction(QMenu *menu, const QKeySequence &shortcut);
// A click as a person makes it and the platform delivers it, to the window under the mouse: the
// press at the middle of `widget`, about `holdMs` of events, then the release; on `releaseOn`
// when given, the mouse moved there with the button held.
void PersonClick(QWidget *widget, QWidget *releaseOn = nullptr, int holdMs = 100);
// The same at a point of the screen.
void PersonClickAt(const QPoint &global, const QPoint &releaseAt, int holdMs = 100);
// A quick double-click at a point of the screen: press, release, press (the double-click), release,
// the events in between processed. Each goes to the window under the mouse at that moment, so
// after a click that replaced the window the rest goes to the new one.
void DoubleClickAt(const QPoint &global);

// A file's whole content, or nothing when it cannot be read.
QByteArray ReadBytes(const QString &path);
// Writes the whole file; false when any of it could not be written.
bool WriteBytes(const QString &path, const QByteArray &bytes);
// Every entry of a folder by name, hidden and system entries included, without . and ..
QStringList Entries(const QString &folder);

// The number of a process that has ended.
qint64 DeadPid();
// Sets a file's modification time this many seconds back; false when it cannot.
bool SetAge(const QString &path, int seconds);

// Sets or clears the immutable attribute of a file or folder (Linux, as root); false where the
// file system or the user cannot.
bool SetImmutable(const QString &path, bool on);

// Safety net for a window test: a modal widget that no answer closes (an unexpected message
// box) is recorded and closed after about a second, so the test fails with its text instead
// of hanging until the test's time limit. `closing` is told each text as it closes the widget.
class StrayModalGuard
{
public:
    explicit StrayModalGuard(std::function<void(const QString &)> closing = {});
    ~StrayModalGuard();
    // The texts (or class names) of the modal widgets it had to close.
    const QStringList &closed() const { return m_closed; }

private:
    void poll();
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    int m_polls = 0;
    QStringList m_closed;
    std::function<void(const QString &)> m_closing;
};

// The base of every window test's class: a modal widget that no answer closes fails the test
// that is running with its text, wherever it appears (a test's body, its init or cleanup), and
// is closed, so no test hangs on it or passes over it.
class WindowTest : public QObject
{
public:
    WindowTest();
    ~WindowTest() override;

private:
    StrayModalGuard m_strayGuard;
};
