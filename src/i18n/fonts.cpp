#include "i18n/fonts.h"

namespace tessary {

namespace {

// The east Asian languages need a face that has their characters; every other language keeps
// the platform's choice.
constexpr LanguageFont kLanguageFonts[] = {
    {1042, 129, "\uAD74\uB9BC"},                                 // Gulim
    {1028, 136, "\u65B0\u7D30\u660E\u9AD4"},                     // PMingLiU
    {1041, 128, "\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},  // MS PGothic
    {2052, 134, "\u5B8B\u4F53"},                                 // SimSun
};

}  // namespace

LanguageFont languageFont(std::uint32_t lcid) {
    for (const LanguageFont& font : kLanguageFonts) {
        if (font.lcid == lcid) {
            return font;
        }
    }
    return {lcid, kDefaultCharset, ""};
}

}  // namespace tessary
