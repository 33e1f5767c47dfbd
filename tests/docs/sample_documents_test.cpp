// The documents shipped in samples/: the three HTML templates and the stored XML documents of
// the user guide menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "docs/docs_fixture.h"
#include "docs/pdf_guide.h"
#include "docs/task_labels.h"
#include "platform/files.h"

namespace tessary {
namespace {

using namespace docs_testing;

// Collects the names between percent signs without the signs, since capture group 1 is stored and
// not the whole match. A name used several times counts once, and the set's sorted order is what
// std::includes needs further down.
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> found;
    // Static, so the pattern is compiled on the first call only. At least one letter, digit or
    // underscore must stand between the signs, so "%%" or a lone "50%" is no placeholder.
    static const std::regex kPlaceholder("%([A-Za-z0-9_]+)%");
    for (std::sregex_iterator it(text.begin(), text.end(), kPlaceholder), end; it != end; ++it) {
        found.insert((*it)[1]);
    }
    return found;
}

std::string sampleTemplate(const char* name) {
    return singleByteToUtf8(readFileBytes(sourcePath(std::string("samples/") + name)));
}

TEST(SampleTemplates, EveryPlaceholderIsAnActionAndTheNameIsInTitleAndHeading) {
    for (const char* name :
         {"Blank_Map_TemplatePre42.htm", "Blank_Map_Template.htm", "Blank_Map_Template_50.htm"}) {
        const std::string text = sampleTemplate(name);
        ASSERT_FALSE(text.empty()) << name;
        // The closing tag is left out of the searched text, so a template may add words after the
        // name.
        EXPECT_NE(text.find("<title>%CONV_NAME%"), std::string::npos) << name;
        EXPECT_NE(text.find("<h1>%CONV_NAME%"), std::string::npos) << name;
        for (const std::string& token : placeholders(text)) {
            if (token != "CONV_NAME") {
                // taskLabel answers kInvalidKeyNameLabel for a token that is no action. EXPECT
                // rather than ASSERT lets one run list all the unknown tokens.
                EXPECT_NE(taskLabel(token, true), kInvalidKeyNameLabel) << name << ": " << token;
            }
        }
    }
}

TEST(SampleTemplates, EachHoldsTheActionsOfItsHostRange) {
    const auto pre42 = placeholders(sampleTemplate("Blank_Map_TemplatePre42.htm"));
    const auto v42 = placeholders(sampleTemplate("Blank_Map_Template.htm"));
    const auto v50 = placeholders(sampleTemplate("Blank_Map_Template_50.htm"));
    struct Case {
        const char* token;
        bool inPre42, in42, in50;
    } cases[] = {
        {"MENU_NEW", true, true, true},
        {"MENU_FOLLOW_ME_CANCEL", true, true, true},
        {"GLOBAL_SPEED_DECREASE", true, true, true},
        {"FOOTER_FF_TO_START", true, true, true},
        {"MSGMENU_GOTO_JUMPFORWARD", true, true, true},
        {"MENU_DISABLE_TOUCH_OR_SAY", false, true, true},  // from 4.3.0.13
        {"HEADER_GOTO_FIRST", false, true, true},          // from 4.2.0.38
        {"MSGMENU_INSTANT_MESSAGE", false, true, true},
        {"BODY_TRANSCRIBE_MESSAGE", false, false, true},  // from 5.0.0.1
        {"FOOTER_SPEED_NORMAL", false, false, true},
        {"MSGMENU_FORWARD_MSG_NO_INTROS", false, false, true},
        {"MAIN_PERSONAL_SETTINGS", false, false, true},  // setup sections from 5.0.0.1
        {"MESSAGE_SETTINGS_PRIVATE_LIST", false, false, true},
    };
    for (const auto& c : cases) {
        // A set's count is 0 or 1, so the comparison yields a bool that can be held against the
        // table's column.
        EXPECT_EQ(pre42.count(c.token) == 1, c.inPre42) << c.token;
        EXPECT_EQ(v42.count(c.token) == 1, c.in42) << c.token;
        EXPECT_EQ(v50.count(c.token) == 1, c.in50) << c.token;
    }
    // Besides the sampled rows, whole sets are compared: a later template may add placeholders but
    // must keep those of the one before it.
    EXPECT_TRUE(std::includes(v42.begin(), v42.end(), pre42.begin(), pre42.end()));
    EXPECT_TRUE(std::includes(v50.begin(), v50.end(), v42.begin(), v42.end()));
}

// Splits at CR LF; false when a line ends otherwise or the last line has no end.
bool crlfLines(const std::string& bytes, std::vector<std::string>& lines) {
    // Lines are appended to what the vector already holds. Empty input gives true and no lines;
    // "a\r\nb" stores "a" and then gives false, because "b" has no end.
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t at = bytes.find("\r\n", from);
        if (at == std::string::npos) {
            return false;
        }
        std::string line = bytes.substr(from, at - from);
        // A CR or LF left inside the piece is a line end of another kind: "a\nb\r\n" is cut at its
        // CR LF and refused for the LF within.
        if (line.find_first_of("\r\n") != std::string::npos) {
            return false;
        }
        lines.push_back(line);
        from = at + 2;
    }
    return true;
}

TEST(SampleStoredDocuments, HaveTheLayoutTheGeneratorReads) {
    std::set<std::string> labels;
    // The 5.0 template holds the placeholders of the other two as well, so its labels are the full
    // list of tasks a stored document may name.
    for (const std::string& token : placeholders(sampleTemplate("Blank_Map_Template_50.htm"))) {
        labels.insert(taskLabel(token, true));
    }
    const std::vector<std::string> menus = {
        "Main Menu",          "Message Header", "Message Body", "Message Footer",
        "After Message Menu", "Globals",        "Setup Menu",   "Message Settings Menu"};
    // These patterns go through regex_match, which must cover the whole line, so the odd blanks
    // around "=" and the exact indentation are part of the check.
    const std::regex header(
        "<ConversationKeyMap conversationName = \"[^\"]+\" product= \"(Orlune|Sarvik)\" "
        "version= \"[0-9]+\\.[0-9]+\\([0-9]+\\.[0-9]+\\)\">");
    const std::regex menuName("     <MenuName>(.+)</MenuName>");
    const std::regex keys("               <Keys>[0-9*#]+</Keys>");
    const std::regex task("               <Task>(.+)</Task>");

    for (const StoredKeyMapItem* item = storedKeyMapItemsBegin(); item != storedKeyMapItemsEnd();
         ++item) {
        SCOPED_TRACE(item->fileName);
        std::vector<std::string> lines;
        // An ASSERT leaves the whole test, so documents after a failing one are not examined in
        // that run.
        ASSERT_TRUE(crlfLines(
            readFileBytes(sourcePath(std::string("samples/XMLShots/") + item->fileName)), lines));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(std::regex_match(lines[0], header)) << lines[0];
        std::size_t i = 1;
        std::smatch m;
        std::vector<std::string> seen;
        while (i < lines.size() && lines[i] == "<KeyMapping>") {
            // Makes sure that the two lines after the opening one exist before they are indexed.
            ASSERT_TRUE(i + 2 < lines.size());
            ASSERT_TRUE(std::regex_match(lines[i + 1], m, menuName)) << lines[i + 1];
            seen.push_back(m[1]);
            ASSERT_EQ(lines[i + 2], "     <Mappings>");
            i += 3;
            // Four lines make one mapping. A menu without mappings is accepted, as the loop may
            // run zero times.
            while (i + 3 < lines.size() && lines[i] == "          <Mapping>") {
                EXPECT_TRUE(std::regex_match(lines[i + 1], keys)) << lines[i + 1];
                ASSERT_TRUE(std::regex_match(lines[i + 2], m, task)) << lines[i + 2];
                EXPECT_EQ(labels.count(m[1]), 1u) << m[1];
                EXPECT_EQ(lines[i + 3], "          </Mapping>");
                i += 4;
            }
            ASSERT_TRUE(i + 1 < lines.size());
            EXPECT_EQ(lines[i], "     </Mappings>");
            EXPECT_EQ(lines[i + 1], "</KeyMapping>");
            i += 2;
        }
        // Comparing vectors checks the order too, so a missing, repeated or misplaced menu fails.
        EXPECT_EQ(seen, menus);
        // The closing tag must be the last line. Eight menus without mappings take five lines
        // each, which brings i to 41 and requires 42 lines; each mapping adds four to both.
        ASSERT_EQ(i + 1, lines.size());
        EXPECT_EQ(lines[i], "</ConversationKeyMap>");
    }
}

}  // namespace
}  // namespace tessary
