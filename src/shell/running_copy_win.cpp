#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <windows.h>

#include "shell/single_instance.h"

// The user's local application data is the system's known folder of the user on this machine (it
// never roams to another), found without TEMP or TMP.
QString UserLockFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("vbelt"));
}

bool IsProcessRunning(qint64 pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

void MakeLockFolder(const QString &folder) { QDir().mkpath(folder); }

namespace {

struct Search
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// Windows lets the program the user has just started hand the foreground on, so the refused copy
// finds the running copy's window by the process its lock names and brings it forward itself.
void SingleInstance::listenForShowRequests(std::function<void()>) {}

void SingleInstance::showRunningCopy() const
{
    qint64 pid = 0;
    if (!m_lock->getLockInfo(&pid, nullptr, nullptr) || pid <= 0)
        return;
    Search search{DWORD(pid), nullptr};
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return;
    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
}
