#pragma once
// The platform's locale data: the user's default language and the names of a language.

#include <cstdint>
#include <string>

namespace tessary {

// The user's default language identifier (1033 for US English).
std::uint32_t userDefaultLanguageId();
// The abbreviated language name of a locale ("DEU" for 1031, "DES" for 2055); empty when the
// platform does not know the locale.
std::string localeAbbreviatedLanguageName(std::uint32_t lcid);
// The language's display name ("German (Germany)"); empty when the platform does not know it.
std::string localeLanguageDisplayName(std::uint32_t lcid);

}  // namespace tessary
