#include <QDir>
#include <shlobj.h>
#include <windows.h>

#include "shell/recent_documents.h"

void AddToRecentDocuments(const QString &path, const QString &)
{
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    SHAddToRecentDocs(SHARD_PATHW, native.c_str());
}
