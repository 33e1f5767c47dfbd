// The built-in English table: its shape, its lookup, and the texts that are easiest to get wrong
// when they are retyped (edge blanks, double blanks, the product's own misspellings).

#include "i18n/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace tessary {
namespace {

TEST(BuiltinStringTable, HoldsEveryIdFrom1000To1237Except1218ThenOurOwnFrom2000) {
    // The product's texts, then texts of our own for what the product never reported, kept
    // apart from its ids so that none is taken for one of the product's.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    ASSERT_NE(table, nullptr);
    std::size_t productRows = 0;
    while (productRows < count && table[productRows].id < 2000) {
        ++productRows;
    }
    ASSERT_EQ(productRows, 237u);

    // That the ids ascend is proved where the table is defined.
    long expected = 1000;
    for (std::size_t i = 0; i < productRows; ++i) {
        if (expected == 1218) {
            ++expected;
        }
        EXPECT_EQ(table[i].id, expected) << "row " << i;
        expected = table[i].id + 1;
    }
    EXPECT_EQ(table[productRows - 1].id, 1237);
}

TEST(BuiltinStringTable, EveryTextIsNonEmptyPrintableAscii) {
    // Texts go through a resource compiler and a UTF-16 conversion; control characters or stray
    // bytes would show up as garbage in the window. Line breaks are added by the callers.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(table[i].id);
        ASSERT_NE(table[i].text, nullptr);
        EXPECT_GT(std::strlen(table[i].text), 0u);
        for (const char* p = table[i].text; *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "character code " << int(c);
        }
    }
}

TEST(BuiltinStringTable, LookupFindsEveryRowAndNothingElse) {
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(builtinString(table[i].id), table[i].text) << table[i].id;
        EXPECT_EQ(builtinText(table[i].id), std::string(table[i].text)) << table[i].id;
    }

    for (long missing : {-1L, 0L, 999L, 1218L, 1238L, 66535L, 1001000L}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(builtinString(missing), nullptr);
        EXPECT_EQ(builtinText(missing), "");
    }
}

TEST(BuiltinStringTable, EveryIdAroundAndBetweenTheRowsFindsWhatASearchOfTheRowsFinds) {
    // The lookup is an index made at compile time: each id it spans, the gaps between the rows
    // and the ids just outside, against a plain search of the rows.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    ASSERT_GT(count, 0u);
    for (long id = table[0].id - 3; id <= table[count - 1].id + 3; ++id) {
        const char* searched = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            if (table[i].id == id) {
                searched = table[i].text;
            }
        }
        SCOPED_TRACE(id);
        EXPECT_EQ(builtinString(id), searched);
        EXPECT_EQ(builtinView(id), searched ? std::string_view(searched) : std::string_view());
        EXPECT_EQ(builtinView(id).data(), searched);
    }
}

TEST(BuiltinStringTable, OnlyTextsMeantToBeJoinedCarryEdgeBlanks) {
    // These texts are glued to a number, a path, a key or another text, so their blanks matter;
    // no other text may start or end with one.
    const std::set<long> withEdgeBlank = {1009, 1012, 1030, 1031, 1032, 1033, 1034, 1035, 1093,
                                          1175, 1197, 1231, 2050, 2052, 2054, 2055, 2056, 2057,
                                          2059, 2601, 2604, 2605, 2610, 2616, 2617, 2618, 2619,
                                          2621, 2622, 2624, 2626, 2627, 2661, 3050, 3054};
    std::set<long> found;
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = table[i].text;
        if (text.front() == ' ' || text.back() == ' ') {
            found.insert(table[i].id);
        }
    }
    EXPECT_EQ(found, withEdgeBlank);
}

TEST(BuiltinStringTable, DoubleBlanksOnlyFollowASentence) {
    // The texts separate sentences by two blanks (mostly); a double blank anywhere else, or a
    // triple one, is a typing slip.
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = table[i].text;
        SCOPED_TRACE(table[i].id);
        EXPECT_EQ(text.find("   "), std::string::npos);
        for (auto pos = text.find("  "); pos != std::string::npos; pos = text.find("  ", pos + 2)) {
            ASSERT_GT(pos, 0u);
            EXPECT_TRUE(text[pos - 1] == '.' || text[pos - 1] == '?') << "at " << pos;
        }
    }
}

struct ExactText {
    long id;
    const char* text;
};

// Texts whose blanks, punctuation or spelling differ from what one would type by habit.
const ExactText kExactTexts[] = {
    {1009, " Build"},
    {1197, "[1] Greetings "},
    {1175, " files restored"},
    {1012, "Cannot find "},
    {1035, "Error "},
    {1001, "(error):"},
    {1031, "Duplicate key map for the main menu: "},
    {1231, "Duplicate key map for the global commands: "},
    {1036, "E&xit"},
    {1122, "&Save"},
    {1029, "Don't voice action in menu"},
    {1064,
     "Invalid key assignement in the main menu.  If an action is not assigned to a key, it must be "
     "marked 'Dont voice action in menu'."},
    {1063, "Invalid action token in FetchDescription routine:"},
    {1077, "Key assignments can only consist of digits from 0-9 or the # and * keys"},
    {1093,
     " Note, you must have this feature turned on in the 'Features' page for the subscriber to "
     "hear this option."},
    {1059, "Goto to the next message (saved messages only)"},
    {1188, "Goto the next message"},
    {1045, "Fast-forward"},
    {1042, "Fast forward to end"},
    {1071, "Jumps back about 3 seconds from the end of the body of the message"},
    {1151, "This application only works with Orlune 4.0(5) or Orlune Sarvik 1.1 or later."},
    {1177, "Key mappings reset to Alternate Key Mapping(X).  Select save to apply"},
    {1022,
     "Custom conversation key mappings updated and key mapping HTML document created.  View HTML "
     "key map document now?"},
    {1150, "There are unsaved changes pending - exit and lose these changes?"},
    {1232, "Increase the speed by 10% and save it."},
};

TEST(BuiltinStringTable, TextsEasyToMistypeAreExact) {
    for (const ExactText& row : kExactTexts) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(builtinText(row.id), row.text);
    }
}

struct Fragment {
    long id;
    const char* fragment;
    bool present;
};

// The product's own misspellings and blank habits inside long descriptions are kept; the corrected
// forms must not creep in.
const Fragment kFragments[] = {
    {1006, "Advances to the begining of the message body.  By default", true},
    {1143, "If you're listing to a new message, it will go to the main menu then.", true},
    {1143, "If you're listening to a deleted message", true},
    {1094, "They do not work with Trunkel or SIP integrations.", true},
    {1062, "left the message. This feature is also known as Live Reply. In Quenmar", true},
    {1148, "double key sequence.  Either map", true},
    {1182, "If it's urgent, the message will be set to normal priority.  If it's normal", true},
    {1064, "assignment", false},
    {1064, "'Don't voice", false},
    {1006, "beginning", false},
};

TEST(BuiltinStringTable, ProductSpellingIsKeptInsideLongTexts) {
    for (const Fragment& row : kFragments) {
        SCOPED_TRACE(std::to_string(row.id) + ": " + row.fragment);
        const std::string text = builtinText(row.id);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(row.fragment) != std::string::npos, row.present);
    }
}

TEST(BuiltinStringTable, NoTextCarriesMisspellingsTheProductDoesNotHave) {
    // Slips seen while retyping the texts; the product writes none of them.
    const char* const slips[] = {"verson", "Maping", " ,", " ."};
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text = table[i].text;
        for (const char* slip : slips) {
            EXPECT_EQ(text.find(slip), std::string::npos)
                << table[i].id << " has \"" << slip << '"';
        }
    }
}

}  // namespace
}  // namespace tessary
