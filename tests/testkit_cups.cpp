/*
 * Runs a CUPS scheduler in a temporary folder and gives it one CUPS-PDF queue. start() checks the
 * tools and root rights, writes the scheduler's two configuration files, waits for its socket,
 * writes the backend's configuration into the system's folder and then adds the queue with
 * lpadmin. The query and admin methods run CUPS command line tools whose environment names that
 * socket, so they are of use only after start() has succeeded. stop() removes the backend's
 * configuration and ends the scheduler.
 */
#include "testkit_cups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testkit.h"
#include "testkit_pdf.h"

// A failed step returns at once and undoes nothing: when lpadmin fails, for example, cupsd is
// still running and the backend's configuration still exists. Both are left to stop(), which the
// destructor calls as well.
bool PrivateCups::start(QString *why)
{
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                                         {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"),
                                               {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    m_lpstat = Tool("lpstat");
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (cupsd.isEmpty() || m_lpadmin.isEmpty() || m_lpstat.isEmpty() || !QFile::exists(ppd)
        || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
        *why = QStringLiteral("cups and printer-driver-cups-pdf are not installed");
        return false;
    }
    // The CUPS-PDF backend runs only with root rights, which a scheduler started by a user lacks.
    if (geteuid() != 0) {
        *why = QStringLiteral("a private CUPS-PDF queue needs root");
        return false;
    }
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir.path();
    // Filters run as the lp user and must reach the spool and the temporary folder.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    // The two configuration files below name these folders. The tmp folder gets mode 01777, so
    // every user can create files in it but can delete only their own.
    for (const char *sub : {"spool", "cache", "state", "log", "tmp"})
        QDir(root).mkdir(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
    m_socket = root + QStringLiteral("/cups.sock");
    WriteBytes(root + QStringLiteral("/cupsd.conf"),
               QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                   .arg(m_socket)
                   .toUtf8());
    WriteBytes(root + QStringLiteral("/cups-files.conf"),
               QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                              "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                              "PageLog %1/log/page_log\nSystemGroup root\n")
                   .arg(root)
                   .toUtf8());
    m_cupsd.setProgram(cupsd);
    // The -f option keeps cupsd in the foreground. If it detached itself, m_cupsd would no longer
    // follow the real scheduler, and neither the state checks nor terminate() would reach it.
    m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    // The scheduler goes with the test process even when the test crashes.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_cupsd.start();
    // The wait also ends when cupsd exits early, so a bad start does not cost the full 15 seconds.
    // As qWaitFor returns true in that case too, the state is checked once more afterwards.
    if (!m_cupsd.waitForStarted(10000)
        || !QTest::qWaitFor([&] { return QFile::exists(m_socket) || m_cupsd.state() != QProcess::Running; }, 15000)
        || m_cupsd.state() != QProcess::Running) {
        *why = QStringLiteral("cupsd did not start: ")
               + QString::fromUtf8(ReadBytes(root + QStringLiteral("/log/error_log")));
        return false;
    }
    // The backend reads the configuration named after its device, cups-pdf:/NAME, from the
    // system's folder: this run's own sends the files into this run's folder, where no job of
    // another run or of an earlier one can be mistaken for ours.
    RemoveConfigurationsOfEndedRuns();
    // The process id keeps runs at the same time apart and lets a later run find leftovers. The
    // name is set before the file is written, so stop() also removes a file that was only partly
    // written.
    m_instance = QStringLiteral("vbelt-test-%1").arg(QCoreApplication::applicationPid());
    m_out = root + QStringLiteral("/pdf");
    QDir(root).mkdir(QStringLiteral("pdf"));
    if (!WriteBytes(configuration(m_instance),
                    QStringLiteral("Out %1\nSpool %2/pdf-spool\nLog %2/log\nGrp root\n").arg(m_out, root).toUtf8())) {
        *why = QStringLiteral("cannot write ") + configuration(m_instance);
        return false;
    }
    QProcess lpadmin;
    lpadmin.setProcessEnvironment(environment());
    // The -E after -p enables the queue and lets it accept jobs; placed before -p it would ask for
    // encryption instead. The device's last part must equal m_instance, as it selects the
    // configuration file.
    lpadmin.start(m_lpadmin, {QStringLiteral("-p"), queue(), QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + m_instance,
                              QStringLiteral("-P"), ppd, QStringLiteral("-E")});
    if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0) {
        *why = QStringLiteral("lpadmin failed: ") + QString::fromUtf8(lpadmin.readAllStandardError());
        return false;
    }
    return true;
}

void PrivateCups::stop()
{
    // This comes before the state check, so the file goes even when cupsd has already ended. The
    // name is empty if start() never got that far, and then there is nothing to remove.
    if (!m_instance.isEmpty())
        QFile::remove(configuration(m_instance));
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000))
        m_cupsd.kill();
    // After kill() this collects the ended process, before the destructor goes on to delete the
    // folder it worked in.
    m_cupsd.waitForFinished(5000);
}

bool PrivateCups::idle() const
{
    QProcess lpstat;
    lpstat.setProcessEnvironment(environment());
    lpstat.start(m_lpstat, {QStringLiteral("-o"), queue()});
    // A tool that does not start or finish in time counts as not idle.
    return lpstat.waitForFinished(10000) && lpstat.readAllStandardOutput().trimmed().isEmpty();
}

// Takes the first line that begins with Out, so one commented out with # does not match, and falls
// back to the path below. With a home of /root, ${HOME}/PDF becomes /root/PDF. The result is empty
// if the user has no passwd entry.
QString PrivateCups::defaultOutputFolder()
{
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    const QString conf = QString::fromUtf8(ReadBytes(QStringLiteral("/etc/cups/cups-pdf.conf")));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Out\\s+(\\S+)"), QRegularExpression::MultilineOption).match(conf);
    if (match.hasMatch())
        out = match.captured(1);
    const passwd *user = getpwuid(geteuid());
    if (!user)
        return QString();
    out.replace(QStringLiteral("${HOME}"), QFile::decodeName(user->pw_dir));
    out.replace(QStringLiteral("${USER}"), QFile::decodeName(user->pw_name));
    return out;
}

bool PrivateCups::admin(const char *command) const
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(command),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, {queue()});
    return !program.isEmpty() && p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Counts lines, as lpstat prints one for each job: two jobs give 2. The result is -1 when lpstat
// did not run to its end, so callers must not take it for a count.
int PrivateCups::pendingJobs() const
{
    QProcess lpstat;
    lpstat.setProcessEnvironment(environment());
    lpstat.start(m_lpstat, {QStringLiteral("-o"), queue()});
    if (!lpstat.waitForFinished(10000))
        return -1;
    return int(lpstat.readAllStandardOutput().count('\n'));
}

QProcessEnvironment PrivateCups::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child processes get this value; the test's own environment stays as it is.
    env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
    return env;
}

QString PrivateCups::configuration(const QString &instance)
{
    return QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instance);
}

// A run that crashed leaves its configuration behind; one whose process still runs keeps it.
void PrivateCups::RemoveConfigurationsOfEndedRuns()
{
    const QDir etc(QStringLiteral("/etc/cups"));
    for (const QString &name : etc.entryList({QStringLiteral("cups-pdf-vbelt-test-*.conf")}, QDir::Files)) {
        // Splitting cups-pdf-vbelt-test-4711.conf at the hyphens gives 4711.conf as part 4, and
        // the part before the dot is the id 4711. A name without a number there gives 0 and is
        // skipped. A change of the name's prefix must be matched here and in the filter above.
        const qint64 pid = name.section(QLatin1Char('-'), 4).section(QLatin1Char('.'), 0, 0).toLongLong();
        // Signal 0 only asks whether the process exists. Any error other than ESRCH, such as a
        // lack of permission, means it may still run, so its file stays.
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(etc.filePath(name));
    }
}
