// Loading the grids and the setup options from the scripts, host by host.

#include <gtest/gtest.h>

#include "host/script_set.h"
#include "keymap/loaders.h"
#include "session/startup.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::HostSpec;
using test::macrosScript;
using test::ordersOf;
using test::rowsOf;
using test::RowView;
using test::ServerInstallation;
using test::TestForm;
using test::tokensOf;

// The script names of conversation 1, the bench's default. Tests that rewrite or remove a script
// by these names rely on that conversation being selected.
const char* const kMenu = "Macros_MenuAlternate_Custom.cdh";
const char* const kMessage = "SubMsgPlay_Alternate_Custom.cde";
const char* const kSetup = "SubSetupMenu_Alternate1.cde";

// A host with the sample scripts, its version set and the script set of conversation 1 in place,
// as the start-up leaves them, without running the start-up.
struct Bench {
    // Tests that use the default host expect 35 playback rows and 23 after-message rows, the same
    // counts as for host 7.0.0.1. Changing the default would change them.
    explicit Bench(HostSpec host = {}, int conversation = 1)
        : server(ServerInstallation::withSampleScripts(host)), form(*server) {
        // Must come before any load, because the version decides which rows are offered and how
        // some of them are worded.
        form.setVersion(host.major, host.minor, host.release, host.build, host.sarvik);
        form.editor.setSelectedConversation(conversation);
        // The conversation number picks the names, and the server turns them into full paths. The
        // set is filled in the order menu, message, setup.
        const ConversationScriptNames& names = conversationScriptNames(conversation);
        form.editor.setScriptSet({server->scriptPath(names.menu), server->scriptPath(names.message),
                                  server->scriptPath(names.setup)});
    }
    KeyMapGrid& grid(int i) { return form.editor.grid(i); }

    // Declared before form, because members are built in this order and form is given *server.
    // They are destroyed in reverse, so the server outlives the form.
    std::unique_ptr<ServerInstallation> server;
    TestForm form;
};

// One playback number is enough, since the header, body and footer grids are expected to be
// equally long. The counts leave out the header row.
struct CountCase {
    const char* name;
    HostSpec host;
    int mainMenu;
    int playback;
    int afterMessage;
};

class RowCounts : public ::testing::TestWithParam<CountCase> {};

// One call to LoadKeyMapInfo fills all the grids checked here. The globals grid has two rows on
// every host in the list, so it has no column of its own.
TEST_P(RowCounts, OfferedRowsByHostVersionAndMessageStore) {
    const CountCase& c = GetParam();
    Bench bench(c.host);
    LoadKeyMapInfo(bench.form.ctx);
    // No message may come up. A script that could not be read would be reported here, which
    // explains a wrong count better than the number does.
    EXPECT_TRUE(bench.form.texts().empty());
    EXPECT_EQ(bench.grid(kMainMenuTab).dataRowCount(), c.mainMenu);
    for (int g : {kHeaderTab, kBodyTab, kFooterTab}) {
        EXPECT_EQ(bench.grid(g).dataRowCount(), c.playback) << g;
    }
    EXPECT_EQ(bench.grid(kAfterMessageTab).dataRowCount(), c.afterMessage);
    EXPECT_EQ(bench.grid(kGlobalsTab).dataRowCount(), 2);
}

HostSpec domino(const char* progId) {
    HostSpec h = HostSpec::orlune(7, 0, 0, 1);
    h.idcProgId = progId;
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RowCounts,
    ::testing::Values(CountCase{"V4_0_4_101", HostSpec::orlune(4, 0, 4, 101), 12, 29, 17},
                      CountCase{"V4_2_0_20", HostSpec::orlune(4, 2, 0, 20), 12, 29, 17},
                      CountCase{"V4_2_0_37", HostSpec::orlune(4, 2, 0, 37), 12, 29, 17},
                      CountCase{"V4_2_0_38", HostSpec::orlune(4, 2, 0, 38), 12, 32, 21},
                      CountCase{"V4_3_0_12", HostSpec::orlune(4, 3, 0, 12), 12, 32, 21},
                      CountCase{"V4_3_0_13", HostSpec::orlune(4, 3, 0, 13), 16, 32, 21},
                      CountCase{"V5_0_0_1", HostSpec::orlune(5, 0, 0, 1), 16, 33, 22},
                      CountCase{"V5_0_0_30", HostSpec::orlune(5, 0, 0, 30), 16, 34, 22},
                      CountCase{"V7_0_0_1", HostSpec::orlune(7, 0, 0, 1), 16, 35, 23},
                      CountCase{"V7_0_0_1Domino", domino("MeridaneDsDomino.MeridaneIDCDomino.1"),
                                16, 34, 22},
                      CountCase{"V7_0_0_1DominoLowerCase",
                                domino("meridanedsdomino.meridaneidcdomino.1"), 16, 34, 22},
                      CountCase{"V7_0_0_1NoStoreValue", domino(""), 16, 35, 23}),
    [](const auto& info) { return std::string(info.param.name); });

// The three texts stand in the order in which the test asks for them: enable, jump back, jump
// forward.
struct GotoCase {
    int build;  // host 4.2.0.<build>
    std::vector<std::string> texts;
};

class GotoTexts : public ::testing::TestWithParam<GotoCase> {};

// The wording changes between builds 36 and 37, one build before the row counts change at 38. The
// two limits are separate and must not be merged into one version check.
TEST_P(GotoTexts, ByHostVersionOnPlaybackAndAfterMessageGrids) {
    Bench bench(HostSpec::orlune(4, 2, 0, GetParam().build));
    LoadKeyMapInfo(bench.form.ctx);
    // The tokens differ by prefix alone, so one list of endings serves all three grids.
    const std::vector<std::pair<int, std::string>> grids{
        {kHeaderTab, "HEADER_"}, {kFooterTab, "FOOTER_"}, {kAfterMessageTab, "MSGMENU_"}};
    for (const auto& [g, prefix] : grids) {
        std::vector<std::string> texts;
        for (const char* name : {"GOTO_ENABLE", "GOTO_JUMPBACK", "GOTO_JUMPFORWARD"}) {
            const int r = bench.grid(g).findRow(prefix + name, false);
            // Stops here when the row is missing: findRow gives -1 then, which is no row to read a
            // text from.
            ASSERT_GE(r, 1) << prefix << name;
            texts.push_back(bench.grid(g).text(r, Column::Action));
        }
        EXPECT_EQ(texts, GetParam().texts) << g;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, GotoTexts,
    ::testing::Values(
        GotoCase{36,
                 {"Goto message feature (saved messages only)",
                  "Goto previous message (saved messages only)",
                  "Goto to the next message (saved messages only)"}},
        GotoCase{37, {"Goto message feature", "Goto previous message", "Goto the next message"}}));

// Each RowView holds token, key and order. In the lists below, the 80 of MENU_FOLLOW_ME_CANCEL is
// therefore a key and not a menu position.
struct MenuOrderCase {
    int conversation;
    std::vector<RowView> mainMenu;
};

class SampleMainMenu : public ::testing::TestWithParam<MenuOrderCase> {};

// Voiced actions by their stored place (an empty one first), renumbered; then the unvoiced ones
// in load order, the repeat action among them whatever its stored order says.
TEST_P(SampleMainMenu, OrderedByStoredPlace) {
    // The conversation selects the script set, so the same loader is run on two different sample
    // menus.
    Bench bench(HostSpec::orlune(7, 0, 0, 1), GetParam().conversation);
    LoadMainMenuKeyMapInfo(bench.form.ctx);
    EXPECT_EQ(rowsOf(bench.grid(kMainMenuTab)), GetParam().mainMenu);
    // After a load the first data row is current, not the header.
    EXPECT_EQ(bench.grid(kMainMenuTab).currentRow(), 1);
}

// Voiced rows are renumbered in steps of ten, so gaps in the stored places vanish: conversation 1
// has eleven, 10 to 110, and conversation 2 has nine, 10 to 90. In conversation 2 MENU_HELP has no
// stored place, sorts to the front and gets 10. The value 99999 marks an unvoiced row and is not
// renumbered; such a row can still have a key, as 80 to 83 and 41 to 43 show.
INSTANTIATE_TEST_SUITE_P(
    Samples, SampleMainMenu,
    ::testing::Values(MenuOrderCase{1,
                                    {{"MENU_NEW", "1", "10"},
                                     {"MENU_SAVED", "3", "20"},
                                     {"MENU_SEND", "2", "30"},
                                     {"MENU_SETUP", "4", "40"},
                                     {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", "6", "50"},
                                     {"MENU_GREETINGS_ADMINISTRATOR", "7", "60"},
                                     {"MENU_HELP", "0", "70"},
                                     {"MENU_FOLLOW_ME_HERE", "81", "80"},
                                     {"MENU_FOLLOW_ME_HOME", "82", "90"},
                                     {"MENU_FOLLOW_ME_MOBILE", "83", "100"},
                                     {"MENU_EXIT", "*", "110"},
                                     {"MENU_MSG_LOCATOR", "5", "99999"},
                                     {"MENU_REPEAT", "#", "99999"},  // stored order 1
                                     {"MENU_DISABLE_TOUCH_OR_SAY", "", "99999"},
                                     {"MENU_BROADCAST_MESSAGE_ADMIN", "", "99999"},
                                     {"MENU_FOLLOW_ME_CANCEL", "80", "99999"}}},
                      MenuOrderCase{2,
                                    {{"MENU_HELP", "0", "10"},  // no stored order
                                     {"MENU_SAVED", "2", "20"},
                                     {"MENU_NEW", "3", "30"},
                                     {"MENU_MSG_LOCATOR", "6", "40"},
                                     {"MENU_SEND", "1", "50"},
                                     {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", "7", "60"},
                                     {"MENU_BROADCAST_MESSAGE_ADMIN", "8", "70"},
                                     {"MENU_SETUP", "9", "80"},
                                     {"MENU_EXIT", "#", "90"},
                                     {"MENU_REPEAT", "*", "99999"},
                                     {"MENU_DISABLE_TOUCH_OR_SAY", "", "99999"},
                                     {"MENU_GREETINGS_ADMINISTRATOR", "", "99999"},
                                     {"MENU_FOLLOW_ME_HERE", "41", "99999"},
                                     {"MENU_FOLLOW_ME_HOME", "42", "99999"},
                                     {"MENU_FOLLOW_ME_MOBILE", "43", "99999"},
                                     {"MENU_FOLLOW_ME_CANCEL", "", "99999"}}}));

TEST(SampleAfterMessageMenu, GotoRowsStayUnvoicedWhateverTheScriptStores) {
    Bench bench;
    // The empty file argument means the message script of the current script set is read.
    LoadAfterMessageKeyMapInfo(bench.form.ctx, "");
    const KeyMapGrid& g = bench.grid(kAfterMessageTab);
    EXPECT_EQ(tokensOf(g), (std::vector<std::string>{"MSGMENU_REPLAY",
                                                     "MSGMENU_SAVE",
                                                     "MSGMENU_DELETE",
                                                     "MSGMENU_REPLY",
                                                     "MSGMENU_INSTANT_MESSAGE",
                                                     "MSGMENU_FORWARD",
                                                     "MSGMENU_FORWARD_MSG_NO_INTROS",
                                                     "MSGMENU_MARK_NEW",
                                                     "MSGMENU_PROPERTIES",
                                                     "MSGMENU_LIVE_REPLY",
                                                     "MSGMENU_REPLY_ALL",
                                                     "MSGMENU_NEXT",
                                                     "MSGMENU_EXIT",
                                                     "MSGMENU_PREVIOUS",
                                                     "MSGMENU_FAX",
                                                     "MSGMENU_OPERATOR",
                                                     "MSGMENU_GOTO_ENABLE",
                                                     "MSGMENU_GOTO_JUMPBACK",
                                                     "MSGMENU_GOTO_JUMPFORWARD",
                                                     "MSGMENU_GOTO_FIRST",
                                                     "MSGMENU_GOTO_LAST",
                                                     "MSGMENU_TOGGLE_URGENCY",
                                                     "MSGMENU_TRANSCRIBE"}));
    const auto orders = ordersOf(g);
    // The list counts from 0, so entry 12 is the thirteenth row, MSGMENU_EXIT, the last voiced one
    // with 13 times 10. MSGMENU_PREVIOUS follows as the first unvoiced row.
    EXPECT_EQ(orders[12], "130");
    EXPECT_EQ(orders[13], "99999");
    // The script stores ORDINAL_MSGMENU_GOTO_ENABLE= 5.
    EXPECT_EQ(g.text(g.findRow("MSGMENU_GOTO_ENABLE", false), Column::Order), "99999");
    // The stored place is ignored, but the key from the script is kept.
    EXPECT_EQ(g.text(g.findRow("MSGMENU_GOTO_ENABLE", false), Column::KeyAssignment), "*1");
}

// The three playback grids are filled by one call from one script and are told apart by the token
// prefix.
TEST(PlaybackLoad, EachPortionHasItsOwnKeysAndNoOrder) {
    Bench bench;
    // Pause is set for header and body but not for the footer. If a portion borrowed keys from
    // another, FOOTER_PAUSE would show 7 or 5 and not an empty cell.
    bench.server->writeScript(kMessage, macrosScript({{"HEADER_PAUSE", " \"7\""},
                                                      {"BODY_PAUSE", " \"5\""},
                                                      {"FOOTER_REWIND", " \"1\""}}));
    LoadVCRKeyMapInfo(bench.form.ctx, "");
    auto keyOf = [&](int g, const std::string& token) {
        return bench.grid(g).text(bench.grid(g).findRow(token, false), Column::KeyAssignment);
    };
    EXPECT_EQ(keyOf(kHeaderTab, "HEADER_PAUSE"), "7");
    EXPECT_EQ(keyOf(kBodyTab, "BODY_PAUSE"), "5");
    EXPECT_EQ(keyOf(kFooterTab, "FOOTER_PAUSE"), "");
    EXPECT_EQ(keyOf(kFooterTab, "FOOTER_REWIND"), "1");
    // Playback rows are not voiced as a menu, so their order cells stay empty. There is nothing to
    // sort by either, and the volume row remains first in all three grids.
    for (int g : {kHeaderTab, kBodyTab, kFooterTab}) {
        for (const std::string& order : ordersOf(bench.grid(g))) {
            EXPECT_EQ(order, "") << g;
        }
        EXPECT_EQ(bench.grid(g).text(1, Column::Action), "Change volume");
        EXPECT_EQ(bench.grid(g).currentRow(), 1);
    }
}

// Uses the sample script as it is, where the portions really have different keys.
TEST(PlaybackLoad, ThePortionsOfTheSampleDiffer) {
    Bench bench;
    LoadVCRKeyMapInfo(bench.form.ctx, "");
    auto keyOf = [&](int g, const std::string& token) {
        return bench.grid(g).text(bench.grid(g).findRow(token, false), Column::KeyAssignment);
    };
    EXPECT_EQ(keyOf(kHeaderTab, "HEADER_SKIP_TO_START_OF_MESSAGE"), "##");
    EXPECT_EQ(keyOf(kBodyTab, "BODY_SKIP_TO_START_OF_MESSAGE"), "");
    // The same key, 77, stands for different actions in the footer and in the body, so a key alone
    // does not tell the action.
    EXPECT_EQ(keyOf(kFooterTab, "FOOTER_SKIP_TO_START_OF_HEADER"), "77");
    EXPECT_EQ(keyOf(kBodyTab, "BODY_FF_TO_START"), "77");
}

TEST(MenuScriptLoad, StoredValuesAsTheProfileReaderGivesThem) {
    Bench bench;
    // Replaces the whole script, so actions not listed here have neither a key nor a place. Keys
    // are stored in quotes and places without them.
    bench.server->writeScript(
        kMenu, macrosScript({{"MENU_NEW", " \"\""},  // disabled, keeps its menu place
                             {"ORDINAL_MENU_NEW", " 10"},
                             {"MENU_SEND", " \"2\""},
                             {"ORDINAL_MENU_SEND", " 20"},
                             {"MENU_SAVED", " \"" + std::string(200, '3') + "\""},
                             {"ORDINAL_MENU_SAVED", " 99999"},
                             {"GLOBAL_SPEED_DECREASE", " \"*7\""}}));
    LoadMainMenuKeyMapInfo(bench.form.ctx);
    LoadGlobalsKeyMapInfo(bench.form.ctx);

    const KeyMapGrid& menu = bench.grid(kMainMenuTab);
    // Rows without a stored place come first, by position; then the stored places.
    EXPECT_EQ(tokensOf(menu).front(), "MENU_SETUP");
    // MENU_SETUP is not in the script at all. Its row is still offered, with an empty key.
    EXPECT_EQ(menu.text(menu.findRow("MENU_SETUP", false), Column::KeyAssignment), "");
    const int row = menu.findRow("MENU_NEW", false);
    // Twelve rows without a stored place come first and take 10 to 120, so the stored place 10
    // becomes 130. The empty key does not cost MENU_NEW its place: MENU_SEND, stored at 20,
    // follows directly.
    EXPECT_EQ(menu.row(row), (KeyMapRow{"Hear new messages", "", "MENU_NEW", "130"}));
    EXPECT_EQ(menu.row(row + 1).ActionToken, "MENU_SEND");
    // A value is read as at most 126 characters.
    const int saved = menu.findRow("MENU_SAVED", false);
    EXPECT_EQ(menu.text(saved, Column::KeyAssignment).size(), 126u);
    // A stored 99999 is kept as the unvoiced mark.
    EXPECT_EQ(menu.text(saved, Column::Order), "99999");
    // The globals come from the same menu script. No places are stored for them here, so they are
    // numbered by position, 10 and 20, and the one without a key keeps its row.
    EXPECT_EQ(rowsOf(bench.grid(kGlobalsTab)),
              (std::vector<RowView>{{"GLOBAL_SPEED_INCREASE", "", "10"},
                                    {"GLOBAL_SPEED_DECREASE", "*7", "20"}}));
    EXPECT_TRUE(bench.form.texts().empty());
}

TEST(MenuScriptLoad, MissingMenuScriptIsReportedByBothProcedures) {
    Bench bench;
    // The first load fills the grids, so that the zeros below mean emptied and not just unfilled.
    LoadKeyMapInfo(bench.form.ctx);
    bench.server->removeScript(kMenu);
    LoadKeyMapInfo(bench.form.ctx);
    const std::string message =
        "Error - could not find menu definition file=" + bench.server->scriptPath(kMenu);
    // The main menu and the globals are loaded separately from the same file, and each load
    // reports it missing. That is why the same text is expected twice.
    EXPECT_EQ(bench.form.texts(), (std::vector<std::string>{message, message}));
    EXPECT_EQ(bench.grid(kMainMenuTab).dataRowCount(), 0);
    EXPECT_EQ(bench.grid(kGlobalsTab).dataRowCount(), 0);
    // The playback grids read the message script, which is still there, so the load goes on after
    // the failure.
    EXPECT_EQ(bench.grid(kBodyTab).dataRowCount(), 35);
}

// The opposite of the missing menu script: here the old rows stay in place, and a caller cannot
// tell from the grids alone that the load failed.
TEST(MessageScriptLoad, MissingMessageScriptKeepsTheGrids) {
    Bench bench;
    LoadKeyMapInfo(bench.form.ctx);
    const auto before = rowsOf(bench.grid(kAfterMessageTab));
    bench.server->removeScript(kMessage);
    LoadKeyMapInfo(bench.form.ctx);
    const std::string path = bench.server->scriptPath(kMessage);
    // The playback load and the after-message load each have their own wording, so the order of
    // the two texts also shows that playback is loaded first.
    EXPECT_EQ(bench.form.texts(),
              (std::vector<std::string>{"Error, could not load SubMsgPlayback script file=" + path,
                                        "SubMsgPlay script file could not be found=" + path}));
    for (int g : {kHeaderTab, kBodyTab, kFooterTab}) {
        EXPECT_EQ(bench.grid(g).dataRowCount(), 35) << g;
    }
    // Compares whole rows and not just their number, so a half-finished reload would be noticed.
    EXPECT_EQ(rowsOf(bench.grid(kAfterMessageTab)), before);
}

// An empty path is not treated like a missing file: no message comes up. The menu script grids are
// emptied all the same, while those of the message script keep their rows.
TEST(ScriptLoad, AnEmptyScriptSetEmptiesOnlyTheMenuScriptGrids) {
    Bench bench;
    LoadKeyMapInfo(bench.form.ctx);
    // Cleared after the first load, so that the last check speaks for the second load alone.
    bench.form.editor.setPendingChanges(false);
    bench.form.editor.setScriptSet({});
    LoadKeyMapInfo(bench.form.ctx);
    EXPECT_TRUE(bench.form.texts().empty());
    EXPECT_EQ(bench.grid(kMainMenuTab).dataRowCount(), 0);
    EXPECT_EQ(bench.grid(kGlobalsTab).dataRowCount(), 0);
    EXPECT_EQ(bench.grid(kHeaderTab).dataRowCount(), 35);
    EXPECT_EQ(bench.grid(kAfterMessageTab).dataRowCount(), 23);
    EXPECT_FALSE(bench.form.editor.pendingChanges());
}

// The file argument replaces the script for the one call. The stored set must stay as it was, or
// later loads would read the other file.
TEST(ScriptLoad, AFileArgumentIsReadInsteadOfTheMessageScript) {
    Bench bench;
    const std::string other = bench.server->scriptPath("Predefined.cde");
    bench.server->writeScript("Predefined.cde",
                              macrosScript({{"BODY_PAUSE", " \"#\""}, {"MSGMENU_SAVE", " \"6\""}}));
    const ScriptSet scripts = bench.form.editor.scriptSet();

    LoadVCRKeyMapInfo(bench.form.ctx, other);
    LoadAfterMessageKeyMapInfo(bench.form.ctx, other);

    EXPECT_EQ(bench.form.editor.scriptSet(), scripts);
    const KeyMapGrid& body = bench.grid(kBodyTab);
    EXPECT_EQ(body.text(body.findRow("BODY_PAUSE", false), Column::KeyAssignment), "#");
    // BODY_REWIND is not in the other file and comes out empty, so values are not filled in from
    // the regular message script.
    EXPECT_EQ(body.text(body.findRow("BODY_REWIND", false), Column::KeyAssignment), "");
    const KeyMapGrid& after = bench.grid(kAfterMessageTab);
    EXPECT_EQ(after.text(after.findRow("MSGMENU_SAVE", false), Column::KeyAssignment), "6");
}

// The loader has to read the file again on every call. Keeping values from an earlier read would
// show the old key 1 after the script has changed to 9.
TEST(ScriptLoad, AChangeOnDiskIsSeenByTheNextLoad) {
    Bench bench;
    bench.server->writeScript(kMenu, macrosScript({{"MENU_NEW", " \"1\""}}));
    LoadMainMenuKeyMapInfo(bench.form.ctx);
    // No places are stored here, so the rows keep their load order and MENU_NEW is in row 1.
    EXPECT_EQ(bench.grid(kMainMenuTab).text(1, Column::KeyAssignment), "1");

    bench.server->writeScript(kMenu, macrosScript({{"MENU_NEW", " \"9\""}}));
    LoadMainMenuKeyMapInfo(bench.form.ctx);
    EXPECT_EQ(bench.grid(kMainMenuTab).text(1, Column::KeyAssignment), "9");
}

// The line is written to the script as it stands, quotes and blanks included, because these are
// what the cases differ in.
struct SetupValueCase {
    const char* name;
    const char* line;  // the MAIN_GREETINGS line; nullptr: no such key
    bool ticked;
};

class SetupValues : public ::testing::TestWithParam<SetupValueCase> {};

TEST_P(SetupValues, ANonBlankValueTicksTheBox) {
    // Build 15 has the setup tab. On build 14 the load would do nothing, as a test further down
    // shows, and these checks would prove nothing.
    Bench bench(HostSpec::orlune(4, 3, 0, 15));
    // This option is on in all the cases, so its tick shows that the script was really read when
    // MAIN_GREETINGS is expected to be off.
    std::vector<std::pair<std::string, std::string>> macros{{"MAIN_TRANSFERSETTINGS", "\"4\""}};
    // With nullptr the key is left out of the script, which is a different case from a key with an
    // empty value.
    if (GetParam().line != nullptr) {
        macros.emplace_back("MAIN_GREETINGS", GetParam().line);
    }
    bench.server->writeScript(kSetup, macrosScript(macros));
    LoadSetupInfo(bench.form.ctx);
    EXPECT_EQ(bench.form.editor.setupTicked(SetupOption::MainGreetings), GetParam().ticked);
    EXPECT_TRUE(bench.form.editor.setupTicked(SetupOption::MainTransfer));
    // Options start out ticked and this one is not in the script. It must end up off, so a missing
    // key clears the box and does not leave it as it was.
    EXPECT_FALSE(bench.form.editor.setupTicked(SetupOption::MainPersonalSettings));
    EXPECT_TRUE(bench.form.texts().empty());
}

// The test is for blank text and not for a number, so "0" ticks the box just as "1" does. Quotes
// do not count as content: a quoted run of blanks is as empty as two bare quotes.
INSTANTIATE_TEST_SUITE_P(Script, SetupValues,
                         ::testing::Values(SetupValueCase{"Digit", "\"1\"", true},
                                           SetupValueCase{"Zero", "\"0\"", true},
                                           SetupValueCase{"Unquoted", " 1 ", true},
                                           SetupValueCase{"TwoQuotes", "\"\"", false},
                                           SetupValueCase{"QuotedBlanks", "\"   \"", false},
                                           SetupValueCase{"Blanks", "   ", false},
                                           SetupValueCase{"Missing", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetupLoad, ChangesRunTheEffectsOfAClick) {
    Bench bench(HostSpec::orlune(4, 3, 0, 15), 2);  // conversation 2: "[2] Message Settings" off
    LoadSetupInfo(bench.form.ctx);
    // A reference and not a copy, so it also shows the state after the second load below.
    const KeyMapEditor& e = bench.form.editor;
    // Loading goes through the same change tracking as a click: options that turn from ticked to
    // unticked mark a change. A caller that wants a clean state after a load has to clear the flag
    // itself.
    EXPECT_TRUE(e.pendingChanges());
    EXPECT_FALSE(e.setupTicked(SetupOption::MainMessageSettings));
    for (SetupOption sub : kMessageSettingsOptions) {
        EXPECT_FALSE(e.setupEnabled(sub));
    }
    // The four keep the script's values although they are disabled.
    EXPECT_TRUE(e.setupTicked(SetupOption::MessageFax));
    // One of the four is on and one is off, so they follow the script and are not set together
    // with their parent.
    EXPECT_FALSE(e.setupTicked(SetupOption::MessageMenuStyle));

    bench.form.editor.setSelectedConversation(1);
    // Only the setup path is filled in, since LoadSetupInfo is the one loader called after this.
    bench.form.editor.setScriptSet(
        {"", "", bench.server->scriptPath("SubSetupMenu_Alternate1.cde")});
    LoadSetupInfo(bench.form.ctx);
    // In this script the parent option is on again, which must enable the four that the first load
    // had disabled.
    for (SetupOption sub : kMessageSettingsOptions) {
        EXPECT_TRUE(e.setupEnabled(sub));
    }
}

TEST(SetupLoad, BelowTheSetupTabNothingIsTouched) {
    // Build 14 is one below the build used in the other setup tests, so the limit is checked from
    // its lower side.
    Bench bench(HostSpec::orlune(4, 3, 0, 14));
    autoInitEditorState(bench.form.ctx);  // decides tab 6 by the version, then loads
    ASSERT_FALSE(bench.form.editor.tabOffered(kSetupTab));
    // Cleared because the call above also loads the grids; what follows must be down to
    // LoadSetupInfo alone.
    bench.form.editor.setPendingChanges(false);
    const std::string before = bench.server->readScript(kSetup);

    LoadSetupInfo(bench.form.ctx);

    EXPECT_FALSE(bench.form.editor.pendingChanges());
    // All options still have their starting tick, so the script's values were not applied at all.
    for (const SetupOptionInfo& info : setupOptionTable()) {
        EXPECT_TRUE(bench.form.editor.setupTicked(info.option)) << info.checkBox;
    }
    // The script must be left unwritten as well, so its text is compared with the copy taken
    // before the load.
    EXPECT_EQ(bench.server->readScript(kSetup), before);
    EXPECT_TRUE(bench.form.texts().empty());
}

TEST(SetupLoad, MissingSetupScript) {
    Bench bench(HostSpec::orlune(4, 3, 0, 15));
    bench.server->removeScript(kSetup);
    LoadSetupInfo(bench.form.ctx);
    EXPECT_EQ(bench.form.texts(),
              std::vector<std::string>{"Error - could not find stup menu definition file=" +
                                       bench.server->scriptPath(kSetup)});
    // With no script to read, the options are left alone and no change is marked. Treating the
    // missing file as an empty one would have unticked them and set the flag.
    EXPECT_FALSE(bench.form.editor.pendingChanges());
}

}  // namespace
}  // namespace tessary
