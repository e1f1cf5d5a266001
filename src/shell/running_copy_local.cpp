#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/single_instance.h"

// The system's session folder of the user is the same for every login of the user on this machine;
// XDG_RUNTIME_DIR may name it, another folder or nothing, so it is found by the user's number.
QString UserLockFolder()
{
    const uid_t user = getuid();
    const QString session = QStringLiteral("/run/user/%1").arg(user);
    struct stat info;
    if (lstat(QFile::encodeName(session).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user)
        return session;
    return QStringLiteral("/tmp/vbelt-%1").arg(user);
}

bool IsProcessRunning(qint64 pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

void MakeLockFolder(const QString &folder)
{
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The running copy listens on a socket beside its lock, so that only the starts that share the
// lock's folder (the same user) reach it.
static QString ShowSocketPath(const QString &lockPath) { return lockPath + QStringLiteral(".show"); }

void SingleInstance::listenForShowRequests(std::function<void()> show)
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died would keep the name taken; the lock says it is ours now.
    QLocalServer::removeServer(ShowSocketPath(m_path));
    if (!server->listen(ShowSocketPath(m_path)))
        return;
    QLocalServer *listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening, [listening, show] {
        while (QLocalSocket *caller = listening->nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            caller->disconnectFromServer();
            show();
        }
    });
    m_listener = std::move(server);
}

void SingleInstance::showRunningCopy() const
{
    QLocalSocket call;
    call.connectToServer(ShowSocketPath(m_path));
    if (call.waitForConnected(1000))
        call.disconnectFromServer();
}
