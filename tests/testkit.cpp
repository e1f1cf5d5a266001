#include "testkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

ModalAnswerer::ModalAnswerer()
{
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
        w->close();
    });
}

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
    m_actions.erase(m_actions.begin());
    action(w);
}

void TypeText(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.unicode() >= 32) {
            QTest::keyClick(box, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void RetypeText(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    TypeText(box, text);
}

void ClickWidget(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

StrayModalGuard::StrayModalGuard()
{
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

StrayModalGuard::~StrayModalGuard() = default;

void StrayModalGuard::poll()
{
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
}

QList<QWidget *> TabStops(QWidget *window)
{
    QList<QWidget *> stops;
    QWidget *w = window;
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
#endif
}
