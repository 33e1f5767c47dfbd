/*
 * Pins down how ProfileText reads and edits profile text held in memory. The read tests compare
 * get, has and strReadIniValue with written results: which section and which line win, how letter
 * case counts and where a value is cut. The write tests call set and compare the whole text
 * afterwards, so a byte changed elsewhere fails as well, and a refused write must leave the text
 * as it was. Those two tables start from a fresh text for each case, while the last test lets its
 * writes pile up on one text and reads each back.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/profile_read_cases.h"
#include "platform/text_case.h"

namespace tessary {
namespace {

// The Windows test puts the same table to the system's own reader, so an expected result changed
// for this test has to hold there too.
TEST(ProfileRead, FollowsTheSystemReader) {
    for (const auto& c : test::profileReadCases()) {
        ProfileText text(c.bytes);
        EXPECT_EQ(text.get(c.section, c.key, c.defaultValue, c.bufferSize), c.expected) << c.what;
    }
}

TEST(ProfileRead, HasSeesOnlyTheFirstSection) {
    // A has an empty value and still counts as present. B stands only under the second [MACROS],
    // which a lookup never reaches.
    ProfileText text("[MACROS]\r\nA=\r\n[OTHER]\r\n[MACROS]\r\nB=1\r\n");
    EXPECT_TRUE(text.has("macros", "a"));
    EXPECT_FALSE(text.has("MACROS", "B"));
    EXPECT_FALSE(text.has("NONE", "A"));
}

TEST(ProfileRead, ScriptValueIsCutTo126Characters) {
    const std::string value(200, 'v');
    ProfileText text("[MACROS]\r\nLONG=" + value + "\r\nQUOTED= \"" + value + "\"\r\n");
    EXPECT_EQ(strReadIniValue("MACROS", "LONG", text), value.substr(0, 126));
    // The quotes go before the cut. Were the value cut first, the opening quote would take one of
    // the 126 places and the closing one would be lost.
    EXPECT_EQ(strReadIniValue("MACROS", "QUOTED", text), value.substr(0, 126));
    EXPECT_EQ(strReadIniValue("MACROS", "MISSING", text), "");
}

// A section of many keys whose names agree in length and in their first and last eight
// characters, in mixed case, with a second line for some names: each lookup finds its own key's
// first line however the names are spelled.
TEST(ProfileRead, ManyKeysOfLikeNamesEachFindTheirOwn) {
    const int count = 700;
    auto name = [](int i) {
        // Starting at 1000 keeps four digits for all 700 names (1000 to 1699), so each is 21
        // characters long and differs from the others only in the middle.
        const std::string middle = std::to_string(1000 + i);
        return "Prompt_A" + middle + "_Tail_End";
    };
    std::string bytes = "[OTHER]\r\nPrompt_A1000_Tail_End=elsewhere\r\n[Macros]\r\n";
    for (int i = 0; i < count; ++i) {
        // Names with an odd number keep their mixed case and the even ones are in capitals. The
        // lookups below use lower case, a spelling that is nowhere in the text.
        bytes += (i % 2 ? name(i) : toUpperAscii(name(i))) + "=" + std::to_string(i) + "\r\n";
    }
    // Every seventh name, 100 in all, gets a second line whose value must not come back.
    for (int i = 0; i < count; i += 7) {
        bytes += name(i) + "=later line " + std::to_string(i) + "\r\n";
    }
    ProfileText text(bytes);
    for (int i = 0; i < count; ++i) {
        const std::string lower = [&] {
            std::string s = name(i);
            for (char& c : s) {
                c = asciiLower(c);
            }
            return s;
        }();
        // ASSERT ends the test at the first wrong key instead of reporting up to 700 of them.
        ASSERT_EQ(text.get("MACROS", lower, "", 127), std::to_string(i)) << lower;
        ASSERT_TRUE(text.has("macros", name(i)));
    }
    // Same length and same ends as the names in the section, but no line has this number.
    EXPECT_FALSE(text.has("MACROS", "Prompt_A9999_Tail_End"));
    EXPECT_EQ(text.get("OTHER", "PROMPT_A1000_TAIL_END", "", 127), "elsewhere");
}

// Only ASCII letters match without regard to case: other bytes that differ in the same bit as a
// letter's two cases do not, in short names and in the middle of long ones (where the hash does
// not look, so the comparison alone tells them apart).
TEST(ProfileRead, OnlyAsciiLettersFoldCase) {
    // The bytes that must not match differ in bit 0x20 alone: @ and `, ^ and ~, 0xC9 and 0xE9. A
    // comparison that just set that bit would take them for equal. In the last case the byte 0xC9
    // is the same on both sides, so only the letters about it fold.
    const struct {
        const char* inFile;
        const char* asked;
        bool found;
    } cases[] = {
        {"menu_new", "MENU_NEW", true},
        {"Prompt_For_The_Main_Menu_Again", "PROMPT_FOR_THE_main_MENU_AGAIN", true},
        {"K@1", "K`1", false},
        {"Prompt_For_The@Main_Menu_Again", "Prompt_For_The`Main_Menu_Again", false},
        {"Prompt_For_The_Main_Menu^Again", "Prompt_For_The_Main_Menu~Again", false},
        {"Prompt_For_The\xC9Main_Menu_Again", "Prompt_For_The\xE9Main_Menu_Again", false},
        {"Prompt_For_The\xC9Main_Menu_Again", "PROMPT_FOR_THE\xC9MAIN_MENU_AGAIN", true},
    };
    for (const auto& c : cases) {
        // The names hold neither "=" nor "]", so each pair can be tried as a key here and as a
        // section header below.
        const std::string section = std::string("[S]\r\n") + c.inFile + "=v\r\n";
        EXPECT_EQ(ProfileText(section).has("s", c.asked), c.found) << c.asked;
        const std::string header = std::string("[") + c.inFile + "]\r\nK=v\r\n";
        EXPECT_EQ(ProfileText(header).has(c.asked, "k"), c.found) << c.asked;
    }
}

// `value` is all that goes behind the "=", with its blanks and quotes. `before` and `after` are
// whole texts.
struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(ProfileWrite, EditsInPlace) {
    // A replaced line keeps its own line end, or the lack of one, and the file's spelling of the
    // name without the blanks about it. A new key goes behind the last key line of the first
    // matching section, ahead of trailing comments, or right behind the header if there is no key.
    // It takes the first line end of the text, so "[MACROS]\nA=1\r\n" gains "B=2\n"; a text
    // without any gets CR LF. A last line without an end is given one before anything is added.
    const WriteCase cases[] = {
        {"replace, CR LF", "; head\r\n[MACROS]\r\nA= \"1\"\r\nB= \"2\"\r\n\r\n", "MACROS", "A",
         " \"7\"", "; head\r\n[MACROS]\r\nA= \"7\"\r\nB= \"2\"\r\n\r\n"},
        {"replace, LF", "[MACROS]\nA=1\nB=2\n", "MACROS", "B", "9", "[MACROS]\nA=1\nB=9\n"},
        {"replace, lone CR", "[MACROS]\rA=1\rB=2\r", "MACROS", "A", "9", "[MACROS]\rA=9\rB=2\r"},
        {"replace keeps that line's own end", "[MACROS]\r\nA=1\nB=2\r\n", "MACROS", "A", "9",
         "[MACROS]\r\nA=9\nB=2\r\n"},
        {"replace, no final line end", "[MACROS]\r\nA=1", "MACROS", "A", "22", "[MACROS]\r\nA=22"},
        {"replace keeps the file's spelling", "[macros]\r\n  Menu_New  =  \"1\"  \r\n", "MACROS",
         "MENU_NEW", " \"3\"", "[macros]\r\nMenu_New= \"3\"\r\n"},
        {"value written exactly as given", "[MACROS]\r\nA=1\r\n", "MACROS", "A", "  'x' ; y ",
         "[MACROS]\r\nA=  'x' ; y \r\n"},
        {"empty value", "[MACROS]\r\nA=1\r\n", "MACROS", "A", "", "[MACROS]\r\nA=\r\n"},
        {"other sections, comments and #CRC untouched",
         "#CRC 123\r\n[OTHER]\r\nA=o\r\n[MACROS]\r\n; A=c\r\nA=1\r\n[LAST]\r\nA=l\r\n", "MACROS",
         "A", "2", "#CRC 123\r\n[OTHER]\r\nA=o\r\n[MACROS]\r\n; A=c\r\nA=2\r\n[LAST]\r\nA=l\r\n"},
        {"duplicate section: only the first edited", "[MACROS]\r\nA=1\r\n[MACROS]\r\nA=1\r\n",
         "MACROS", "A", "2", "[MACROS]\r\nA=2\r\n[MACROS]\r\nA=1\r\n"},
        {"duplicate key: only the first edited", "[MACROS]\r\nA=1\r\nA=1\r\n", "MACROS", "a", "2",
         "[MACROS]\r\nA=2\r\nA=1\r\n"},
        {"add after the last key line", "[MACROS]\r\nA=1\r\nB=2\r\n; tail\r\n\r\n[NEXT]\r\n",
         "MACROS", "C", "3", "[MACROS]\r\nA=1\r\nB=2\r\nC=3\r\n; tail\r\n\r\n[NEXT]\r\n"},
        {"add before a #CRC line without =", "[MACROS]\r\nA=1\r\n#CRC 5\r\n", "MACROS", "B", "2",
         "[MACROS]\r\nA=1\r\nB=2\r\n#CRC 5\r\n"},
        {"add to the first of duplicate sections", "[MACROS]\r\nA=1\r\n[MACROS]\r\nB=1\r\n",
         "MACROS", "B", "2", "[MACROS]\r\nA=1\r\nB=2\r\n[MACROS]\r\nB=1\r\n"},
        {"add right after a header without keys", "[MACROS]\r\n; only\r\n\r\n[X]\r\nK=1\r\n",
         "MACROS", "K", "2", "[MACROS]\r\nK=2\r\n; only\r\n\r\n[X]\r\nK=1\r\n"},
        {"add with the file's line end", "[MACROS]\nA=1\r\n", "MACROS", "B", "2",
         "[MACROS]\nA=1\r\nB=2\n"},
        {"add after a last line without end", "[MACROS]\r\nA=1", "MACROS", "B", "2",
         "[MACROS]\r\nA=1\r\nB=2\r\n"},
        {"add after a last header without end", "[MACROS]", "MACROS", "B", "2",
         "[MACROS]\r\nB=2\r\n"},
        {"add, LF file without end", "x\n[MACROS]", "MACROS", "B", "2", "x\n[MACROS]\nB=2\n"},
        {"missing section at the end", "[OTHER]\r\nA=1\r\n\r\n", "MACROS", "A", "2",
         "[OTHER]\r\nA=1\r\n\r\n[MACROS]\r\nA=2\r\n"},
        {"missing section, no final line end", "[OTHER]\nA=1", "MACROS", "A", "2",
         "[OTHER]\nA=1\n[MACROS]\nA=2\n"},
        {"missing section, lone CR file", "[OTHER]\rA=1\r", "MACROS", "A", "2",
         "[OTHER]\rA=1\r[MACROS]\rA=2\r"},
        {"empty text", "", "MACROS", "A", "2", "[MACROS]\r\nA=2\r\n"},
        {"text without any line end", "; note", "MACROS", "A", "2",
         "; note\r\n[MACROS]\r\nA=2\r\n"},
        {"names given with blanks", "[MACROS]\r\nA=1\r\n", " MACROS\t", " A ", "2",
         "[MACROS]\r\nA=2\r\n"},
        {"new names written trimmed", "", " MACROS ", " A ", "2", "[MACROS]\r\nA=2\r\n"},
    };
    for (const auto& c : cases) {
        ProfileText text(c.before);
        WriteResult r = text.set(c.section, c.key, c.value);
        EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(text.bytes(), c.after) << c.what;
    }
}

// These would come back as something else. The value "1\r[X]" would read as 1 followed by a new
// header, and the key "A=B" with the value 1 would read as A with the value "B=1".
TEST(ProfileWrite, RefusesWhatWouldNotReadBack) {
    const std::string before = "[MACROS]\r\nA=1\r\n";
    struct Case {
        const char* what;
        // Strings rather than char pointers, since a pointer would end the value at the NUL that
        // one case holds.
        std::string section;
        std::string key;
        std::string value;
    } cases[] = {
        {"CR in value", "MACROS", "A", "1\r[X]"},
        {"LF in value", "MACROS", "A", "1\nB=2"},
        {"CR LF in key", "MACROS", "A\r\nB", "1"},
        {"LF in section", "MAC\nROS", "A", "1"},
        {"NUL in value", "MACROS", "A", std::string("1\0", 2)},
        {"] in section", "MAC]X", "A", "1"},
        {"= in key", "MACROS", "A=B", "1"},
        {"key like a header", "MACROS", "[B", "1"},
        {"key like a comment", "MACROS", ";B", "1"},
    };
    for (const auto& c : cases) {
        ProfileText text(before);
        WriteResult r = text.set(c.section, c.key, c.value);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.code, FileError::Refused) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_EQ(text.bytes(), before) << c.what;
    }
}

TEST(ProfileWrite, WhatIsWrittenReadsBack) {
    // The #CRC line has no "=", so new keys must land ahead of it.
    ProfileText text("; script\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n#CRC 1\r\n");
    const struct {
        const char* key;
        const char* value;
        const char* reads;
    } writes[] = {
        {"MENU_NEW", " \"7\"", "7"},
        {"ORDINAL_MENU_NEW", " 3", "3"},
        {"MENU_EMPTY", " \"\"", ""},
        {"MENU_NEW", "\"  x  \"", "  x  "},
    };
    for (const auto& w : writes) {
        ASSERT_TRUE(text.set("MACROS", w.key, w.value).ok) << w.key;
        // The default "d" tells an empty value from a missing key: MENU_EMPTY must read as
        // nothing, not as d.
        EXPECT_EQ(text.get("MACROS", w.key, "d", 127), w.reads) << w.key;
    }
    EXPECT_EQ(text.bytes(),
              "; script\r\n[MACROS]\r\nMENU_NEW=\"  x  \"\r\nORDINAL_MENU_NEW= 3\r\n"
              "MENU_EMPTY= \"\"\r\n#CRC 1\r\n");
}

}  // namespace
}  // namespace tessary
