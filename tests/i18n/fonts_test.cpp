/*
 * Looks up the font settings for a table of language ids and compares each result with the
 * expected character set and face name. A plain loop covers the table, so one wrong entry does not
 * hide the others.
 */
#include "i18n/fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace tessary {
namespace {

TEST(LanguageFonts, EastAsianLanguagesGetTheirFaces) {
    const std::tuple<std::uint32_t, int, std::string> cases[] = {
        {1042, 129, "\xea\xb5\xb4\xeb\xa6\xbc"},
        {1028, 136, "\xe6\x96\xb0\xe7\xb4\xb0\xe6\x98\x8e\xe9\xab\x94"},
        {1041, 128,
         "\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf"},
        {2052, 134, "\xe5\xae\x8b\xe4\xbd\x93"},
        // Everything else: the default character set, no face.
        {1031, 1, ""},
        {1033, 1, ""},
        {3076, 1, ""},
        {0, 1, ""},
    };
    for (const auto& [lcid, charset, face] : cases) {
        const LanguageFont font = languageFont(lcid);
        // The id asked for comes back even without a font of its own: 0 returns lcid 0, character
        // set 1 and an empty face.
        EXPECT_EQ(font.lcid, lcid);
        EXPECT_EQ(font.charset, charset) << lcid;
        EXPECT_EQ(font.faceName, face) << lcid;
    }
}

}  // namespace
}  // namespace tessary
