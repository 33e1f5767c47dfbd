/*
 * Checks the text rules for keypad keys: what may be typed into a key box, what is derived from a
 * list of assigned keys, when a single key clashes with a double key, and how the string of
 * playback-ending keys grows. The rules take and return plain strings, so no editor or grid is set
 * up. The tests walk through local tables of inputs and expected results. The rows of the first
 * three tables stand alone, but the last test passes each result on to the next call, so its steps
 * must keep their order.
 */
#include <gtest/gtest.h>

#include "keymap/key_rules.h"

namespace tessary {
namespace {

// Outer spaces are cut off and the rest may hold digits, * and #. An empty box is accepted and
// stored as empty text, while a leading tab is refused.
TEST(KeyRules, CharacterRuleOfTheKeyBox) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {
        {" 7 ", true, "7"}, {"   ", true, ""},  {"", true, ""},     {"*", true, "*"},
        {"#", true, "#"},   {"**", true, "**"}, {"*8", true, "*8"}, {"1#", true, "1#"},
        {"1*", true, "1*"}, {"1a", false, ""},  {"1 2", false, ""}, {"+5", false, ""},
        {"1e5", false, ""}, {"7.", false, ""},  {"\t7", false, ""}, {"-1", false, ""},
    };
    for (const auto& c : cases) {
        // The marker shows that refused text leaves the output untouched: after "1a" it must still
        // read "unchanged".
        std::string stored = "unchanged";
        EXPECT_EQ(isAcceptableKeyText(c.typed, &stored), c.accepted) << '"' << c.typed << '"';
        EXPECT_EQ(stored, c.accepted ? c.stored : "unchanged") << '"' << c.typed << '"';
    }
    // Stricter than the key box: a trailing blank already fails. Empty text passes.
    EXPECT_TRUE(MyIsNumber(""));
    EXPECT_TRUE(MyIsNumber("0123456789"));
    EXPECT_FALSE(MyIsNumber("12 "));
}

// For "1,,77,99,12," the first characters 1, 7 and 9 are in use, so 2345680*# is inactive; the 2
// of 12 does not count. Doubles are entries that repeat one key (7,9), and extended doubles are
// all two-key entries (77,99,12). Repeated entries are kept, and a three-key entry such as 123 is
// in neither list.
TEST(KeyRules, DerivedKeyLists) {
    struct Case {
        const char* keyList;
        const char* inactive;
        const char* doubles;
        const char* extended;
    } cases[] = {
        {"", "1234567890*#", "", ""},
        {"1,,77,99,12,", "2345680*#", "7,9", "77,99,12"},
        {"1,2,3,4,5,6,7,8,9,0,*,#,", "", "", ""},
        {"#1,##,", "1234567890*", "#", "#1,##"},
        {"123,", "234567890*#", "", ""},
        {",,,", "1234567890*#", "", ""},
        {"77,77,", "123456890*#", "7,7", "77,77"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strGetInactiveKeys(c.keyList), c.inactive) << c.keyList;
        EXPECT_EQ(strGetDoubleKeys(c.keyList), c.doubles) << c.keyList;
        EXPECT_EQ(strGetExtendedDoubleKeys(c.keyList), c.extended) << c.keyList;
    }
    // Every entry is trimmed and closed with a comma, so an empty one shows as two commas in a
    // row.
    EXPECT_EQ(buildKeyList({"1", "", " 77 "}), "1,,77,");
}

// A single key clashes when a two-key entry starts with it: 4 against 45, but not against 456 or
// 54. Blanks around an entry do not hide the clash.
TEST(KeyRules, DoubleKeyConflicts) {
    struct Case {
        const char* keyList;
        const char* key1;
        const char* key5;
        bool conflict;
    } cases[] = {
        {"4,45,", "4", "", true}, {"4,456,", "4", "", false}, {"45,", "45", "", false},
        {"45,", "", "", false},   {"1,45,", "", "4", true},   {"5,55,", "5", "", true},
        {"2,21,", "2", "", true}, {" 45 ,", "4", "", true},   {"54,", "4", "", false},
    };
    // Only the first and fifth of the seven key arguments vary; the others stay empty.
    for (const auto& c : cases) {
        EXPECT_EQ(bKeyConflicts(c.keyList, c.key1, "", "", "", c.key5, "", ""), c.conflict)
            << c.keyList << " / " << c.key1 << " / " << c.key5;
    }
}

// A new key goes to the front: 6 turns 5ABCD into 65ABCD. A key already present is not added again
// (55), and #1 adds its first key. Pause, speed-up, slow-down and volume tokens leave the string
// alone, with the token matched whatever its case.
TEST(KeyRules, TerminatePlaybackKeysChain) {
    struct Step {
        const char* token;
        const char* keyValue;
        const char* after;
    } chain[] = {
        {"BODY_REWIND", " \"5\"", "5ABCD"},
        {"BODY_FF_TO_START", " \"55\"", "5ABCD"},
        {"BODY_PAUSE", " \"4\"", "5ABCD"},
        {"BODY_EXIT", " \"\"", "5ABCD"},
        {"BODY_SKIP_MARK_NEW", " \"123\"", "5ABCD"},
        {"BODY_FORWARD", " \"6\"", "65ABCD"},
        {"BODY_SPEED_NORMAL", " \"7\"", "765ABCD"},
        {"BODY_SPEEDUP", " \"8\"", "765ABCD"},
        {"BODY_INCREASE_VOLUME", " \"9\"", "765ABCD"},
        {"body_slowdown", " \"0\"", "765ABCD"},
        {"BODY_DELETE", " \"#1\"", "#765ABCD"},
    };
    std::string t = "ABCD";
    for (const auto& s : chain) {
        t = strAddToTerminatePlaybackKeys(t, s.keyValue, s.token);
        EXPECT_EQ(t, s.after) << s.token;
    }
}

}  // namespace
}  // namespace tessary
