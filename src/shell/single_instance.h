#pragma once
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QObject;

// Detects another running copy through a lock file in the user's runtime folder. A lock left
// by a copy that died is stale and taken over, also one that names this very process.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath = DefaultLockPath());
    ~SingleInstance();
    // False only when a running copy holds the lock.
    bool isFirst() const { return m_first; }
    // Which lock could not be made at all and why, so that this copy runs unguarded; empty otherwise.
    QString guardOffReason() const { return m_guardOff; }
    static QString DefaultLockPath();

    // In the copy that holds the lock: `show` runs whenever a refused start asks for the window.
    void listenForShowRequests(std::function<void()> show);
    // In a refused copy: brings the window of the copy that holds the lock to the front.
    void showRunningCopy() const;

private:
    QString m_path;
    std::unique_ptr<QObject> m_listener;
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
    QString m_guardOff;
};
