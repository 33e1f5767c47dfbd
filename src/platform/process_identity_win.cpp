/*
 * Describes this process and probes others through Win32; names are UTF-8, empty when their call
 * fails.
 */
#include <windows.h>

#include "platform/process_identity.h"
#include "platform/windows_text.h"

namespace tessary {

ProcessIdentity thisProcess() {
    ProcessIdentity me;
    me.pid = ::GetCurrentProcessId();
    wchar_t name[256];
    DWORD size = 256;
    if (::GetUserNameW(name, &size) && size > 0) {
        // Here size counts the closing NUL, unlike GetComputerNameW's below: "ann" gives 4, and 3
        // are kept.
        me.user = windows::toUtf8(std::wstring(name, size - 1));
    }
    size = 256;
    if (::GetComputerNameW(name, &size)) {
        me.host = windows::toUtf8(std::wstring(name, size));
    }
    return me;
}

bool processRunning(long long pid) {
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        // Access denied means the process exists.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    // An ended process still opens while a handle to it is held.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

long long fileOwnerOfThisProcess() {
    return -1;
}

}  // namespace tessary
