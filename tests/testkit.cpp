#include "testkit.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

ModalAnswerer::ModalAnswerer()
{
    // The timer is only set up here; it starts when then queues an action.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer &ModalAnswerer::button(QMessageBox::StandardButton which)
{
    return then([which](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            if (QAbstractButton *b = box->button(which)) {
                b->click();
                return;
            }
        }
        // Reached for a dialog that is not a message box or lacks the wanted button; closing it
        // keeps the caller from being blocked.
        w->close();
    });
}

// Each queued action answers one dialog, in the order of the calls; the returned reference lets
// calls be chained.
ModalAnswerer &ModalAnswerer::then(std::function<void(QWidget *)> action)
{
    m_actions.push_back(std::move(action));
    m_timer.start();
    return *this;
}

void ModalAnswerer::poll()
{
    if (m_actions.empty()) {
        m_timer.stop();
        return;
    }
    QWidget *w = QApplication::activeModalWidget();
    // A dialog may still be on show for a moment after its answer. Comparing with m_last keeps it
    // from using up the action meant for the next one.
    if (!w || !w->isVisible() || w == m_last.data())
        return;
    m_last = w;
    Seen s;
    s.className = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        s.text = box->text();
        s.icon = box->icon();
    }
    m_seen.append(s);
    auto action = std::move(m_actions.front());
    // The action is taken off the queue before it runs, because it may open another dialog whose
    // event loop calls poll again.
    m_actions.erase(m_actions.begin());
    action(w);
}

void TypeText(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        // Printable ASCII goes through keyClick. Other characters, such as ε, have no key code
        // there and are sent as an unknown key that carries the text.
        if (c.unicode() < 128 && c.unicode() >= 32) {
            QTest::keyClick(box, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void EnterText(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    // The offscreen platform may leave the window inactive, where the click alone moves no focus.
    box->setFocus(Qt::MouseFocusReason);
    // Keys that type no character select the text, so the boxes' key filters see only the new text.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    // With a new text its first character replaces the selection; an empty one types nothing, so
    // the selection has to be deleted.
    if (text.isEmpty() && !box->text().isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    TypeText(box, text);
}

void ClickWidget(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Waits, without a time limit, for the next visible menu and serves it once. Call it before the
// click that opens the menu.
void OnNextPopup(std::function<void(QMenu *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            // Stopped before the action runs, since a menu action may start an event loop in which
            // the timer would fire again.
            timer->stop();
            timer->deleteLater();
            action(menu);
        }
    });
    timer->start();
}

void RightClick(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    // The click goes to the native window, so Qt derives the context menu request from it as for a
    // real mouse.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(window, at));
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

QAction *MenuAction(QMenu *menu, const QKeySequence &shortcut)
{
    // The entries carry their translated names and the shortcut after a tab.
    for (QAction *a : menu->actions())
        if (a->text().endsWith(QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText)))
            return a;
    return nullptr;
}

namespace {

// One left-button event as the platform delivers it: to the window under the point, stamped with
// the gesture's own time, its consequences processed.
void SendMouse(QEvent::Type type, const QPoint &global, Qt::MouseButtons held, int time)
{
    QWindow *window = QGuiApplication::topLevelAt(global);
    if (!window) {
        QTest::qFail("no window under the mouse", __FILE__, __LINE__);
        return;
    }
    // held is the button state after the event: Left for a press, none for a release. A move
    // changes no button, hence NoButton.
    qt_handleMouseEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global), held,
                        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier, time);
    QCoreApplication::processEvents();
}

// A gesture's times start well after the last mouse event of QtTest's own and leave it after
// them, so neither is taken for half of a double-click of the other.
int GestureStart() { return QTest::lastMouseTimestamp + 1000; }
void GestureDone(int lastTime) { QTest::lastMouseTimestamp = lastTime + 1000; }

}  // namespace

void PersonClick(QWidget *widget, QWidget *releaseOn, int holdMs)
{
    // Without releaseOn the button goes up over the same widget; another widget makes it a press
    // that is dragged away.
    QWidget *release = releaseOn ? releaseOn : widget;
    PersonClickAt(widget->mapToGlobal(widget->rect().center()), release->mapToGlobal(release->rect().center()), holdMs);
}

void PersonClickAt(const QPoint &global, const QPoint &releaseAt, int holdMs)
{
    const int start = GestureStart();
    SendMouse(QEvent::MouseButtonPress, global, Qt::LeftButton, start);
    QTest::qWait(holdMs);
    // With holdMs at 100 the press is stamped start, the move start + 50 and the release start +
    // 100. The wait itself passes in real time, so timers run during the hold.
    if (releaseAt != global)
        SendMouse(QEvent::MouseMove, releaseAt, Qt::LeftButton, start + holdMs / 2);
    SendMouse(QEvent::MouseButtonRelease, releaseAt, Qt::NoButton, start + holdMs);
    GestureDone(start + holdMs);
}

void DoubleClickAt(const QPoint &global)
{
    const int start = GestureStart();
    SendMouse(QEvent::MouseButtonPress, global, Qt::LeftButton, start);
    SendMouse(QEvent::MouseButtonRelease, global, Qt::NoButton, start + 60);
    // The presses are stamped 150 ms apart, which has to stay below the platform's double-click
    // interval for Qt to join them.
    SendMouse(QEvent::MouseButtonPress, global, Qt::LeftButton, start + 150);
    SendMouse(QEvent::MouseButtonRelease, global, Qt::NoButton, start + 210);
    GestureDone(start + 210);
}

StrayModalGuard::StrayModalGuard(std::function<void(const QString &)> closing) : m_closing(std::move(closing))
{
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

StrayModalGuard::~StrayModalGuard() = default;

void StrayModalGuard::poll()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;  // a program without widgets has no modal one
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) {
        m_seen = nullptr;
        m_polls = 0;
        return;
    }
    if (w != m_seen.data()) {
        m_seen = w;
        m_polls = 0;
        return;
    }
    if (++m_polls < 10)
        return;
    auto *box = qobject_cast<QMessageBox *>(w);
    m_closed.append(box ? box->text() : QString::fromLatin1(w->metaObject()->className()));
    m_seen = nullptr;
    m_polls = 0;
    w->close();
    if (m_closing)
        m_closing(m_closed.last());
}

WindowTest::WindowTest()
    : m_strayGuard([](const QString &text) {
          QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: ") + text), __FILE__, __LINE__);
      })
{
}

WindowTest::~WindowTest() = default;

QList<QWidget *> TabStops(QWidget *window)
{
    QList<QWidget *> stops;
    QWidget *w = window;
    // The focus chain is a ring, so following it from the window leads back to the window and ends
    // the loop. Disabled and hidden widgets are included, as only the focus policy is tested.
    do {
        w = w->nextInFocusChain();
        if (w != window && (w->focusPolicy() & Qt::TabFocus) && window->isAncestorOf(w) && !stops.contains(w))
            stops.append(w);
    } while (w != window);
    return stops;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString &folder)
{
    // Hidden and system entries count too, so leftover temporary files show up; sorting by name
    // makes two listings comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

qint64 DeadPid()
{
    // The test program itself, asked for its test functions, ends at once, on any system. Its
    // number is taken while it runs: QProcess forgets it once the process has finished.
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    if (!p.waitForStarted())
        return 999999;
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

bool SetAge(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
}

// The immutable attribute: not even root can replace, rename or delete the file, or create
// anything in such a folder.
bool SetImmutable(const QString &path, bool on)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(path);
    Q_UNUSED(on);
    return false;  // the callers skip where no file can be made immutable
#else
    // O_NONBLOCK keeps the open from waiting if the path is a pipe.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first, so that only the immutable bit changes. Setting it takes a
    // privilege and a file system that supports it; otherwise the result is false.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
#endif
}
