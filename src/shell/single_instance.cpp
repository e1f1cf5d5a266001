#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

// Longer than any copy takes from creating its lock file to writing its name into it.
constexpr int kLockWriteSeconds = 5;

// QLockFile tells a stale lock by the process it names, so a lock that names none (left empty by
// a copy killed while it was taking the lock) or names another machine would refuse every later
// start. Such a lock is abandoned once it is older than a start takes; a copy that still holds it
// open keeps its file lock, and the removal fails.
// The machine name QLockFile writes into its file: the computer name on Windows, the host name elsewhere.
QString LockMachineName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

bool IsAbandoned(const QLockFile &lock, const QString &path)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application) && (host.isEmpty() || host == LockMachineName()))
        return false;
    const QDateTime written = QFileInfo(path).lastModified();
    return written.isValid() && written.secsTo(QDateTime::currentDateTime()) >= kLockWriteSeconds;
}

// Whether the lock names this process's own number. In a container, where the program is always
// the first process, or in a new Wine session, a copy that was killed leaves the number the next
// copy gets, and QLockFile calls that holder alive.
bool NamesThisNumber(const QLockFile &lock)
{
    qint64 pid = 0;
    return lock.getLockInfo(&pid, nullptr, nullptr) && pid == QCoreApplication::applicationPid();
}

// Whether two locks name the same process, machine and program, as QLockFile writes them. A lock
// that names this process cannot be held by another copy; one that this process still holds
// keeps its file lock, and the removal fails.
bool SameHolder(const QLockFile &lock, const QLockFile &own)
{
    qint64 pid = 0;
    qint64 ownPid = 0;
    QString host;
    QString ownHost;
    QString application;
    QString ownApplication;
    return lock.getLockInfo(&pid, &host, &application) && own.getLockInfo(&ownPid, &ownHost, &ownApplication)
           && pid == ownPid && host == ownHost && application == ownApplication;
}

// QLockFile tells no reason when it cannot make its file; creating a file of that name says why.
QString CreationFailure(const QString &path)
{
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return probe.errorString();
    probe.close();
    probe.remove();
    return QStringLiteral("原因不明");
}

}  // namespace

QString SingleInstance::DefaultLockPath()
{
    // A folder named for the purpose wins: tests and sandboxes keep their copies apart with it.
    QString folder = qEnvironmentVariable("VBELT_LOCK_DIR");
    if (folder.isEmpty())
        folder = UserLockFolder();
    MakeLockFolder(folder);
    return QDir(folder).filePath(QStringLiteral("vbelt.lock"));
}

SingleInstance::SingleInstance(const QString &lockPath) : m_path(lockPath), m_lock(std::make_unique<QLockFile>(lockPath))
{
    // A live holder never goes stale by age; only a holder that no longer runs does.
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
    if (m_first)
        return;
    // Only a lock file that exists means another copy; one that cannot be made at all (the folder
    // missing, not a folder, full or closed) must not keep the program from starting.
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_guardOff =
            QStringLiteral("不能创建锁文件%1：%2").arg(QDir::toNativeSeparators(lockPath), CreationFailure(lockPath));
        m_first = true;
        return;
    }
    if (!IsAbandoned(*m_lock, lockPath) && !NamesThisNumber(*m_lock))
        return;
    // One starting copy at a time clears an abandoned lock and takes its own; the others find it
    // taken. The clearing lock says how QLockFile names this process.
    QLockFile clearing(lockPath + QStringLiteral(".clear"));
    if (clearing.tryLock(1000) && (IsAbandoned(*m_lock, lockPath) || SameHolder(*m_lock, clearing))
        && m_lock->removeStaleLockFile())
        m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;
