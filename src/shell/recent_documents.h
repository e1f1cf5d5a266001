#pragma once
#include <QString>

// Adds a file the designer saved or opened to the system's list of recent documents: the
// freedesktop recently-used list ($XDG_DATA_HOME/recently-used.xbel) on Linux, the shell's recent
// items on Windows. `mimeType` is the file's type. A list that cannot be read or written is left
// as it is: the list is a help, not a promise.
void AddToRecentDocuments(const QString &path, const QString &mimeType);
