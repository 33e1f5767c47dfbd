#pragma once
// Locale data of our own, for platforms that have no Windows locale identifiers.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessary {

struct LocaleRow {
    std::uint32_t lcid;
    const char* posixName;     // "de_DE"; empty when no POSIX locale name chooses this row
    const char* abbreviation;  // the three-letter abbreviated language name
    const char* displayName;   // English, UTF-8
};

// Null for an unknown identifier.
const LocaleRow* findLocale(std::uint32_t lcid);
const LocaleRow* localeTable(std::size_t* count);

// The language identifier a POSIX locale name stands for: "de_DE.UTF-8" gives 1031, "de_BE" the
// language's main locale 1031, "C", "POSIX", an empty or unknown name 1033.
std::uint32_t languageIdFromPosixLocale(std::string_view name);

}  // namespace tessary
