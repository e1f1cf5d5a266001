#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own, with one CUPS-PDF queue, so a real print job goes through
// the spooler, its filters and a backend without touching the machine's printer setup. Linux
// only: it needs cupsd, the CUPS-PDF backend and root rights.
class PrivateCups
{
public:
    ~PrivateCups() { stop(); }

    // Starts the scheduler and sets up the queue; false, with the reason in `why`, where it cannot.
    // libcups reads the scheduler's address once: start it, and set CUPS_SERVER to socket(),
    // before anything asks for a printer.
    bool start(QString *why);
    void stop();

    QString socket() const { return m_socket; }
    static QString queue() { return QStringLiteral("CUPS-PDF"); }

    // No job waiting or printing.
    bool idle() const;
    // Where the backend puts the jobs of this run's queue.
    QString outputFolder() const { return m_out; }
    // Where the backend would put a job of this user with the system's configuration.
    static QString defaultOutputFolder();
    // Runs one of the queue's admin commands (cupsreject, cupsaccept, cupsdisable, cupsenable).
    bool admin(const char *command) const;
    // The queue's jobs that are waiting or printing.
    int pendingJobs() const;

private:
    QProcessEnvironment environment() const;
    static QString configuration(const QString &instance);
    static void RemoveConfigurationsOfEndedRuns();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_instance;
    QString m_out;
    QString m_socket;
    QString m_lpadmin;
    QString m_lpstat;
};
