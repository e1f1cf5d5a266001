#include "testkit_display.h"

#include <QStandardPaths>

bool PrivateDisplay::start(QString *why)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        *why = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // The number arrives on the server's standard output; its messages stay on the test's stderr.
    // -noreset: an X server resets itself whenever its last client leaves, and drops a client that
    // connects meanwhile. Between two xdotool calls, or before the program's first window, that
    // client is the program, which then ends with "could not connect to display".
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-noreset")});
    if (!m_server.waitForStarted()) {
        *why = QStringLiteral("Xvfb did not start: %1").arg(m_server.errorString());
        return false;
    }
    QByteArray reported;
    while (!reported.contains('\n') && m_server.waitForReadyRead(20000))
        reported += m_server.readAllStandardOutput();
    bool number = false;
    reported.trimmed().toUInt(&number);
    if (!number) {
        *why = QStringLiteral("Xvfb reported no display (\"%1\")").arg(QString::fromLatin1(reported.trimmed()));
        stop();
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(reported.trimmed());
    return true;
}

void PrivateDisplay::stop()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    m_display.clear();
}
