#pragma once
// The fonts of the chosen language on the program's windows. A language whose texts need a face of
// their own (the east Asian ones) gets it on every control; any other language gives each control
// back the face it had before such a face was put on it. Character sets have no meaning for Qt
// fonts, which choose the characters' fonts themselves.

#include <cstdint>

class QWidget;

namespace tessary {

struct LanguageState;

// The font of the language on the window and on every control in it.
void SetFormFont(QWidget* window, std::uint32_t languageId);
// The font of the language on one control; other font properties stay.
void SetControlFont(QWidget* control, std::uint32_t languageId);

// Makes InitalizeLanguages of that state give every top-level window the fonts of the language
// it loads, and the toolkit its texts in that language.
void installLanguageFontHook(LanguageState& languages);

}  // namespace tessary
