#pragma once
// A name for every string id of the built-in English table, so that code asks for a text by what
// it is for: mymyLoadString(ids::kSaveCaption). Made from the table's own rows, so a name always
// has its text.

namespace tessary::ids {

#define TESSARY_TEXT(name, id, text) inline constexpr long name = id;
#include "i18n/strings.inc"
#undef TESSARY_TEXT

// Every named id, ascending.
inline constexpr long kAllNamed[] = {
#define TESSARY_TEXT(name, id, text) name,
#include "i18n/strings.inc"
#undef TESSARY_TEXT
};

}  // namespace tessary::ids
