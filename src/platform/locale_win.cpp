// Windows: the locale data of the system.

#include <windows.h>

#include "platform/locale.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

constexpr int kBufferChars = 256;

// One item of the locale's data, without its terminating NUL; empty when the system does not know
// the locale or the item.
std::string localeItem(std::uint32_t lcid, LCTYPE item) {
    wchar_t buffer[kBufferChars] = {};
    const int count = GetLocaleInfoW(static_cast<LCID>(lcid), item, buffer, kBufferChars);
    if (count <= 0) {
        return {};
    }
    std::wstring_view text(buffer, static_cast<std::size_t>(count));
    return windows::toUtf8(text.substr(0, text.find(L'\0')));
}

}  // namespace

std::uint32_t userDefaultLanguageId() {
    return GetUserDefaultLangID();
}

std::string localeAbbreviatedLanguageName(std::uint32_t lcid) {
    return localeItem(lcid, LOCALE_SABBREVLANGNAME);  // item 3
}

std::string localeLanguageDisplayName(std::uint32_t lcid) {
    // The name in the language of the user interface: "German (Germany)" on an English system.
    return localeItem(lcid, LOCALE_SLANGUAGE);
}

}  // namespace tessary
