#pragma once
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QObject;

// Detects another running copy through a lock file in a folder of the user on this machine (see
// UserLockFolder). A lock left by a copy that died is stale and taken over, also one that names
// this very process.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath = DefaultLockPath());
    ~SingleInstance();
    // False only when a running copy holds the lock.
    bool isFirst() const { return m_first; }
    // Which lock could not be made at all and why, so that this copy runs unguarded; empty otherwise.
    QString guardOffReason() const { return m_guardOff; }
    // The lock in the folder VBELT_LOCK_DIR names, else in UserLockFolder(), made where missing.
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

// The one folder of the user on this machine, whatever XDG_RUNTIME_DIR, TMPDIR or TEMP say, so that
// every start of one user finds the same lock: the session folder /run/user/UID where the system
// keeps one, else /tmp/vbelt-UID; on Windows the user's local (never roaming) application data.
QString UserLockFolder();
// Makes the lock's folder where it is missing, readable by its owner only.
void MakeLockFolder(const QString &folder);
// Whether a process of that number runs on this machine, for a lock whose file cannot be removed.
bool IsProcessRunning(qint64 pid);
