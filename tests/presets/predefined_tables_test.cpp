// The predefined tables host by host: which rows a grid ends with, under which names, in which
// order, and that a table touches nothing but its own grids.

#include "presets/predefined_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "host/script_set.h"
#include "keymap/grid_operations.h"
#include "platform/failure.h"
#include "session/startup.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::HostSpec;
using test::rowsOf;
using test::ServerInstallation;
using test::TestForm;

// One data row as the tests compare it, every field as text. The defaulted equality is exact, so
// an empty order and "99999" count as different, and so does a changed space in a name.
struct Row {
    std::string token, name, keys, order;
    bool operator==(const Row&) const = default;
};

// gtest finds this by argument-dependent lookup and uses it to print rows when a comparison fails.
// The tests never call it by name, hence maybe_unused.
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.token << ", \"" << r.name << "\", \"" << r.keys << "\", " << r.order
               << "}";
}

// Keeps the rows in the grid's own sequence without sorting, so comparing the result with an
// expected list checks position as well as content.
std::vector<Row> rowsWithNames(const KeyMapGrid& grid) {
    std::vector<Row> rows;
    for (const KeyMapRow& row : grid.dataRows()) {
        rows.push_back({row.ActionToken, row.Action, row.KeyAssignment, row.Order});
    }
    return rows;
}

// Takes the first list by value and extends that copy. The second list stays as it was, which
// matters because kDisabledMainMenuRows is appended to several tables.
std::vector<Row> operator+(std::vector<Row> a, const std::vector<Row>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Version {
    int a, b, c, d;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Version& v) {
    return out << v.a << "." << v.b << "." << v.c << "." << v.d;
}

// A host of that version whose grids already hold the sample conversation, so that a table has
// something to replace (playback actions the tables lack among them).
struct Bench {
    explicit Bench(Version v)
        : server(ServerInstallation::withSampleScripts(HostSpec::orlune(v.a, v.b, v.c, v.d))),
          form(*server) {
        // The version and the script set go in before LoadKeyMapInfo, so the load works on the
        // host under test and on the scripts of its installation.
        form.setVersion(v.a, v.b, v.c, v.d);
        const ConversationScriptNames& names = conversationScriptNames(1);
        form.editor.setScriptSet({server->scriptPath(names.menu), server->scriptPath(names.message),
                                  server->scriptPath(names.setup)});
        LoadKeyMapInfo(form.ctx);
        // The stray row goes into every grid, not just the one a test is about. A table that only
        // added or updated rows would leave it behind, and the exact row comparisons would then
        // fail.
        for (int g = 0; g < kGridCount; ++g) {
            // A row no table has: it must be gone afterwards.
            AddKeyToGrid(form.ctx, g, "7", "", "stray", "STRAY_ACTION");
        }
        // Wipes what the setup itself may have left, so a later look at the pending flag or the
        // dialog texts tells only what happened after the bench was built.
        form.editor.setPendingChanges(false);
        form.dialogs.clear();
    }
    // Hands out the live grid by reference: a test reads what the table left there, and can
    // install a change hook on it before the table runs.
    KeyMapGrid& grid(int i) { return form.editor.grid(i); }

    // Must stay declared before form. Members are built in declaration order and form is
    // constructed from *server; on destruction form goes first, while the installation still
    // exists.
    std::unique_ptr<ServerInstallation> server;
    TestForm form;
};

// "V4_2_0_37", for the names of the cases.
std::string hostName(const Version& v) {
    // gtest allows only letters, digits and underscores in case names, so underscores replace the
    // dots. Names must also be unique within a suite, so a host can be listed only once per
    // instantiation.
    return "V" + std::to_string(v.a) + "_" + std::to_string(v.b) + "_" + std::to_string(v.c) + "_" +
           std::to_string(v.d);
}

constexpr Version kHosts[] = {{4, 2, 0, 36}, {4, 2, 0, 37}, {4, 2, 0, 38}, {5, 0, 0, 10}};

// Every main menu table ends with the eight actions that are off, on every host.
const std::vector<Row> kDisabledMainMenuRows = {
    // clang-format off
    {"MENU_DISABLE_TOUCH_OR_SAY", "Disable 'press or say'", "", "99999"},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", "System transfer", "", "99999"},
    {"MENU_GREETINGS_ADMINISTRATOR", "Greetings administrator", "", "99999"},
    {"MENU_BROADCAST_MESSAGE_ADMIN", "Broadcast message administration", "", "99999"},
    {"MENU_FOLLOW_ME_HERE", "Follow-Me Here", "", "99999"},
    {"MENU_FOLLOW_ME_HOME", "Follow-Me Home", "", "99999"},
    {"MENU_FOLLOW_ME_MOBILE", "Follow-Me Mobile", "", "99999"},
    {"MENU_FOLLOW_ME_CANCEL", "Cancel Follow-Me", "", "99999"},
    // clang-format on
};

// One main menu table with the rows it must leave. The rows are written out by hand, so the
// expectation doesn't depend on the code under test.
struct MainMenuCase {
    const char* name;
    void (*table)(KeymapContext&);
    std::vector<Row> rows;
};

// Must stay below kDisabledMainMenuRows: both are initialized at run time in order of definition,
// and the additions here read that list. Each table gives 8 rows of its own and the 8 disabled
// ones, 16 in all. A row can have a key and still be unvoiced: in AlternateX Help has "0" but
// order 99999, so it comes after Repeat with 70.
const MainMenuCase kMainMenuCases[] = {
    {"Standard", ResetMainMenuKeyMapInfo_Standard,
     std::vector<Row>{
         // clang-format off
         {"MENU_NEW", "Hear new messages", "1", "10"},
         {"MENU_SEND", "Send a message", "2", "20"},
         {"MENU_SAVED", "Review old messages", "3", "30"},
         {"MENU_SETUP", "Change setup options", "4", "40"},
         {"MENU_MSG_LOCATOR", "Access message locator", "5", "50"},
         {"MENU_HELP", "Help", "0", "60"},
         {"MENU_EXIT", "Exit", "*", "70"},
         {"MENU_REPEAT", "Repeat menu", "#", "99999"},
         // clang-format on
     } + kDisabledMainMenuRows},
    {"AlternateS", ResetMainMenuKeyMapInfo_AlternateS,
     std::vector<Row>{
         // clang-format off
         {"MENU_NEW", "Hear new messages", "5", "10"},
         {"MENU_SEND", "Send a message", "6", "20"},
         {"MENU_SAVED", "Review old messages", "3", "30"},
         {"MENU_SETUP", "Change setup options", "4", "40"},
         {"MENU_MSG_LOCATOR", "Access message locator", "8", "50"},
         {"MENU_HELP", "Help", "0", "60"},
         {"MENU_EXIT", "Exit", "9", "70"},
         {"MENU_REPEAT", "Repeat menu", "#", "80"},
         // clang-format on
     } + kDisabledMainMenuRows},
    {"AlternateX", ResetMainMenuKeyMapInfo_AlternateX,
     std::vector<Row>{
         // clang-format off
         {"MENU_SEND", "Send a message", "1", "10"},
         {"MENU_NEW", "Hear new messages", "2", "20"},
         {"MENU_SAVED", "Review old messages", "3", "30"},
         {"MENU_SETUP", "Change setup options", "5", "40"},
         {"MENU_MSG_LOCATOR", "Access message locator", "8", "50"},
         {"MENU_EXIT", "Exit", "*", "60"},
         {"MENU_REPEAT", "Repeat menu", "#", "70"},
         {"MENU_HELP", "Help", "0", "99999"},
         // clang-format on
     } + kDisabledMainMenuRows},
};

class MainMenuTables : public ::testing::TestWithParam<MainMenuCase> {};

TEST_P(MainMenuTables, SameRowsOnEveryHostVoicedFirstAndNumberedByTablePlace) {
    const MainMenuCase& c = GetParam();
    for (const Version& v : kHosts) {
        // The hosts are a loop inside one case, so without this trace a failure would not tell
        // which host it belongs to.
        SCOPED_TRACE(::testing::PrintToString(v));
        // A new bench for each host, so that no table runs on a grid an earlier pass has already
        // filled.
        Bench bench(v);
        c.table(bench.form.ctx);
        EXPECT_EQ(rowsWithNames(bench.grid(kMainMenuTab)), c.rows);
        // Besides the rows, the table must leave the selection on the first data row, drawing
        // switched on again and no message shown.
        EXPECT_EQ(bench.grid(kMainMenuTab).currentRow(), 1);
        EXPECT_TRUE(bench.grid(kMainMenuTab).redraw());
        EXPECT_TRUE(bench.form.texts().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, MainMenuTables, ::testing::ValuesIn(kMainMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The goto actions' names: from 4.2.0.37 on without "(saved messages only)".
struct GotoNames {
    const char* enable;
    const char* back;
    const char* forward;
};

// The caller says which set it expects; no version is compared here, so the test cases themselves
// state where the change happens.
GotoNames gotoNames(bool newer) {
    if (newer) {
        return {"Goto message feature", "Goto previous message", "Goto the next message"};
    }
    // The forward action differs by more than the suffix: the older name reads "Goto to the next
    // message", the newer one "Goto the next message".
    return {"Goto message feature (saved messages only)",
            "Goto previous message (saved messages only)",
            "Goto to the next message (saved messages only)"};
}

// What a host gets of the version-dependent playback rows.
struct PlaybackCase {
    // The flags and the row count are written out beside the host rather than worked out from it,
    // so a wrong version limit in the tables can't be repeated in the expectation.
    Version host;
    bool newGotoNames;  // the names without "(saved messages only)"
    bool speedReset;
    bool stackActions;
    int rows;
};

// Builds the list for one grid, with p as the token prefix, such as "BODY_". There are 21 fixed
// rows, 3 goto rows and 2 closing rows, 26 in all; the speed reset adds 1 and the stack actions
// add 3, which makes 30 on 5.0.0.10.
std::vector<Row> expectedPlayback(const PlaybackCase& c, const std::string& p) {
    std::vector<Row> rows = {
        // clang-format off
        {p + "ONEKEY_VOLUME", "Change volume", "5", ""},
        {p + "RESET_VOLUME", "Reset volume", "", ""},
        {p + "DECREASE_VOLUME", "Quieter playback", "", ""},
        {p + "INCREASE_VOLUME", "Louder playback", "", ""},
        {p + "SLOWDOWN", "Slow playback", "4", ""},
        {p + "SPEEDUP", "Fast playback", "6", ""},
        {p + "REWIND", "Rewind message", "7", ""},
        {p + "PAUSE", "Pause/Resume", "8", ""},
        {p + "FORWARD", "Fast-forward", "9", ""},
        {p + "SKIP_MARK_NEW", "Skip message, mark new", "", ""},
        {p + "SKIP_MARK_SAVED", "Skip message, mark saved", "2", ""},
        {p + "DELETE", "Delete", "3", ""},
        {p + "REPLY", "Reply", "", ""},
        {p + "FORWARD_MSG", "Forward message", "", ""},
        {p + "SKIP_TO_START_OF_HEADER", "Jump to the start of the message header", "1", ""},
        {p + "SKIP_TO_START_OF_FOOTER", "Jump to the start of the message footer (time stamp)", "", ""},
        {p + "SKIP_TO_START_OF_MESSAGE", "Restart message", "", ""},
        {p + "SKIP_TO_AFTER_MSG_MENU", "Jump directly to the after message menu", "#", ""},
        {p + "PROPERTIES", "Play message properties", "", ""},
        {p + "RETURN_CALL", "Call the sender (Live Reply)", "", ""},
        {p + "REPLY_ALL", "Reply to all", "", ""},
        // clang-format on
    };
    const GotoNames names = gotoNames(c.newGotoNames);
    rows.push_back({p + "GOTO_ENABLE", names.enable, "12", ""});
    rows.push_back({p + "GOTO_JUMPBACK", names.back, "14", ""});
    rows.push_back({p + "GOTO_JUMPFORWARD", names.forward, "16", ""});
    // The place of this block matters: the speed reset belongs between the goto rows and the exit
    // row, not at the end.
    if (c.speedReset) {
        rows.push_back({p + "SPEED_NORMAL", "Reset speed to default", "", ""});
    }
    rows.push_back({p + "EXIT", "Exit message playback", "*", ""});
    rows.push_back({p + "OPERATOR", "Goto operator call handler", "", ""});
    // These three come last and are the only playback rows with an order; the others leave it
    // empty.
    if (c.stackActions) {
        rows.push_back({p + "GOTO_FIRST", "Jump to start of message stack", "", "99999"});
        rows.push_back({p + "GOTO_LAST", "Jump to end of message stack", "", "99999"});
        rows.push_back({p + "TOGGLE_URGENCY", "Toggle urgency flag", "", "99999"});
    }
    return rows;
}

class PlaybackTable : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(PlaybackTable, SameRowsUnderEachPrefixInTableOrder) {
    const PlaybackCase& c = GetParam();
    Bench bench(c.host);
    // A single call has to fill all three playback grids; the loop below only reads them.
    ResetVCRKeyMapInfo(bench.form.ctx);
    const std::pair<int, const char*> grids[] = {
        {kHeaderTab, "HEADER_"}, {kBodyTab, "BODY_"}, {kFooterTab, "FOOTER_"}};
    for (const auto& [g, prefix] : grids) {
        SCOPED_TRACE(prefix);
        // The count is checked against the number in the case, independently of expectedPlayback,
        // so a row missing from both the table and the expected list would still show.
        EXPECT_EQ(bench.grid(g).dataRowCount(), c.rows);
        EXPECT_EQ(rowsWithNames(bench.grid(g)), expectedPlayback(c, prefix));
        EXPECT_EQ(bench.grid(g).currentRow(), 1);
        EXPECT_TRUE(bench.grid(g).redraw());
    }
    EXPECT_TRUE(bench.form.texts().empty());
}

// The speed reset comes at 5.0.0.10, the stack actions one build after the new goto names.
INSTANTIATE_TEST_SUITE_P(Hosts, PlaybackTable,
                         ::testing::Values(PlaybackCase{{4, 2, 0, 36}, false, false, false, 26},
                                           PlaybackCase{{4, 2, 0, 37}, true, false, false, 26},
                                           PlaybackCase{{4, 2, 0, 38}, true, false, true, 29},
                                           PlaybackCase{{5, 0, 0, 10}, true, true, true, 30},
                                           PlaybackCase{{5, 0, 0, 9}, true, false, true, 29}),
                         [](const auto& info) { return hostName(info.param.host); });

struct AfterMessageCase {
    Version host;
    bool newGotoNames;
    // One flag covers four rows here, the three stack actions and the quick message: 17 rows
    // without them, 21 with them.
    bool stackActions;  // with the quick message
    int rows;
};

// The twelve voiced rows are numbered 10 to 120 in steps of ten; the rest have 99999 and keep the
// table's sequence. Having a key doesn't make a row voiced: "Reply to all" has 42 and is still
// among the unvoiced.
std::vector<Row> expectedAfterMessage(const AfterMessageCase& c) {
    const GotoNames names = gotoNames(c.newGotoNames);
    std::vector<Row> rows = {
        // clang-format off
        {"MSGMENU_REPLAY", "Replay message", "1", "10"},
        {"MSGMENU_SAVE", "Save/Restore as saved", "2", "20"},
        {"MSGMENU_DELETE", "Delete", "3", "30"},
        {"MSGMENU_REPLY", "Reply", "4", "40"},
        {"MSGMENU_FORWARD", "Forward", "5", "50"},
        {"MSGMENU_MARK_NEW", "Save as new/Restore as new", "6", "60"},
        {"MSGMENU_PREVIOUS", "Rewind message", "7", "70"},
        {"MSGMENU_FAX", "Deliver e-mail/fax to fax", "8", "80"},
        {"MSGMENU_PROPERTIES", "Play message properties", "9", "90"},
        {"MSGMENU_LIVE_REPLY", "Call the sender (Live Reply)", "44", "100"},
        {"MSGMENU_GOTO_ENABLE", names.enable, "12", "110"},
        {"MSGMENU_EXIT", "Exit, leave message as is", "*", "120"},
        {"MSGMENU_OPERATOR", "Call the operator", "", "99999"},
        {"MSGMENU_REPLY_ALL", "Reply to all", "42", "99999"},
        {"MSGMENU_GOTO_JUMPBACK", names.back, "14", "99999"},
        {"MSGMENU_GOTO_JUMPFORWARD", names.forward, "16", "99999"},
        {"MSGMENU_NEXT", "Save as is", "#", "99999"},
        // clang-format on
    };
    // Added at the end because these rows are unvoiced as well and follow "Save as is" in the
    // table.
    if (c.stackActions) {
        rows.push_back({"MSGMENU_GOTO_FIRST", "Jump to start of message stack", "", "99999"});
        rows.push_back({"MSGMENU_GOTO_LAST", "Jump to end of message stack", "", "99999"});
        rows.push_back({"MSGMENU_TOGGLE_URGENCY", "Toggle urgency flag", "", "99999"});
        rows.push_back({"MSGMENU_INSTANT_MESSAGE", "Send quick message", "", "99999"});
    }
    return rows;
}

class AfterMessageTable : public ::testing::TestWithParam<AfterMessageCase> {};

TEST_P(AfterMessageTable, VoicedRowsRenumberedThenTheUnvoicedInTableOrder) {
    const AfterMessageCase& c = GetParam();
    Bench bench(c.host);
    ResetAfterMessageKeyMapInfo(bench.form.ctx);
    EXPECT_EQ(bench.grid(kAfterMessageTab).dataRowCount(), c.rows);
    EXPECT_EQ(rowsWithNames(bench.grid(kAfterMessageTab)), expectedAfterMessage(c));
    EXPECT_EQ(bench.grid(kAfterMessageTab).currentRow(), 1);
    EXPECT_TRUE(bench.grid(kAfterMessageTab).redraw());
    EXPECT_TRUE(bench.form.texts().empty());
}

// Unlike the playback table, the stack actions (and the quick message) already come at 4.2.0.37.
INSTANTIATE_TEST_SUITE_P(Hosts, AfterMessageTable,
                         ::testing::Values(AfterMessageCase{{4, 2, 0, 36}, false, false, 17},
                                           AfterMessageCase{{4, 2, 0, 37}, true, true, 21},
                                           AfterMessageCase{{4, 2, 0, 38}, true, true, 21},
                                           AfterMessageCase{{5, 0, 0, 10}, true, true, 21}),
                         [](const auto& info) { return hostName(info.param.host); });

TEST(PredefinedTables, StandardPlaybackAndAfterMessageDropActionsTheStandardConversationLacks) {
    // A recent host whose loaders show every action, and a sample conversation that has keys for
    // them all.
    Bench bench({7, 0, 0, 1});
    // Makes sure that such an action is really there before the reset. Otherwise the searches
    // below could find nothing simply because nothing had been loaded.
    ASSERT_GE(bench.grid(kBodyTab).findRow("BODY_TRANSCRIBE_MESSAGE", false), 1);
    ResetVCRKeyMapInfo(bench.form.ctx);
    ResetAfterMessageKeyMapInfo(bench.form.ctx);
    // Names without their prefix; each is looked up in all three playback grids, where -1 means
    // that no row has the token.
    const char* const droppedPlayback[] = {"SKIP_MARK_ASIS", "FF_TO_START", "FF_TO_END",
                                           "TRANSCRIBE_MESSAGE", "FORWARD_MSG_NO_INTROS"};
    const std::pair<int, const char*> grids[] = {
        {kHeaderTab, "HEADER_"}, {kBodyTab, "BODY_"}, {kFooterTab, "FOOTER_"}};
    for (const auto& [g, prefix] : grids) {
        for (const char* name : droppedPlayback) {
            EXPECT_EQ(bench.grid(g).findRow(std::string(prefix) + name, true), -1)
                << prefix << name;
        }
    }
    for (const char* token : {"MSGMENU_TRANSCRIBE", "MSGMENU_FORWARD_MSG_NO_INTROS"}) {
        EXPECT_EQ(bench.grid(kAfterMessageTab).findRow(token, true), -1) << token;
    }
}

struct TableReach {
    const char* name;
    void (*table)(KeymapContext&);
    // The grids the table must change. Every grid not listed must stay exactly as it was.
    std::vector<int> grids;
};

class TableScope : public ::testing::TestWithParam<TableReach> {};

TEST_P(TableScope, OnlyItsOwnGridsChange) {
    const TableReach& c = GetParam();
    Bench bench({7, 0, 0, 1});
    // Both options are switched off beforehand, so a table that ticked one of them would be caught
    // by the checks at the end.
    for (SetupOption option : {SetupOption::MainTransfer, SetupOption::MainMessageSettings}) {
        bench.form.editor.setSetupTicked(option, false);
    }
    // Cleared once more after the options were set, so the flag can only be up at the end if the
    // table raised it.
    bench.form.editor.setPendingChanges(false);
    // Snapshots taken in grid order, so the position in this list is the grid's index.
    std::vector<std::vector<test::RowView>> before;
    for (int g = 0; g < kGridCount; ++g) {
        before.push_back(rowsOf(bench.grid(g)));
    }
    c.table(bench.form.ctx);
    for (int g = 0; g < kGridCount; ++g) {
        const bool own = std::find(c.grids.begin(), c.grids.end(), g) != c.grids.end();
        // Checks both directions: a foreign grid must be unchanged, and an own grid must differ.
        // The latter holds for any working table, since at least the stray row from Bench has to
        // disappear.
        EXPECT_EQ(rowsOf(bench.grid(g)) != before[static_cast<std::size_t>(g)], own) << g;
    }
    // Filling a grid from a table must not by itself count as a pending change.
    EXPECT_FALSE(bench.form.editor.pendingChanges());
    EXPECT_FALSE(bench.form.editor.setupTicked(SetupOption::MainTransfer));
    EXPECT_FALSE(bench.form.editor.setupTicked(SetupOption::MainMessageSettings));
    EXPECT_FALSE(bench.form.editor.setupEnabled(SetupOption::MessageFax));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableScope,
    ::testing::Values(TableReach{"Standard", ResetMainMenuKeyMapInfo_Standard, {kMainMenuTab}},
                      TableReach{"AlternateS", ResetMainMenuKeyMapInfo_AlternateS, {kMainMenuTab}},
                      TableReach{"AlternateX", ResetMainMenuKeyMapInfo_AlternateX, {kMainMenuTab}},
                      TableReach{
                          "Playback", ResetVCRKeyMapInfo, {kHeaderTab, kBodyTab, kFooterTab}},
                      TableReach{"AfterMessage", ResetAfterMessageKeyMapInfo, {kAfterMessageTab}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PredefinedTables, AFailureIsReportedUnderTheTablesNameAndTheGridIsDrawnAgain) {
    Bench bench({7, 0, 0, 1});
    int announcements = 0;
    // The window's mirror fails the first time the refilled grid is shown.
    bench.grid(kMainMenuTab).setChangeHook([&](KeyMapGrid::Change) {
        // The counter is raised on every call but only the first one throws, so announcements made
        // after the failure, while the table recovers, go through.
        if (announcements++ == 0) {
            throw Failure(5, "Invalid procedure call or argument");
        }
    });
    // Has to return normally: the table catches the Failure itself and turns it into a message. An
    // exception escaping from here would fail the test.
    ResetMainMenuKeyMapInfo_AlternateX(bench.form.ctx);
    // Compares the whole list, so a second message would fail too. The text must name the table
    // that was called, not a helper it shares with the others.
    ASSERT_EQ(bench.form.texts(),
              std::vector<std::string>{"Error 5 (Invalid procedure call or argument) in procedure "
                                       "ResetMainMenuKeyMapInfo_AlternateX of Form frmMain"});
    EXPECT_TRUE(bench.grid(kMainMenuTab).redraw());
    // All 16 rows, 8 of the table's own and 8 disabled, are there despite the failure, with
    // AlternateX's first action on top.
    EXPECT_EQ(bench.grid(kMainMenuTab).dataRowCount(), 16);
    EXPECT_EQ(bench.grid(kMainMenuTab).text(1, Column::ActionToken), "MENU_SEND");
}

}  // namespace
}  // namespace tessary
