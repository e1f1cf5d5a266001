#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Detects another running copy through a lock file in the user's runtime folder. A lock left
// by a copy that died is stale and taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath = DefaultLockPath());
    ~SingleInstance();
    bool isFirst() const { return m_first; }
    static QString DefaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};
