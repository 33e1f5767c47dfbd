// The after message writer: actions with their orders and the return-receipt keys that follow
// them, the goto and help actions never voiced, and the derived lists by server.

#include <gtest/gtest.h>

#include "keymap/writers.h"
#include "keymap/writers_fixture.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using writers_testing::Row;
using writers_testing::WriterBench;

// The script that the tests below seed with existing keys and read single lines back from.
constexpr const char* kMessage = "message.cde";

// A single row and the lines it must produce at the start of the output.
struct ActionCase {
    const char* name;
    Row row;
    std::vector<std::string> lines;  // every key written for the row, in order
};

class AfterMessageAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(AfterMessageAction, WritesItsKeysInOrder) {
    const ActionCase& c = GetParam();
    WriterBench b;
    b.fill(kAfterMessageTab, {c.row});
    b.write(writeAfterMessageKeyInfo);
    std::vector<std::string> lines = b.writtenLines();
    // Cuts the output to the expected length. If the writer produced fewer lines, resize pads with
    // empty strings and the comparison still fails.
    lines.resize(c.lines.size());  // the derived lists follow
    EXPECT_EQ(lines, c.lines);
}

// The spacing is part of the expectation: values taken from the row follow "= ", while the fixed
// ones, such as the 99999 of the goto actions, follow "=" directly. For GotoEnable the order 3 is
// therefore dropped and "=99999" written. GotoJumpBack also unvoices MSGMENU_GOTO_PREVIOUS, and
// the lower-case token of NoIntros comes out in capitals. Each case name becomes part of a test
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AfterMessageAction,
    ::testing::Values(
        ActionCase{
            "Save", {"MSGMENU_SAVE", "3", "2"}, {"MSGMENU_SAVE= \"3\"", "ORDINAL_MSGMENU_SAVE= 2"}},
        // A reply on a return receipt resends the message.
        ActionCase{"Reply",
                   {"MSGMENU_REPLY", "4", "30"},
                   {"MSGMENU_REPLY= \"4\"", "ORDINAL_MSGMENU_REPLY= 30", "RECEIPT_RESEND= \"4\"",
                    "ORDINAL_RECEIPT_RESEND= 30"}},
        ActionCase{"Fax",
                   {"MSGMENU_FAX", "", "99999"},
                   {"MSGMENU_FAX= \"\"", "ORDINAL_MSGMENU_FAX= 99999",
                    "RECEIPT_PLAY_ORIGINAL_MSG= \"\"", "ORDINAL_RECEIPT_PLAY_ORIGINAL_MSG= 99999"}},
        // The help action has no row: writing the operator switches it off and unvoices it.
        ActionCase{"Operator",
                   {"MSGMENU_OPERATOR", "0", "40"},
                   {"MSGMENU_OPERATOR= \"0\"", "ORDINAL_MSGMENU_OPERATOR= 40", "MSGMENU_HELP=\"\"",
                    "ORDINAL_MSGMENU_HELP=99999"}},
        // The goto actions are never spoken, whatever their order cell holds.
        ActionCase{"GotoEnable",
                   {"MSGMENU_GOTO_ENABLE", "8", "3"},
                   {"MSGMENU_GOTO_ENABLE= \"8\"", "ORDINAL_MSGMENU_GOTO_ENABLE=99999"}},
        ActionCase{"GotoJumpBack",
                   {"MSGMENU_GOTO_JUMPBACK", "*7", "3"},
                   {"MSGMENU_GOTO_JUMPBACK= \"*7\"", "ORDINAL_MSGMENU_GOTO_JUMPBACK=99999",
                    "ORDINAL_MSGMENU_GOTO_PREVIOUS=99999"}},
        ActionCase{"GotoJumpForward",
                   {"MSGMENU_GOTO_JUMPFORWARD", "*9", "3"},
                   {"MSGMENU_GOTO_JUMPFORWARD= \"*9\"", "ORDINAL_MSGMENU_GOTO_JUMPFORWARD=99999"}},
        ActionCase{
            "NoIntros",
            {"msgmenu_forward_msg_no_intros", "66", "55"},
            {"MSGMENU_FORWARD_MSG_NO_INTROS= \"66\"", "ORDINAL_MSGMENU_FORWARD_MSG_NO_INTROS= 55"}},
        // Not an action of the menu: only the derived lists are written.
        ActionCase{"Unknown", {"MSGMENU_TIMEOUT", "5", "10"}, {"MSGMENU_INACTIVE_KEYS= \"\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AfterMessageWriter, WithoutOperatorRowTheHelpKeysStayAsTheyAre) {
    WriterBench b;
    // Seeded with values the writer would not produce itself, "9" and 70, so an overwritten help
    // key shows up as a changed line.
    b.server.writeScript(kMessage, test::macrosScript({{"MSGMENU_HELP", " \"9\""},
                                                       {"ORDINAL_MSGMENU_HELP", " 70"}}));
    // A save row alone: without MSGMENU_OPERATOR nothing triggers the switching off of help.
    b.fill(kAfterMessageTab, {{"MSGMENU_SAVE", "3"}});
    b.write(writeAfterMessageKeyInfo);
    EXPECT_EQ(b.line(kMessage, "MSGMENU_HELP"), "MSGMENU_HELP= \"9\"");
    EXPECT_EQ(b.line(kMessage, "ORDINAL_MSGMENU_HELP"), "ORDINAL_MSGMENU_HELP= 70");
}

// Keys 1 to 9, "#" and "11".
std::vector<Row> legacyRows() {
    std::vector<Row> rows;
    // Listed in key order, as the index decides the key: MSGMENU_REPLAY gets 1 and
    // MSGMENU_PROPERTIES gets 9. The loop bound below has to match the number of tokens.
    const char* tokens[] = {"MSGMENU_REPLAY",   "MSGMENU_SAVE",    "MSGMENU_DELETE",
                            "MSGMENU_REPLY",    "MSGMENU_FORWARD", "MSGMENU_MARK_NEW",
                            "MSGMENU_PREVIOUS", "MSGMENU_FAX",     "MSGMENU_PROPERTIES"};
    for (int i = 0; i < 9; ++i) {
        rows.push_back({tokens[i], std::to_string(i + 1)});
    }
    rows.push_back({"MSGMENU_NEXT", "#"});
    // Starts with the digit that MSGMENU_REPLAY uses alone. This overlap is what puts "1" in the
    // double keys and "11" in the extended ones. The keys 0 and * stay unused, which gives the
    // inactive list "0*".
    rows.push_back({"MSGMENU_LIVE_REPLY", "11"});
    return rows;
}

TEST(AfterMessageWriter, LegacyDerivedListsLeaveTheReceiptTerminateKeys) {
    // The last number selects the behaviour under test: 19 here gives filled lists, 20 in the next
    // test gives empty ones.
    WriterBench b(4, 2, 0, 19);
    // An existing value that must survive the write, as this server gets five derived lists and
    // not the sixth.
    b.server.writeScript(kMessage,
                         test::macrosScript({{"RECEIPT_TERMINATE_PLAYBACK_KEYS", " \"12\""}}));
    b.fill(kAfterMessageTab, legacyRows());
    b.write(writeAfterMessageKeyInfo);
    std::vector<std::string> lines = b.writtenLines();
    // Keeps the last five lines, since the derived lists come after the lines of the eleven
    // actions. At least five lines must have been written for the iterator to be valid.
    lines.erase(lines.begin(), lines.end() - 5);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "MSGMENU_INACTIVE_KEYS= \"0*\"",
                         "RECEIPT_INACTIVE_KEYS= \"0*\"",
                         // Unlike the main menu's, without the inactive keys.
                         "MSGMENU_SHORTCUT_IGNORE_KEYS= \"ABCD\"",
                         "MSGMENU_DOUBLE_KEYS= \"1\"",
                         "MSGMENU_EXTENDED_DOUBLE_KEYS= \"11\"",
                     }));
    // Read from the script itself, because the written lines only show that the key is missing
    // from the tail, not that its old value is still there.
    EXPECT_EQ(b.line(kMessage, "RECEIPT_TERMINATE_PLAYBACK_KEYS"),
              "RECEIPT_TERMINATE_PLAYBACK_KEYS= \"12\"");
}

TEST(AfterMessageWriter, NewerServerGetsAllSixListsEmpty) {
    WriterBench b(4, 2, 0, 20);
    // The same rows that gave "0*", "1" and "11" above, so the empty lists below do not come from
    // a lack of keys.
    b.fill(kAfterMessageTab, legacyRows());
    b.write(writeAfterMessageKeyInfo, true);
    std::vector<std::string> lines = b.writtenLines();
    // Six lines this time, because RECEIPT_TERMINATE_PLAYBACK_KEYS is written as well, between the
    // inactive and the ignore keys.
    lines.erase(lines.begin(), lines.end() - 6);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "MSGMENU_INACTIVE_KEYS= \"\"",
                         "RECEIPT_INACTIVE_KEYS= \"\"",
                         "RECEIPT_TERMINATE_PLAYBACK_KEYS= \"\"",
                         "MSGMENU_SHORTCUT_IGNORE_KEYS= \"\"",
                         "MSGMENU_DOUBLE_KEYS= \"\"",
                         "MSGMENU_EXTENDED_DOUBLE_KEYS= \"\"",
                     }));
    // The first row opens the recorded calls, with its token, its quoted key and the menu's title.
    EXPECT_EQ(b.recorded.calls.front(), "Construct MSGMENU_REPLAY| \"1\"|After Message Menu|first");
    EXPECT_EQ(b.recorded.calls.back(), "Finish");
    // Eleven rows and the closing Finish make twelve, so a skipped row or an extra call changes
    // the count.
    EXPECT_EQ(b.recorded.calls.size(), 12u);
}

}  // namespace
}  // namespace tessary
