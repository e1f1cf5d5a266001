#pragma once
#include <QString>
#include <memory>

class QLockFile;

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

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
    QString m_guardOff;
};
