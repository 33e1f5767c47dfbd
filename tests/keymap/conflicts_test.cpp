// Every conflict of small grids: the refusals the save's rules find, all of them and in the order
// the save meets them, the prefix collisions it lets pass, and the lines that name what a row's
// key, stored or being typed, collides with.

#include "keymap/conflicts.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

struct Row {
    std::string token;
    std::string keys;
    std::string order = "10";
};

KeyMapGrid gridOf(const std::vector<Row>& rows) {
    KeyMapGrid g;
    for (const Row& r : rows) {
        g.appendRow(KeyMapRow{r.token, r.keys, r.token, r.order});
    }
    return g;
}

// A conflict as "<rule's code> <key>: <rows>", e.g. "duplicate-key 3: 1 3".
std::string describe(const Conflict& c) {
    std::string out = keyMapRule(c.rule).code + std::string(" ") + c.key + ":";
    for (int r : c.rows) {
        out += " " + std::to_string(r);
    }
    return out;
}

std::vector<std::string> describeAll(const std::vector<Conflict>& conflicts) {
    std::vector<std::string> out;
    for (const Conflict& c : conflicts) {
        out.push_back(describe(c));
    }
    return out;
}

struct GridCase {
    const char* name;
    int tab;
    bool playbackRule;
    std::vector<Row> rows;
    std::vector<std::string> expected;
};

class GridConflicts : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridConflicts, RefusalsInSaveOrderThenPrefixCollisions) {
    const GridCase& c = GetParam();
    const auto found = gridConflicts(gridOf(c.rows), c.tab, c.playbackRule);
    EXPECT_EQ(describeAll(found), c.expected);
    for (const Conflict& f : found) {
        EXPECT_EQ(f.tab, c.tab);
        EXPECT_EQ(f.refusal.message.empty(), f.isWarning()) << describe(f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridConflicts,
    ::testing::Values(
        GridCase{"Clean", kMainMenuTab, false, {{"MENU_NEW", "1"}, {"MENU_SEND", "2"}}, {}},
        // The save stops at the first; the list holds them all, each duplicate group once, at the
        // row where the save would meet it.
        GridCase{"EveryRefusalOfTheMainMenu",
                 kMainMenuTab,
                 false,
                 {{"MENU_NEW", "3"},
                  {"MENU_HELP", "", "20"},
                  {"MENU_SAVED", " 3"},
                  {"MENU_SEND", "4"},
                  {"MENU_EXIT", "4"},
                  {"MENU_SETUP", "3"}},
                 {"duplicate-key 3: 1 3 6", "voiced-without-key : 2", "duplicate-key 4: 4 5"}},
        GridCase{"UnvoicedWithoutKeyAndEmptyKeysPass",
                 kMainMenuTab,
                 false,
                 {{"MENU_HELP", "", "99999"}, {"MENU_REPEAT", "", "99999"}},
                 {}},
        GridCase{"PrefixCollisionIsAWarning",
                 kMainMenuTab,
                 false,
                 {{"MENU_NEW", "8"},
                  {"MENU_FOLLOW_ME_HERE", "81"},
                  {"MENU_FOLLOW_ME_HOME", "82"},
                  {"MENU_FOLLOW_ME_MOBILE", "83"},
                  {"MENU_SEND", "2"}},
                 {"prefix-collision 8: 1 2 3 4"}},
        GridCase{"PrefixChain",
                 kAfterMessageTab,
                 false,
                 {{"MSGMENU_SAVE", "812"}, {"MSGMENU_NEXT", "8"}, {"MSGMENU_EXIT", "81"}},
                 {"prefix-collision 8: 2 1 3", "prefix-collision 81: 3 1"}},
        // Two rows on 8 both start 81: a duplicate and two warnings.
        GridCase{"DuplicateThatStartsAnother",
                 kGlobalsTab,
                 false,
                 {{"GLOBAL_SPEED_INCREASE", "8"},
                  {"GLOBAL_SPEED_DECREASE", "8"},
                  {"GLOBAL_OTHER", "81"}},
                 {"duplicate-key 8: 1 2", "prefix-collision 8: 1 3", "prefix-collision 8: 2 3"}},
        // The locator's own refusal names 55; only the three-key sequence is left to warn of.
        GridCase{
            "LocatorRefusalIsNotWarnedOfAgain",
            kMainMenuTab,
            false,
            {{"MENU_MSG_LOCATOR", "5"}, {"MENU_HELP", "55"}, {"MENU_EXIT", "551"}},
            {"locator-double-key 5: 1 2", "prefix-collision 5: 1 3", "prefix-collision 55: 2 3"}},
        GridCase{"LocatorRuleOnlyInTheMainMenu",
                 kGlobalsTab,
                 false,
                 {{"MENU_MSG_LOCATOR", "5"}, {"MENU_HELP", "55"}},
                 {"prefix-collision 5: 1 2"}},
        // One refusal per control key, in the order the save passes them to bKeyConflicts.
        GridCase{"EachControlKeyThatStartsADoubleKey",
                 kBodyTab,
                 true,
                 {{"BODY_PAUSE", "8"},
                  {"BODY_REPLY", "8*"},
                  {"BODY_SLOWDOWN", "4"},
                  {"BODY_FF_TO_END", "44"},
                  {"BODY_FORWARD", "4"}},
                 {"duplicate-key 4: 3 5", "control-double-key 4: 3 4", "control-double-key 8: 1 2",
                  "prefix-collision 4: 5 4"}},
        GridCase{"SameGridOnANewerServer",
                 kBodyTab,
                 false,
                 {{"BODY_PAUSE", "8"},
                  {"BODY_REPLY", "8*"},
                  {"BODY_SLOWDOWN", "4"},
                  {"BODY_FF_TO_END", "44"}},
                 {"prefix-collision 8: 1 2", "prefix-collision 4: 3 4"}},
        // A control key starting a three-key sequence breaks no rule of the save.
        GridCase{"ControlKeyAndThreeKeys",
                 kHeaderTab,
                 true,
                 {{"HEADER_PAUSE", "8"}, {"HEADER_REPLY", "812"}},
                 {"prefix-collision 8: 1 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

class EditorConflicts : public ::testing::Test {
protected:
    // A main menu with names as the window shows them.
    void SetUp() override {
        KeyMapGrid& g = editor.grid(kMainMenuTab);
        for (const auto& [action, keys, token] : std::vector<std::array<std::string, 3>>{
                 {"Hear new messages", "1", "MENU_NEW"},
                 {"Review old messages", "3", "MENU_SAVED"},
                 {"Access message locator", "5", "MENU_MSG_LOCATOR"},
                 {"Help", "0", "MENU_HELP"},
                 {"Follow-Me Here", "81", "MENU_FOLLOW_ME_HERE"},
                 {"Follow-Me Home", "82", "MENU_FOLLOW_ME_HOME"},
                 {"Follow-Me Mobile", "83", "MENU_FOLLOW_ME_MOBILE"},
                 {"Repeat menu", "", "MENU_REPEAT"}}) {
            g.appendRow(KeyMapRow{action, keys, token, token == "MENU_REPEAT" ? "99999" : "10"});
        }
    }
    int rowOf(const char* token) const { return editor.grid(kMainMenuTab).findRow(token, false); }
    std::string typed(const char* token, const std::string& text) const {
        return collisionLine(typedKeyCollisions(editor, false, kMainMenuTab, rowOf(token), text));
    }
    KeyMapEditor editor;
};

TEST_F(EditorConflicts, TypedKeyNamesEveryOtherAction) {
    const struct {
        const char* token;
        std::string typed;
        std::string line;
    } cases[] = {
        {"MENU_NEW", "3", "Also on 3: Review old messages"},
        {"MENU_NEW", " 3 ", "Also on 3: Review old messages"},
        {"MENU_HELP", "8",
         "8 starts 81 (Follow-Me Here), 82 (Follow-Me Home), 83 (Follow-Me Mobile)"},
        {"MENU_NEW", "812", "81 (Follow-Me Here) starts 812"},
        {"MENU_HELP", "55", "Message locator key: 5 (Access message locator) starts 55"},
        // On the locator the same key is refused, not only warned of.
        {"MENU_MSG_LOCATOR", "8",
         "Message locator key: 8 starts 81 (Follow-Me Here), 82 (Follow-Me Home), 83 (Follow-Me "
         "Mobile)"},
        {"MENU_FOLLOW_ME_HOME", "81", "Also on 81: Follow-Me Here"},
        {"MENU_NEW", "1", ""},  // its own key
        {"MENU_NEW", "9", ""},
        {"MENU_NEW", "1a", ""},  // the key box refuses it on leaving
        // Leaving the box empty unvoices the action: nothing to warn of yet.
        {"MENU_NEW", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed(c.token, c.typed), c.line) << c.token << " [" << c.typed << "]";
    }
}

TEST_F(EditorConflicts, TypedLocatorKeyNamesTheDoubleKeysItStarts) {
    editor.grid(kMainMenuTab).setText(rowOf("MENU_HELP"), Column::KeyAssignment, "51");
    const auto notes =
        typedKeyCollisions(editor, false, kMainMenuTab, rowOf("MENU_MSG_LOCATOR"), "5");
    EXPECT_EQ(notes,
              (std::vector<CollisionNote>{{false, "Message locator key: 5 starts 51 (Help)"}}));
    // A prefix collision and a refusal on one key: the refusal first.
    EXPECT_EQ(typed("MENU_FOLLOW_ME_HERE", "5"),
              "Also on 5: Access message locator; 5 starts 51 (Help)");
}

TEST_F(EditorConflicts, TypingChangesNothing) {
    int calls = 0;
    editor.addListener([&](EditorChange, int) { ++calls; });
    KeyMapGrid& g = editor.grid(kMainMenuTab);
    g.setChangeHook([&](KeyMapGrid::Change) { ++calls; });
    const auto before = g.dataRows();

    EXPECT_FALSE(typed("MENU_NEW", "3").empty());

    EXPECT_EQ(g.dataRows(), before);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(editor.pendingChanges());
}

TEST_F(EditorConflicts, StoredRowsNameTheirConflicts) {
    KeyMapGrid& g = editor.grid(kMainMenuTab);
    g.setText(rowOf("MENU_NEW"), Column::KeyAssignment, "3");
    g.setText(rowOf("MENU_HELP"), Column::KeyAssignment, "");
    g.appendRow(KeyMapRow{"Cancel Follow-Me", "8", "MENU_FOLLOW_ME_CANCEL", "10"});
    const auto conflicts = findConflicts(editor, false);

    const auto line = [&](const char* token) {
        return collisionLine(rowCollisions(conflicts, g, kMainMenuTab, rowOf(token)));
    };
    EXPECT_EQ(line("MENU_SAVED"), "Also on 3: Hear new messages");
    EXPECT_EQ(line("MENU_HELP"), "Voiced in the menu without a key");
    EXPECT_EQ(line("MENU_FOLLOW_ME_HOME"), "8 (Cancel Follow-Me) starts 82");
    EXPECT_EQ(line("MENU_REPEAT"), "");
    // The marks of every row at once, as the window makes them, say the same, row by row.
    const auto everyRow = everyRowCollisions(conflicts, g, kMainMenuTab);
    ASSERT_EQ(static_cast<int>(everyRow.size()), g.rows());
    for (int r = 1; r < g.rows(); ++r) {
        EXPECT_EQ(everyRow[static_cast<std::size_t>(r)],
                  rowCollisions(conflicts, g, kMainMenuTab, r))
            << g.text(r, Column::ActionToken);
    }
    EXPECT_EQ(conflictCount(conflicts, kMainMenuTab), 3);
    EXPECT_EQ(conflictCount(conflicts, kBodyTab), 0);

    // What a list of them shows.
    ASSERT_EQ(conflicts.size(), 3u);
    const Conflict& prefix = conflicts.back();
    EXPECT_EQ(conflictKeys(prefix, g), "8, 81, 82, 83");
    EXPECT_EQ(conflictActions(prefix, g),
              "Cancel Follow-Me, Follow-Me Here, Follow-Me Home, Follow-Me Mobile");
    EXPECT_EQ(conflictRuleText(prefix.rule), "Key starts a longer key");
    EXPECT_EQ(conflictSeverityText(prefix), "Warning");
    EXPECT_EQ(conflictSeverityText(conflicts.front()), "Conflict");
    EXPECT_EQ(conflictKeys(conflicts.front(), g), "3");
}

// The save checks the tabs in order and refuses with the first breach: the list starts with it,
// whatever warnings come earlier.
TEST(ConversationConflicts, RefusalsOfEveryTabBeforeAnyWarning) {
    KeyMapEditor editor;
    editor.grid(kMainMenuTab).appendRow({"A", "8", "MENU_NEW", "10"});
    editor.grid(kMainMenuTab).appendRow({"B", "81", "MENU_SEND", "20"});
    editor.grid(kAfterMessageTab).appendRow({"C", "2", "MSGMENU_SAVE", "10"});
    editor.grid(kAfterMessageTab).appendRow({"D", "2", "MSGMENU_NEXT", "20"});
    editor.grid(kGlobalsTab).appendRow({"E", "*1", "GLOBAL_SPEED_INCREASE", ""});
    editor.grid(kGlobalsTab).appendRow({"F", "*1", "GLOBAL_SPEED_DECREASE", ""});

    const auto conflicts = findConflicts(editor, false);

    std::vector<std::string> seen;
    for (const Conflict& c : conflicts) {
        seen.push_back(std::to_string(c.tab) + " " + describe(c));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4 duplicate-key 2: 1 2", "5 duplicate-key *1: 1 2",
                                              "0 prefix-collision 8: 1 2"}));
    EXPECT_EQ(conflicts.front().refusal, checkAfterMessageRules(editor.grid(kAfterMessageTab)));
}

// The second edition offers no Globals tab but loads its grid all the same; what is stored there
// cannot be changed in the window, so the window is shown no conflict of it.
TEST(ConversationConflicts, OnlyTheTabsTheWindowOffers) {
    test::TestForm form(RegFileRegistry::fromBytes(""));
    form.setVersion(7, 0, 0, 1, true);
    KeyMapEditor& editor = form.editor;
    editor.grid(kMainMenuTab).appendRow({"A", "8", "MENU_NEW", "10"});
    editor.grid(kMainMenuTab).appendRow({"B", "8", "MENU_SEND", "20"});
    editor.grid(kGlobalsTab).appendRow({"E", "*1", "GLOBAL_SPEED_INCREASE", ""});
    editor.grid(kGlobalsTab).appendRow({"F", "*1", "GLOBAL_SPEED_DECREASE", ""});
    const auto tabsOf = [](const std::vector<Conflict>& conflicts) {
        std::vector<int> tabs;
        for (const Conflict& c : conflicts) {
            tabs.push_back(c.tab);
        }
        return tabs;
    };

    EXPECT_EQ(tabsOf(offeredTabConflicts(editor, form.host)),
              (std::vector<int>{kMainMenuTab, kGlobalsTab}));
    editor.setTabOffered(kGlobalsTab, false);
    EXPECT_EQ(tabsOf(offeredTabConflicts(editor, form.host)), std::vector<int>{kMainMenuTab});
    EXPECT_EQ(tabsOf(findConflicts(editor, form.host)),
              (std::vector<int>{kMainMenuTab, kGlobalsTab}));
}

}  // namespace
}  // namespace tessary
