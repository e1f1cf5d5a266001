#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// Shared by the start-up probe and its floor: ends the run right after the first paint of the
// window that `isTarget` picks, so both measure the way to a painted window and nothing more.
//
// The filter sits on the application, so it sees the first paint of a window however that
// window came to be created. The paint of a top-level widget is delivered before its
// children's, all inside one synchronous repaint of its backing store; quitting through a
// queued call therefore happens after the whole window, children included, has been painted
// and flushed.
class FirstPaintQuit : public QObject
{
public:
    // sinceMain was started first thing in main.
    FirstPaintQuit(const QElapsedTimer &sinceMain, std::function<bool(QObject *)> isTarget, bool report)
        : m_isTarget(std::move(isTarget)), m_report(report), m_clock(sinceMain)
    {
        qApp->installEventFilter(this);
        // A run that never paints (a lost lock, a broken platform) must not hang the script.
        QTimer::singleShot(30000, qApp, [] {
            std::fputs("no window was painted within 30 s\n", stderr);
            std::_Exit(3);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && m_isTarget(watched)) {
            m_done = true;
            // exit(), not quit(): a quit first asks every window to close, and the program's
            // windows refuse a close they did not start themselves.
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    if (m_report) {
                        std::printf("painted-ms %.3f\n", m_clock.nsecsElapsed() / 1e6);
                        std::fflush(stdout);
                    }
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_isTarget;
    bool m_report;
    bool m_done = false;
    QElapsedTimer m_clock;
};

// "--report" prints on stdout the time from the start of main to the end of that first paint
// (when the queued exit runs). The option is the probe's own: it is taken out of the arguments
// before the application sees them, so the program starts with the command line a designer's
// start gives it (no design file to open).
inline bool TakeReportOption(int &argc, char **argv)
{
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}
