/*
 * Holds the section index to the answers of the profile reader. A script's bytes become a
 * ProfileText, a SectionKeys is built over one section of it, and the value the index gives for a
 * key must equal what strReadIniValue gives. The reader decides what is right, so no expected
 * values are written here. The scripts come from the shared read cases, from hand-written tables
 * and from seeded random generators, and all of them pass through expectAsReader.
 */
#include "platform/profile_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/profile_read_cases.h"

namespace tessary {
namespace {

using namespace std::string_literals;

// What the loaders read through the index must be what the profile reader gives.
void expectAsReader(const std::string& bytes, std::string_view section,
                    const std::vector<std::string>& keys, const std::string& what) {
    const ProfileText text(bytes);
    // One index answers the whole list of keys, so what one lookup leaves behind for the next is
    // tested too. The order of `keys` therefore matters. The text is declared first and so
    // outlives the index.
    const SectionKeys index(text, section);
    for (const std::string& key : keys) {
        EXPECT_EQ(std::string(index.value(key)), strReadIniValue(std::string(section), key, text))
            << what << ": key \"" << key << "\" of [" << section << "] in \"" << bytes << "\"";
    }
}

TEST(SectionKeys, GivesWhatTheProfileReaderGivesForEachOfItsCases) {
    for (const test::ProfileReadCase& c : test::profileReadCases()) {
        // The case's default, buffer size and expected result are left out: strReadIniValue takes
        // neither a default nor a size, so only the two answers are compared.
        expectAsReader(c.bytes, c.section, {c.key}, c.what);
    }
}

TEST(SectionKeys, GivesWhatTheProfileReaderGivesOnTrickyScripts) {
    // Well over the 126 characters a script value is cut to, and used both bare and in quotes.
    const std::string longValue(300, 'v');
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The NUL case splits its literal after \0, because "\02" would be one octal escape, and its s
    // suffix keeps the bytes behind the NUL. In the bit 0x20 case @ (0x40) and ` (0x60) differ as
    // A and a do, yet must stay two names.
    const Case cases[] = {
        {"a long value is cut", "[MACROS]\r\nA=" + longValue + "\r\nB=\"" + longValue + "\"\r\n"},
        {"a long name",
         "[MACROS]\r\n" + std::string(40, 'N') + "=1\r\n" + std::string(41, 'N') + "=2\r\n"},
        {"names that differ in case only",
         "[MACROS]\r\nmenu_new=1\r\nMENU_NEW=2\r\nMenu_New=3\r\n"},
        {"names that differ in bit 0x20 but are no letters",
         "[MACROS]\r\nA@=1\r\nA`=2\r\n[=3\r\n{=4\r\n"},
        {"an empty name", "[MACROS]\r\n=x\r\n = y\r\nA=1\r\n"},
        {"a [ line that is a key", "[MACROS]\r\n[A=1\r\nB=2\r\n"},
        {"the section header in another case", "[other]\r\nA=0\r\n[ Macros ]\r\nA=1\r\n"},
        {"a [ within a line is no header", "x[MACROS]\r\nA=0\r\n[MACROS]\r\nA=1\r\n"},
        {"a header after blanks ends the section", "[MACROS]\r\nA=1\r\n \t[B]\r\nB=2\r\n"},
        {"a header on the last line", "[MACROS]"},
        {"a header without its line end, then CR", "[MACROS]\rA=1"},
        {"CR LF split by the end of a word", "[MACROS]\r\nAB=1234\r\nC=5\r\n"},
        {"NUL bytes",
         "[MACROS]\r\nA=1\0"
         "2\r\nB\0=3\r\n"s},
        {"many keys",
         [] {
             std::string s = "[MACROS]\n";
             // The value is seven times the number, so KEY_999 holds 6993 and an answer taken from
             // a neighbouring line shows.
             for (int i = 0; i < 1000; ++i) {
                 s += "KEY_" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
             }
             return s;
         }()},
    };
    // Looked up in every case, found or not.
    const std::vector<std::string> keys = {"A",
                                           "a",
                                           "B",
                                           "C",
                                           "AB",
                                           "",
                                           " A ",
                                           "[A",
                                           "A@",
                                           "A`",
                                           "[",
                                           "{",
                                           "menu_new",
                                           "MENU_NEW",
                                           "B\0"s,
                                           std::string(40, 'n'),
                                           std::string(41, 'N'),
                                           "KEY_0",
                                           "key_999",
                                           "KEY_1000"};
    for (const Case& c : cases) {
        expectAsReader(c.bytes, "MACROS", keys, c.what);
    }
}

TEST(SectionKeys, FindsTheSectionTheProfileReaderFinds) {
    // The A lines have different digits, so the value tells which header was taken. The x line
    // stands before the first header and so belongs to no section.
    const std::string bytes =
        "x=[MACROS]\r\n[MACROSX]\r\nA=1\r\n[MACRO]\r\nA=2\r\n[MAC]ROS]\r\nA=3\r\n"
        "[ ]\r\nA=4\r\n\t [ a  B\t] tail\r\nA=5\r\n[MACROS\r\n]\r\nA=6\r\n[[MACROS]\r\nA=7\r\n"
        "  [ Macros ]\nA=8\n[macros]\nA=9\n";
    // "a  b" has the two inner blanks of the header in the text, "A B" only one. "MACROS\r\n]"
    // spans a line end, and Z is in no header.
    for (const char* section : {"MACROS", " macros\t", "MACROSX", "MACRO", "MAC", "MAC]ROS", "",
                                "a  b", "A B", "[MACROS", "MACROS\r\n]", "Z"}) {
        expectAsReader(bytes, section, {"A", "x"}, std::string("[") + section + "]");
    }
}

// Scripts made of pieces that meet the reader's rules at every turn: headers, comments, quotes,
// blanks, the three line ends, names in either case. A fixed seed, so a failure comes back.
TEST(SectionKeys, GivesWhatTheProfileReaderGivesOnRandomScripts) {
    // Several names differ in case only, so a script often holds one key twice and the first line
    // has to win.
    const std::vector<std::string> names = {"A",
                                            "a",
                                            "Bc",
                                            "bC",
                                            "MENU_NEW",
                                            "ORDINAL_MENU_NEW",
                                            "",
                                            "[x",
                                            "#",
                                            "key with blanks",
                                            "menu_New",
                                            "Ordinal_Menu_New",
                                            "KEY WITH BLANKS"};
    const std::vector<std::string> pieces = {"[MACROS]", "[macros]", " [ Macros ] x",
                                             "[OTHER]",  "[MACROS",  "[]",
                                             ";",        "; A=1",    "=",
                                             " ",        "\t",       "\"",
                                             "'",        "]",        "[",
                                             "1",        "xyz",      "==",
                                             "\0"s,      "\xe9",     std::string(130, 'L')};
    // The empty end glues a line to the next one: "A=1" and then "[MACROS]" becomes "A=1[MACROS]",
    // where the bracket no longer starts a line.
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", ""};
    // The standard fixes the numbers of the engine but not what a distribution makes of them, so a
    // round number may stand for another script under another standard library.
    std::mt19937 random(20270101);
    const auto pick = [&](const std::vector<std::string>& from) -> const std::string& {
        // `from` must not be empty, as size() - 1 would wrap round to the largest size_t.
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::vector<std::string> keys = names;
    keys.push_back(" A\t");
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int lines = std::uniform_int_distribution<int>(0, 12)(random);
        for (int line = 0; line < lines; ++line) {
            // Kind 0 is a bare piece, 1 puts a piece before the name (";" turns the line into a
            // comment), 2 sets blanks about the "=", and 3 makes a value of two pieces, such as a
            // quote that is never closed.
            const int kind = std::uniform_int_distribution<int>(0, 3)(random);
            if (kind == 0) {
                bytes += pick(pieces);
            } else {
                // A key line, with a piece or two about its name and value.
                if (kind == 1) {
                    bytes += pick(pieces);
                }
                bytes += pick(names) + (kind == 2 ? " = " : "=") + pick(pieces);
                if (kind == 3) {
                    bytes += pick(pieces);
                }
            }
            bytes += pick(ends);
        }
        expectAsReader(bytes, "MACROS", keys, "round " + std::to_string(round));
        // Stops at the first bad round, whose message already shows the whole script.
        if (HasFailure()) {
            return;
        }
    }
}

// A lookup first tries the key after the one found last: asked in the order of the lines, in
// another order, again and again, names doubled in another case or missing, each must still be
// what the reader gives (the first line of a name).
TEST(SectionKeys, GivesWhatTheProfileReaderGivesWhateverTheOrderOfLookups) {
    const std::vector<std::string> names = {
        "MENU_NEW", "menu_new",     "ORDINAL_MENU_NEW", "A",        "a",
        "B",        "HEADER_PAUSE", "BODY_PAUSE",       "Menu_New", "ZZ"};
    std::mt19937 random(20270102);
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 2000; ++round) {
        // In a quarter of the scripts an A stands in an earlier section. Its x can't be mistaken
        // for a value of [MACROS], where the values are line numbers.
        std::string bytes = below(4) == 0 ? "[OTHER]\r\nA=x\r\n[MACROS]\r\n" : "[MACROS]\r\n";
        std::vector<std::string> asked;
        const std::size_t lines = below(10);
        for (std::size_t line = 0; line < lines; ++line) {
            const std::string& name = names[below(names.size())];
            bytes += (below(3) == 0 ? " " : "") + name + "=" + std::to_string(line) + "\r\n";
            asked.push_back(below(3) == 0 ? " " + name : name);
            if (below(8) == 0) {
                bytes += "[NEXT]\r\n";  // the keys after it are another section's
            }
        }
        // Copied before the shuffle below, while `asked` still has the order of the lines.
        std::vector<std::string> keys = asked;  // the lines' order
        keys.push_back(names[below(names.size())]);
        std::shuffle(asked.begin(), asked.end(), random);
        keys.insert(keys.end(), asked.begin(), asked.end());
        // The shuffled names once more, backwards: after B, A come A, B, so one name is asked
        // twice in a row and the rest step back through the list.
        keys.insert(keys.end(), asked.rbegin(), asked.rend());
        expectAsReader(bytes, "MACROS", keys, "round " + std::to_string(round));
        if (HasFailure()) {
            return;
        }
    }
    // So many names that some share the bits the index marks a name by, some doubled in another
    // case: asked in the lines' order, then often enough out of order to be indexed.
    std::string bytes = "[MACROS]\n";
    std::vector<std::string> keys;
    for (int i = 0; i < 1500; ++i) {
        // 7919 and 1000 share no factor, so the first 1000 steps give each number from 0 to 999
        // once, in mixed order (0, 919, 838, ...), and the last 500 repeat the first 500. KEY_0
        // comes at i = 0 in lower case and at i = 1000 in upper case, and must read as 0.
        std::string name = "KEY_" + std::to_string(i * 7919 % 1000);
        if (i % 3 == 0) {
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return static_cast<char>(std::tolower(c)); });
        }
        bytes += name + "=" + std::to_string(i) + "\n";
        keys.push_back(name);
    }
    std::vector<std::string> shuffled = keys;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    keys.insert(keys.end(), shuffled.begin(), shuffled.begin() + 300);
    // The numbers end at 999, so this name is missing. It is asked last, after the lookups out of
    // order.
    keys.push_back("KEY_1000");
    expectAsReader(bytes, "MACROS", keys, "1500 lines");
}

}  // namespace
}  // namespace tessary
