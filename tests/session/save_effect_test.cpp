// Whether a save changes what the server reads: checksum lines stand for each other, everything
// else counts byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "session/review_diff.h"
#include "session/save_effect.h"

namespace tessary {
namespace {

TEST(SaveEffect, ChecksumValuesAreLeftOutAndEverythingElseCounts) {
    const std::string disk = "#CRC 12345\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n";
    struct Case {
        const char* name;
        std::string written;
        bool same;
    };
    const Case cases[] = {
        {"the same bytes", disk, true},
        {"another checksum value", "#CRC 987\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n", true},
        {"checksum in another case and indented", "  #crc 0\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n",
         true},
        {"another key", "#CRC 987\r\n[MACROS]\r\nMENU_NEW= \"9\"\r\n", false},
        {"a line more", disk + "MENU_SEND= \"2\"\r\n", false},
        {"a line less", "#CRC 12345\r\n[MACROS]\r\n", false},
        {"line feeds for CR LF", "#CRC 12345\n[MACROS]\nMENU_NEW= \"1\"\n", false},
        {"no end after the last line", "#CRC 1\r\n[MACROS]\r\nMENU_NEW= \"1\"", false},
        {"the checksum line taken out", "[MACROS]\r\nMENU_NEW= \"1\"\r\n", false},
        {"a key line for the checksum line", "MENU_X=1\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n", false},
        {"nothing for a script", "", false},
    };
    // The same behind a long stretch of lines both have, which is passed over as a whole.
    std::string lines;
    for (int i = 0; i < 60; ++i) {
        lines += "Step" + std::to_string(i) + "=Prompt_" + std::to_string(i) + ".wav\r\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameScriptContent(disk, c.written), c.same);
        EXPECT_EQ(sameScriptContent(lines + disk, lines + c.written), c.same);
        EXPECT_EQ(sameScriptContent(lines + disk + lines, lines + c.written + lines),
                  c.same && c.written.ends_with('\n'));
    }
    EXPECT_TRUE(sameScriptContent("", ""));
    // A CR that ends a line on one side only, right where the common bytes end.
    EXPECT_FALSE(sameScriptContent(lines + "A=1\r\nB=2\r\n", lines + "A=1\rB=2\r\n"));
    EXPECT_FALSE(sameScriptContent(lines + "#CRC 1\r\nB=2\r\n", lines + "#CRC 1\rB=2\r\n"));
    EXPECT_TRUE(sameScriptContent(lines + "#CRC 1\r\n" + lines, lines + "#CRC 22\r\n" + lines));
}

TEST(SaveEffect, ASaveChangesNothingOnlyWhenNoScriptChanges) {
    SaveReview review;
    review.outcome = SaveOutcome::Saved;
    EXPECT_TRUE(saveChangesNothing(review));
    ScriptReview same;
    same.path = "a.cdh";
    same.before = "#CRC 1\r\nA=1\r\n";
    same.changes = {{0, 6, "#CRC 2"}};
    review.scripts.push_back(same);
    EXPECT_TRUE(saveChangesNothing(review));
    ScriptReview made;  // a script the save makes
    made.path = "b.cde";
    made.changes = {{0, 0, "#CRC 2\r\nB=1\r\n"}};
    review.scripts.push_back(made);
    EXPECT_FALSE(saveChangesNothing(review));
}

}  // namespace
}  // namespace tessary
