#pragma once
// The font each language's texts need: a character set and a face name, keyed by language id.
// The window program applies it to its controls.

#include <cstdint>

namespace tessary {

inline constexpr int kDefaultCharset = 1;  // DEFAULT_CHARSET

struct LanguageFont {
    std::uint32_t lcid;
    int charset;
    const char* faceName;  // UTF-8; empty: whatever face the platform picks
};

// The font of a language; languages without an entry of their own get the default character set
// and an empty face name.
LanguageFont languageFont(std::uint32_t lcid);

}  // namespace tessary
