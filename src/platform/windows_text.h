#pragma once
// Windows only: the core's UTF-8 text to and from the UTF-16 of the system's wide-character calls.
// The wide calls are used wherever a path or a stored text crosses into the system, so that names
// outside the machine's ANSI code page are not turned into "?" on the way.

#ifndef _WIN32
#error "windows_text.h is for the Windows build only"
#endif

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessary::windows {

// Empty optional when the text is no valid UTF-8: a name that cannot be spelled must not be
// looked up as some other name.
inline std::optional<std::wstring> toWide(std::string_view utf8) {
    if (utf8.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(utf8.size());
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (count <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), count);
    return wide;
}

// An unpaired surrogate becomes U+FFFD.
inline std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (count <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

// A path for the system: "/" becomes "\", which every Windows call accepts (some refuse "/").
inline std::optional<std::wstring> toWidePath(std::string_view utf8) {
    auto wide = toWide(utf8);
    if (wide) {
        for (wchar_t& c : *wide) {
            if (c == L'/') {
                c = L'\\';
            }
        }
    }
    return wide;
}

}  // namespace tessary::windows
