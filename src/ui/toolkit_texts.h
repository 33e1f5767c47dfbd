#pragma once
// The toolkit's own texts (standard buttons, the context menus of text fields) in the program's
// language, from the toolkit's translations in the program folder's translations/ (as the Windows
// program ships them), else those installed on the system (Debian: qt6-translations-l10n).

#include <cstdint>

namespace tessary {

// Puts the toolkit's translation of the language in force, in place of the one before; English,
// or a language the system has no translation for, gives the toolkit's own English. False when a
// translation was wanted and not found.
bool applyToolkitTexts(std::uint32_t languageId);

}  // namespace tessary
