#pragma once
// Windows only: the system's own description of an error code (GetLastError), for the reason of
// a failed file or process operation.

#ifndef _WIN32
#error "windows_error.h is for the Windows build only"
#endif

#include <windows.h>

#include <string>

#include "platform/windows_text.h"

namespace tessary::windows {

inline std::string errorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n > 0 ? toUtf8(std::wstring_view(buffer, n)) : std::string();
    if (buffer) {
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text.empty() ? "system error " + std::to_string(code) : text;
}

}  // namespace tessary::windows
