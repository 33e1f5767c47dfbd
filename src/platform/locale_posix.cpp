#include <cstdlib>

#include "platform/locale.h"
#include "platform/locale_table.h"

namespace tessary {

std::uint32_t userDefaultLanguageId() {
    // The variables in the order the C library consults them for message texts.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return languageIdFromPosixLocale(value);
        }
    }
    return languageIdFromPosixLocale("");
}

std::string localeAbbreviatedLanguageName(std::uint32_t lcid) {
    const LocaleRow* row = findLocale(lcid);
    return row ? row->abbreviation : "";
}

std::string localeLanguageDisplayName(std::uint32_t lcid) {
    const LocaleRow* row = findLocale(lcid);
    return row ? row->displayName : "";
}

}  // namespace tessary
