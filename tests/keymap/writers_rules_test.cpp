// The menu rules a save checks, on hand-filled grids: which refusal comes first, its message and
// the tab it brings to the front.

#include <gtest/gtest.h>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflicts.h"
#include "keymap/key_map_editor.h"
#include "keymap/menu_rules.h"
#include "keymap/writers.h"
#include "keymap/writers_fixture.h"

namespace tessary {
namespace {

using writers_testing::Row;
using writers_testing::WriterBench;

// Builds grids in memory and checks which refusal the menu rules give first, with its message and
// its tab. Each case table runs twice, once through the save's rule check and once through the
// editor's conflict list, so the two cannot drift apart unnoticed. An empty result means that the
// grid passes. The last test goes through the form instead and watches the order of tab change and
// message.
KeyMapGrid gridOf(const std::vector<Row>& rows) {
    KeyMapGrid g;
    for (const Row& r : rows) {
        g.appendRow(KeyMapRow{r.token, r.keys, r.token, r.order});
    }
    return g;
}

// Expected messages are looked up by number, so a reworded text does not break these tests; what
// they pin is which message is chosen and what is added to it.
std::string text(long id) {
    return mymyLoadString(id);
}

// What a refusal adds after the rule's own message (the grids here name each action by its token).
std::string naming(const std::string& actions) {
    // Goes last in a refusal, after the rule's message and, for duplicates, the shared key:
    // message 1031, then 4, then this. The tokens keep the case typed in the grid but lose the
    // blanks around them.
    return "\r\nActions involved: " + actions;
}

// The editor's list of conflicts, found by the same rules: its first refusal is the save's.
MenuCheck firstListedRefusal(const KeyMapGrid& grid, int tab, bool playbackConflictRule) {
    // Warnings are passed over, since they do not stop a save. A list with nothing but warnings
    // gives the same empty result as a check that passes.
    for (const Conflict& c : gridConflicts(grid, tab, playbackConflictRule)) {
        if (!c.isWarning()) {
            return c.refusal;
        }
    }
    return std::nullopt;
}

struct MainMenuCase {
    const char* name;
    std::vector<Row> rows;
    MenuCheck expected;
};

class MainMenuRules : public ::testing::TestWithParam<MainMenuCase> {};

TEST_P(MainMenuRules, FirstFailingRuleInRowOrder) {
    EXPECT_EQ(checkMainMenuRules(gridOf(GetParam().rows)), GetParam().expected);
}

TEST_P(MainMenuRules, ConflictListStartsWithTheSameRefusal) {
    // The playback conflict rule is off, as the main menu has no playback control keys.
    EXPECT_EQ(firstListedRefusal(gridOf(GetParam().rows), kMainMenuTab, false),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuRules,
    ::testing::Values(
        MainMenuCase{"UnvoicedWithoutKeyPasses",
                     {{"MENU_NEW", "1"}, {"MENU_HELP", "", "99999"}},
                     std::nullopt},
        MainMenuCase{"VoicedWithoutKey",
                     {{"MENU_NEW", "1"}, {"MENU_HELP", "  ", "3"}},
                     MenuRefusal{text(ids::kVoicedWithoutKeyRefusal) + naming("MENU_HELP"),
                                 kKeepCurrentTab}},
        // Blanks around the cells do not count.
        MainMenuCase{
            "DuplicateAfterTrimming",
            {{"MENU_NEW", " 4"}, {"MENU_SEND", "4"}},
            MenuRefusal{text(ids::kDuplicateMainMenu) + "4" + naming("MENU_NEW, MENU_SEND"),
                        kMainMenuTab}},
        // Rows are examined in order: the missing key of row 1 comes before row 2's duplicate.
        MainMenuCase{"MissingKeyBeforeLaterDuplicate",
                     {{"MENU_HELP", "", "10"}, {"MENU_NEW", "3"}, {"MENU_SEND", "3"}},
                     MenuRefusal{text(ids::kVoicedWithoutKeyRefusal) + naming("MENU_HELP"),
                                 kKeepCurrentTab}},
        MainMenuCase{
            "DuplicateBeforeLaterMissingKey",
            {{"MENU_NEW", "3"}, {"MENU_HELP", "", "10"}, {"MENU_SEND", "3"}},
            MenuRefusal{text(ids::kDuplicateMainMenu) + "3" + naming("MENU_NEW, MENU_SEND"),
                        kMainMenuTab}},
        MainMenuCase{"LocatorStartsDoubleKey",
                     {{"MENU_MSG_LOCATOR", "2"}, {"MENU_FOLLOW_ME_HERE", "21"}},
                     MenuRefusal{text(ids::kLocatorStartsRefusal) +
                                     naming("MENU_MSG_LOCATOR, MENU_FOLLOW_ME_HERE"),
                                 kKeepCurrentTab}},
        MainMenuCase{
            "LocatorTokenWithoutRegardToCase",
            {{" menu_msg_locator ", "5"}, {"MENU_HELP", "55"}},
            MenuRefusal{text(ids::kLocatorStartsRefusal) + naming("menu_msg_locator, MENU_HELP"),
                        kKeepCurrentTab}},
        // Three keys are no double key; an empty locator never conflicts.
        MainMenuCase{"LocatorAndThreeKeys",
                     {{"MENU_MSG_LOCATOR", "2"}, {"MENU_FOLLOW_ME_HERE", "212"}},
                     std::nullopt},
        MainMenuCase{"NoLocatorKey",
                     {{"MENU_MSG_LOCATOR", "", "99999"}, {"MENU_FOLLOW_ME_HERE", "21"}},
                     std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaybackCase {
    const char* name;
    // Used both as the grid's tab and as the section whose control keys and messages apply.
    int grid;
    // Switches the control-key rule alone. Duplicates are refused either way, as the first case
    // shows with the rule off.
    bool conflictRule;
    std::vector<Row> rows;
    MenuCheck expected;
};

class PlaybackRules : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(PlaybackRules, DuplicateThenControlKeyConflict) {
    const PlaybackCase& c = GetParam();
    EXPECT_EQ(checkPlaybackRules(gridOf(c.rows), c.grid, c.conflictRule), c.expected);
}

TEST_P(PlaybackRules, ConflictListStartsWithTheSameRefusal) {
    const PlaybackCase& c = GetParam();
    EXPECT_EQ(firstListedRefusal(gridOf(c.rows), c.grid, c.conflictRule), c.expected);
}

const std::string kDetail = "\r\n" + text(ids::kControlStartsRefusal);

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackRules,
    ::testing::Values(
        PlaybackCase{"HeaderDuplicate",
                     kHeaderTab,
                     false,
                     {{"HEADER_REWIND", "7"}, {"HEADER_FORWARD", "7"}},
                     MenuRefusal{text(ids::kDuplicateHeaderMenu) + "7" +
                                     naming("HEADER_REWIND, HEADER_FORWARD"),
                                 kHeaderTab}},
        PlaybackCase{"BodySlowdownStartsDoubleKey",
                     kBodyTab,
                     true,
                     {{"BODY_SLOWDOWN", "4"}, {"BODY_FF_TO_END", "44"}},
                     MenuRefusal{text(ids::kConflictBodyMenu) + kDetail +
                                     naming("BODY_SLOWDOWN, BODY_FF_TO_END"),
                                 kKeepCurrentTab}},
        PlaybackCase{"SameGridOnANewerServer",
                     kBodyTab,
                     false,
                     {{"BODY_SLOWDOWN", "4"}, {"BODY_FF_TO_END", "44"}},
                     std::nullopt},
        PlaybackCase{"FooterVolumeKey",
                     kFooterTab,
                     true,
                     {{"FOOTER_REWIND", "57"}, {"footer_increase_volume", "5"}},
                     MenuRefusal{text(ids::kConflictFooterMenu) + kDetail +
                                     naming("footer_increase_volume, FOOTER_REWIND"),
                                 kKeepCurrentTab}},
        PlaybackCase{"HeaderPauseKey",
                     kHeaderTab,
                     true,
                     {{"HEADER_PAUSE", "8"}, {"HEADER_REPLY", "8*"}},
                     MenuRefusal{text(ids::kInvalidHeaderMenu) + kDetail +
                                     naming("HEADER_PAUSE, HEADER_REPLY"),
                                 kKeepCurrentTab}},
        // Only the section's own control keys count: BODY_PAUSE in the header grid is none.
        PlaybackCase{"OtherSectionsTokenIsNoControl",
                     kHeaderTab,
                     true,
                     {{"BODY_PAUSE", "8"}, {"HEADER_REPLY", "88"}},
                     std::nullopt},
        PlaybackCase{"DuplicateBeforeConflict",
                     kFooterTab,
                     true,
                     {{"FOOTER_SLOWDOWN", "4"}, {"FOOTER_FF_TO_END", "44"}, {"FOOTER_EXIT", "44"}},
                     MenuRefusal{text(ids::kDuplicateFooterMenu) + "44" +
                                     naming("FOOTER_FF_TO_END, FOOTER_EXIT"),
                                 kFooterTab}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DuplicateRules, AfterMessageAndGlobals) {
    EXPECT_EQ(checkAfterMessageRules(gridOf({{"MSGMENU_SAVE", "9"}, {"MSGMENU_NEXT", "9 "}})),
              (MenuRefusal{text(ids::kDuplicateAfterMessageMenu) + "9" +
                               naming("MSGMENU_SAVE, MSGMENU_NEXT"),
                           kAfterMessageTab}));
    EXPECT_EQ(checkGlobalsRules(
                  gridOf({{"GLOBAL_SPEED_INCREASE", "#1"}, {"GLOBAL_SPEED_DECREASE", "#1"}})),
              (MenuRefusal{text(ids::kDuplicateGlobals) + "#1" +
                               naming("GLOBAL_SPEED_INCREASE, GLOBAL_SPEED_DECREASE"),
                           kGlobalsTab}));
    EXPECT_EQ(firstListedRefusal(gridOf({{"MSGMENU_SAVE", "9"}, {"MSGMENU_NEXT", "9 "}}),
                                 kAfterMessageTab, false),
              (MenuRefusal{text(ids::kDuplicateAfterMessageMenu) + "9" +
                               naming("MSGMENU_SAVE, MSGMENU_NEXT"),
                           kAfterMessageTab}));
    EXPECT_EQ(firstListedRefusal(
                  gridOf({{"GLOBAL_SPEED_INCREASE", "#1"}, {"GLOBAL_SPEED_DECREASE", "#1"}}),
                  kGlobalsTab, false),
              (MenuRefusal{text(ids::kDuplicateGlobals) + "#1" +
                               naming("GLOBAL_SPEED_INCREASE, GLOBAL_SPEED_DECREASE"),
                           kGlobalsTab}));
    // Empty keys are never duplicates.
    EXPECT_EQ(checkAfterMessageRules(gridOf({{"MSGMENU_SAVE", ""}, {"MSGMENU_NEXT", ""}})),
              std::nullopt);
}

// The check phase shows the refusal after bringing its tab to the front.
TEST(CheckPhase, ShowsTheRefusalOnItsTab) {
    WriterBench b;
    b.fill(kAfterMessageTab, {{"MSGMENU_SAVE", "9"}, {"MSGMENU_NEXT", "9"}});
    std::vector<std::string> seen;
    b.form.editor.addListener([&](EditorChange what, int index) {
        if (what == EditorChange::CurrentTab) {
            seen.push_back("tab " + std::to_string(index) + " with " +
                           std::to_string(b.form.dialogs.shown.size()) + " messages shown");
        }
    });
    EXPECT_TRUE(checkMainMenuKeyInfo(b.form.ctx));
    EXPECT_FALSE(checkAfterMessageKeyInfo(b.form.ctx));
    EXPECT_EQ(seen, std::vector<std::string>{"tab 4 with 0 messages shown"});
    EXPECT_EQ(b.form.texts(), std::vector<std::string>{text(ids::kDuplicateAfterMessageMenu) + "9" +
                                                       naming("MSGMENU_SAVE, MSGMENU_NEXT")});
}

}  // namespace
}  // namespace tessary
