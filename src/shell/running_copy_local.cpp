#include <QLocalServer>
#include <QLocalSocket>

#include "shell/single_instance.h"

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
