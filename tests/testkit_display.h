#pragma once
#include <QProcess>
#include <QString>

// An Xvfb server of the test's own. Xvfb takes a display number no other server holds and reports it
// (-displayfd) once it accepts clients, so a test never drives another program's X server.
class PrivateDisplay
{
public:
    ~PrivateDisplay() { stop(); }

    // Starts Xvfb (1280x1024, 24 bits, no TCP, never reset); false, with the reason in `why`, where it cannot.
    bool start(QString *why);
    void stop();

    // ":N" of the running server; empty before start() succeeded.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};
