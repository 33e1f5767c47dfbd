// What changed since the scripts were loaded, the revert of a row or a tab, and the undo history
// over every kind of edit, on small grids filled by hand.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "keymap/grid_operations.h"
#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"
#include "presets/reset_commands.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::rowsOf;
using test::RowView;
using test::TestForm;

using Row = test::LoadedRow;

// Each row reads key, order, action name, token. The orders rise in steps of ten, so the menu
// plays in the order listed, and MENU_MSG_LOCATOR stands at the end as the one silent row. The
// expected sets below rest on this: four voiced rows whose places can change and one that has
// none.
const std::vector<Row> kMainMenu{
    {"1", "10", "Hear new messages", "MENU_NEW"},
    {"2", "20", "Send a message", "MENU_SEND"},
    {"3", "30", "Hear saved messages", "MENU_SAVED"},
    {"4", "40", "Greetings", "MENU_GREETINGS"},
    {"5", "99999", "Message locator", "MENU_MSG_LOCATOR"},
};

// The order cells are empty on purpose. On this tab a row's place is just its position in the
// grid, so the tests can tell a moved row from one whose order cell was rewritten.
const std::vector<Row> kBody{
    {"7", "", "Rewind", "BODY_REWIND"},
    {"9", "", "Forward", "BODY_FORWARD"},
    {"12", "", "Pause", "BODY_PAUSE"},
};

// The edits go through the same handlers as the side panel's own controls, so the history records
// the steps a user would make. The members are public because the case tables below hold lambdas
// that take the fixture from outside the class.
class EditHistoryTest : public ::testing::Test {
public:
    // The rows are filled first and then declared to be the stored state, so each test starts with
    // no changed row, no step to undo and nothing pending.
    EditHistoryTest() : form(RegFileRegistry::fromBytes("")), panels(form.ctx) {
        form.setVersion(7, 0, 0, 1);
        form.host.setLegacyHost(false);
        fill(kMainMenuTab, kMainMenu);
        fill(kBodyTab, kBody);
        // As a load from the scripts ends.
        editor().keepLoadedAsStored();
        // Keeping the stored rows and clearing the pending flag are two separate calls. Tests that
        // expect nothing pending after an undo or a revert need both.
        editor().setPendingChanges(false);
    }

    void fill(int tab, const std::vector<Row>& rows) { test::loadRows(form.ctx, tab, rows); }
    KeyMapEditor& editor() { return form.editor; }
    KeyMapGrid& grid(int tab) { return editor().grid(tab); }
    // Rows are found by token each time, because an edit can move them. An index taken before a
    // move may belong to another row afterwards.
    int rowOf(int tab, const std::string& token) { return grid(tab).findRow(token, false); }
    // Brings the tab to the front and makes the row current with its side panel, which the
    // handlers work on. Every helper that goes through here therefore changes the current tab too,
    // and a test that checks the tab has to set it again after the edit.
    void select(int tab, const std::string& token) {
        editor().setCurrentTab(tab);
        selectGridRow(panels, tab, rowOf(tab, token));
    }
    // Follows the order of real typing: select the row, press a key, fill the box, then validate,
    // which takes the text into the grid. A failed ASSERT here ends only this helper; the test
    // that called it runs on with the failure recorded.
    void typeKey(int tab, const std::string& token, const std::string& keys) {
        select(tab, token);
        txtKeyAssignment_KeyPress(panels, tab);
        panels.setKeyText(tab, keys);
        ASSERT_TRUE(txtKeyAssignment_Validate(panels, tab));
    }
    // The click handler is given only the tab, so the row to move must be selected first. On the
    // first row the click has no effect and leaves no step.
    void up(int tab, const std::string& token) {
        select(tab, token);
        UpDownMenuOrder_UpClick(panels, tab);
    }
    void down(int tab, const std::string& token) {
        select(tab, token);
        UpDownMenuOrder_DownClick(panels, tab);
    }
    // The box says "don't voice", so the value is turned round: voiced = false ticks it.
    void voice(int tab, const std::string& token, bool voiced) {
        select(tab, token);
        panels.setDontVoiceTicked(tab, !voiced);
    }
    // Gives the changed rows as tokens, so that the result does not depend on where the rows stand
    // now. The flags have one entry for each grid row, the header included, which is why the size
    // is compared with rows() while the loop starts at 1.
    std::set<std::string> changedTokens(int tab) {
        std::set<std::string> out;
        const std::vector<bool> flags = editor().changedRows(tab);
        EXPECT_EQ(static_cast<int>(flags.size()), grid(tab).rows());
        for (int r = 1; r < grid(tab).rows(); ++r) {
            if (flags[static_cast<std::size_t>(r)]) {
                out.insert(grid(tab).text(r, Column::ActionToken));
            }
        }
        return out;
    }
    // The grids and setup ticks, compared without the current rows.
    struct State {
        std::vector<std::vector<RowView>> grids;
        std::vector<bool> ticks;
        // Compares grid by grid, row by row and tick by tick. The != used by ASSERT_NE comes from
        // this operator as well.
        bool operator==(const State&) const = default;
    };
    // Takes a copy of all the grids and setup ticks, which later edits cannot alter. The pending
    // flag, the current tab and the document boxes are not in it, so tests that care about those
    // check them separately.
    State state() {
        State s;
        for (int g = 0; g < kGridCount; ++g) {
            s.grids.push_back(rowsOf(grid(g)));
        }
        for (const SetupOptionInfo& info : setupOptionTable()) {
            s.ticks.push_back(editor().setupTicked(info.option));
        }
        return s;
    }

    // Must stay declared before the panels: members are built in the order of declaration, and the
    // panels are built on form.ctx.
    TestForm form;
    SidePanels panels;
};

// ---- changed rows ------------------------------------------------------------------------------

struct MarkCase {
    const char* name;
    int tab;
    // Takes the fixture as an argument because the table of cases is built before any test object
    // exists.
    std::function<void(EditHistoryTest&)> edit;
    // The tokens expected to be marked after the edit. An empty set also says that the tab as a
    // whole counts as unchanged.
    std::set<std::string> changed;
};

class ChangedRows : public EditHistoryTest, public ::testing::WithParamInterface<MarkCase> {};

// Asks the same question in three ways, by changedRows, tabChanged and rowChanged, and wants the
// answers to agree. Linking tabChanged to a marked row holds here because no case removes a stored
// row; a missing row is tested on its own below.
TEST_P(ChangedRows, MarkWhatDiffersFromTheStoredState) {
    const MarkCase& c = GetParam();
    EXPECT_TRUE(changedTokens(c.tab).empty());
    EXPECT_FALSE(editor().tabChanged(c.tab));

    c.edit(*this);

    EXPECT_EQ(changedTokens(c.tab), c.changed);
    EXPECT_EQ(editor().tabChanged(c.tab), !c.changed.empty());
    for (int r = 1; r < grid(c.tab).rows(); ++r) {
        EXPECT_EQ(editor().rowChanged(c.tab, r),
                  c.changed.count(grid(c.tab).text(r, Column::ActionToken)) != 0);
    }
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters and digits without blanks.
INSTANTIATE_TEST_SUITE_P(
    Edits, ChangedRows,
    ::testing::Values(
        MarkCase{"Key",
                 kMainMenuTab,
                 [](EditHistoryTest& t) { t.typeKey(kMainMenuTab, "MENU_SEND", "8"); },
                 {"MENU_SEND"}},
        // Blanks around a key are no change; the box trims them anyway.
        MarkCase{"SameKeyWithBlanks",
                 kMainMenuTab,
                 [](EditHistoryTest& t) {
                     // Writes to the grid directly, since going through the key box would lose the
                     // blanks. The stored key is "2", so " 2 " has to be compared without them.
                     t.grid(kMainMenuTab)
                         .setText(t.rowOf(kMainMenuTab, "MENU_SEND"), Column::KeyAssignment, " 2 ");
                 },
                 {}},
        // A row moved up passes one row: both changed places, the others kept theirs.
        MarkCase{"OrderUp",
                 kMainMenuTab,
                 [](EditHistoryTest& t) { t.up(kMainMenuTab, "MENU_SAVED"); },
                 {"MENU_SEND", "MENU_SAVED"}},
        MarkCase{"OrderDownTwice",
                 kMainMenuTab,
                 [](EditHistoryTest& t) {
                     // The order goes from NEW, SEND, SAVED, GREETINGS to SEND, SAVED, NEW,
                     // GREETINGS. The first three places differ from the stored ones, and
                     // MENU_GREETINGS is still fourth.
                     t.down(kMainMenuTab, "MENU_NEW");
                     t.down(kMainMenuTab, "MENU_NEW");
                 },
                 {"MENU_NEW", "MENU_SEND", "MENU_SAVED"}},
        // Silencing a row renumbers the rows behind it, but their place among the voiced rows
        // stays: only the silenced row is changed.
        MarkCase{"Unvoiced",
                 kMainMenuTab,
                 [](EditHistoryTest& t) { t.voice(kMainMenuTab, "MENU_SEND", false); },
                 {"MENU_SEND"}},
        MarkCase{"VoicedAgain",
                 kMainMenuTab,
                 [](EditHistoryTest& t) { t.voice(kMainMenuTab, "MENU_MSG_LOCATOR", true); },
                 {"MENU_MSG_LOCATOR"}},
        // Voiced, silenced and voiced again: back last in the menu, a place it did not have.
        MarkCase{"UnvoicedAndVoicedAgain",
                 kMainMenuTab,
                 [](EditHistoryTest& t) {
                     // Silencing leaves SEND, SAVED, GREETINGS as the voiced rows, and voicing
                     // puts MENU_NEW behind them as the fourth. All four now have another place
                     // than the stored one, while the silent MENU_MSG_LOCATOR is not touched.
                     t.voice(kMainMenuTab, "MENU_NEW", false);
                     t.voice(kMainMenuTab, "MENU_NEW", true);
                 },
                 {"MENU_NEW", "MENU_SEND", "MENU_SAVED", "MENU_GREETINGS"}},
        // An edit undone by hand leaves nothing marked.
        MarkCase{"KeyTypedBack",
                 kMainMenuTab,
                 [](EditHistoryTest& t) {
                     // Two steps are in the history now, yet nothing is marked: the marks come
                     // from comparing the rows with the stored ones, not from counting edits.
                     t.typeKey(kMainMenuTab, "MENU_SEND", "8");
                     t.typeKey(kMainMenuTab, "MENU_SEND", "2");
                 },
                 {}},
        // Off the menu grids rows keep their place and their Order cell.
        MarkCase{"BodyRowMoved",
                 kBodyTab,
                 [](EditHistoryTest& t) { t.down(kBodyTab, "BODY_REWIND"); },
                 {"BODY_REWIND", "BODY_FORWARD"}},
        MarkCase{"BodyRowUnvoiced",
                 kBodyTab,
                 [](EditHistoryTest& t) { t.voice(kBodyTab, "BODY_FORWARD", false); },
                 {"BODY_FORWARD"}},
        // A reset can bring actions the scripts did not hold.
        MarkCase{"NewAction",
                 kBodyTab,
                 [](EditHistoryTest& t) {
                     // No stored row has this token, so the row counts as changed whatever its
                     // cells hold. Note the order of a KeyMapRow: action, key, token, order,
                     // unlike the rows loaded at the top.
                     t.grid(kBodyTab).appendRow(KeyMapRow{"Slower", "4", "BODY_SLOWDOWN", ""});
                 },
                 {"BODY_SLOWDOWN"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Marks belong to rows that are in the grid, so a stored row that is gone has nowhere to show one.
// The tab and the grid still have to report the change, or the loss of BODY_PAUSE would go unseen.
TEST_F(EditHistoryTest, AStoredActionMissingChangesTheTabThoughNoRowIsMarked) {
    KeyMapGrid& body = grid(kBodyTab);
    std::vector<KeyMapRow> rows = body.dataRows();
    rows.pop_back();
    // One row is the header alone. The data rows were copied before this, so appending them gives
    // back BODY_REWIND and BODY_FORWARD exactly as stored.
    body.setRows(1);
    for (const KeyMapRow& row : rows) {
        body.appendRow(row);
    }
    EXPECT_TRUE(changedTokens(kBodyTab).empty());
    EXPECT_TRUE(editor().tabChanged(kBodyTab));
    EXPECT_TRUE(editor().gridChanged(kBodyTab));
}

// The action name is display text and takes no part in the comparison; rows are matched by token.
// Otherwise a change of language would mark the whole grid.
TEST_F(EditHistoryTest, ALanguageSwitchRenamingTheRowsChangesNothing) {
    grid(kMainMenuTab).setText(1, Column::Action, "Neue Nachrichten anhören");
    EXPECT_TRUE(changedTokens(kMainMenuTab).empty());
    EXPECT_FALSE(editor().tabChanged(kMainMenuTab));
}

// The setup tab is judged by its ticks, option by option. Unticking one marks that option and the
// setup tab, but neither another option nor a tab with a grid.
TEST_F(EditHistoryTest, SetupOptionsDifferingFromTheStoredTicksChangeTheSetupTab) {
    EXPECT_FALSE(editor().tabChanged(kSetupTab));
    setupCheckBox_Click(form.ctx, SetupOption::MainTransfer, false);
    EXPECT_TRUE(editor().setupChanged(SetupOption::MainTransfer));
    EXPECT_FALSE(editor().setupChanged(SetupOption::MainGreetings));
    EXPECT_TRUE(editor().tabChanged(kSetupTab));
    EXPECT_FALSE(editor().tabChanged(kMainMenuTab));
}

// ---- revert ------------------------------------------------------------------------------------

TEST_F(EditHistoryTest, RevertingARowPutsBackItsKeyVoicingAndPlaceAndLeavesOtherEdits) {
    const std::vector<RowView> stored = rowsOf(grid(kMainMenuTab));
    // Two moves up give NEW, GREETINGS, SEND, SAVED, so three rows are out of place, and the key
    // typed next marks MENU_NEW as the fourth.
    up(kMainMenuTab, "MENU_GREETINGS");
    up(kMainMenuTab, "MENU_GREETINGS");  // now second, before MENU_SEND and MENU_SAVED
    typeKey(kMainMenuTab, "MENU_NEW", "9");
    ASSERT_EQ(changedTokens(kMainMenuTab),
              (std::set<std::string>{"MENU_NEW", "MENU_SEND", "MENU_SAVED", "MENU_GREETINGS"}));

    ASSERT_TRUE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_GREETINGS")));

    // The rows it passed are back in their places with it; the key of MENU_NEW stays edited.
    EXPECT_EQ(changedTokens(kMainMenuTab), std::set<std::string>{"MENU_NEW"});
    // The reverted row stays current at its new position, fourth instead of second, so the
    // selection follows the row and not the index.
    EXPECT_EQ(grid(kMainMenuTab).currentRow(), rowOf(kMainMenuTab, "MENU_GREETINGS"));
    EXPECT_TRUE(editor().pendingChanges());

    // With the last difference gone the grid equals the stored rows, and the pending flag goes
    // down by itself even though several steps stand in the history.
    ASSERT_TRUE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_NEW")));
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), stored);
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(EditHistoryTest, RevertingARowThatPassedDisplacedRowsGivesItItsOwnPlace) {
    // MENU_SAVED to the end, then MENU_NEW behind it: every row's place changed.
    down(kMainMenuTab, "MENU_SAVED");
    // After these moves the voiced rows read SEND, GREETINGS, SAVED, NEW.
    down(kMainMenuTab, "MENU_NEW");
    down(kMainMenuTab, "MENU_NEW");
    down(kMainMenuTab, "MENU_NEW");

    // Only the row just reverted is checked each time, because putting one row in place shifts
    // others. MENU_SEND goes back to second, but when MENU_NEW then returns to the front, the rows
    // it passes move down by one.
    ASSERT_TRUE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SEND")));
    EXPECT_EQ(changedTokens(kMainMenuTab).count("MENU_SEND"), 0u);
    ASSERT_TRUE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_NEW")));
    EXPECT_EQ(changedTokens(kMainMenuTab).count("MENU_NEW"), 0u);
    ASSERT_TRUE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SAVED")));
    EXPECT_EQ(changedTokens(kMainMenuTab).count("MENU_SAVED"), 0u);
    // One row's place can be another's: the rows left over go back with the tab.
    ASSERT_TRUE(revertTab(form.ctx, kMainMenuTab));
    EXPECT_TRUE(changedTokens(kMainMenuTab).empty());
    EXPECT_FALSE(editor().pendingChanges());
}

// Voicing by hand would put MENU_SEND last in the menu. The revert has to give it the second place
// again and also restore the numbers of the rows behind it, which is why the whole grid is
// compared.
TEST_F(EditHistoryTest, RevertingAnUnvoicedRowVoicesItInItsStoredPlace) {
    const std::vector<RowView> stored = rowsOf(grid(kMainMenuTab));
    voice(kMainMenuTab, "MENU_SEND", false);
    ASSERT_TRUE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SEND")));
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), stored);
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(EditHistoryTest, RevertingARowOffTheMenuGridsRestoresItsOrderCellAndPlace) {
    // Both kinds of change are made to the same row: its order cell is rewritten by the voicing,
    // and then it moves behind BODY_FORWARD. A revert that restored only one of them would fail
    // the comparison.
    const std::vector<RowView> stored = rowsOf(grid(kBodyTab));
    voice(kBodyTab, "BODY_REWIND", false);
    voice(kBodyTab, "BODY_REWIND", true);  // "999" now, not the stored empty cell
    down(kBodyTab, "BODY_REWIND");
    ASSERT_TRUE(revertRow(form.ctx, kBodyTab, rowOf(kBodyTab, "BODY_REWIND")));
    EXPECT_EQ(rowsOf(grid(kBodyTab)), stored);
}

TEST_F(EditHistoryTest, AnUnchangedRowHasNothingToRevert) {
    typeKey(kMainMenuTab, "MENU_NEW", "9");
    const std::vector<RowView> before = rowsOf(grid(kMainMenuTab));
    // MENU_NEW is edited, so the tab does have something to revert, but the row asked about does
    // not. Row 0 is the header and is refused in the same way.
    EXPECT_FALSE(revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SEND")));
    EXPECT_FALSE(revertRow(form.ctx, kMainMenuTab, 0));
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), before);
    // The newest step is still the typed key: a revert that returns false must not leave a step
    // behind.
    EXPECT_EQ(editor().undoText(), "Undo change of key of Hear new messages");
}

// Reverts one tab while another has an edit of its own. The pending flag may go down only when the
// last changed tab is back.
TEST_F(EditHistoryTest, RevertingATabLeavesTheOtherTabsEdited) {
    const std::vector<RowView> stored = rowsOf(grid(kMainMenuTab));
    typeKey(kMainMenuTab, "MENU_NEW", "9");
    up(kMainMenuTab, "MENU_SAVED");
    typeKey(kBodyTab, "BODY_PAUSE", "0");

    ASSERT_TRUE(revertTab(form.ctx, kMainMenuTab));

    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), stored);
    // MENU_SAVED was second after the move and is third again now. It stays the current row, found
    // by token and not by index.
    EXPECT_EQ(grid(kMainMenuTab).currentRow(), rowOf(kMainMenuTab, "MENU_SAVED"));
    EXPECT_EQ(changedTokens(kBodyTab), std::set<std::string>{"BODY_PAUSE"});
    EXPECT_TRUE(editor().pendingChanges());
    EXPECT_FALSE(revertTab(form.ctx, kMainMenuTab));  // nothing left to revert

    ASSERT_TRUE(revertTab(form.ctx, kBodyTab));
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(EditHistoryTest, RevertingTheSetupTabTicksTheStoredOptionsWithTheirEffects) {
    setupCheckBox_Click(form.ctx, SetupOption::MainMessageSettings, false);
    // Unticking the main option has switched off its sub-option. Without this check the test could
    // not show that the revert also brings back the effect of the tick.
    ASSERT_FALSE(editor().setupEnabled(SetupOption::MessageFax));

    ASSERT_TRUE(revertTab(form.ctx, kSetupTab));

    EXPECT_TRUE(editor().setupTicked(SetupOption::MainMessageSettings));
    EXPECT_TRUE(editor().setupEnabled(SetupOption::MessageFax));
    EXPECT_FALSE(editor().pendingChanges());
}

// ---- undo and redo over every kind of edit -----------------------------------------------------

struct StepCase {
    const char* name;
    // Has to leave exactly one step, since the test undoes once and then expects nothing more to
    // undo.
    std::function<void(EditHistoryTest&)> edit;
    const char* text;  // the step's text in the menu
    int tab;           // the tab brought to the front by undo and redo
};

class UndoRedo : public EditHistoryTest, public ::testing::WithParamInterface<StepCase> {};

// Takes one edit through undo, redo and undo again. At each point it checks the state, the pending
// flag, the menu texts and the tab in front, so that a new kind of edit needs only a new row in
// the table.
TEST_P(UndoRedo, UndoBringsBackTheStoredStateWithNothingPendingAndRedoTheEdit) {
    const StepCase& c = GetParam();
    const State stored = state();
    // Set before the edit for the reset case, which selects no tab itself and so must find and
    // leave this one in front.
    editor().setCurrentTab(kFooterTab);

    c.edit(*this);

    const State edited = state();
    // Guards the rest of the test: if the edit did nothing, the comparisons after undo and redo
    // would pass without proving anything.
    ASSERT_NE(edited, stored);
    ASSERT_TRUE(editor().pendingChanges());
    ASSERT_TRUE(editor().canUndo());
    EXPECT_FALSE(editor().canRedo());
    EXPECT_EQ(editor().undoText(), std::string("Undo ") + c.text);
    EXPECT_EQ(editor().redoText(), "Redo");

    // Moves away from the edited tab, so that the check of the current tab shows that undo brought
    // it to the front. The same is done before the redo.
    editor().setCurrentTab(kFooterTab);
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(state(), stored);
    EXPECT_FALSE(editor().pendingChanges());
    // Goes through all tabs, not just the edited one, since a reset changes more than one grid.
    for (int tab = 0; tab < kTabCount; ++tab) {
        EXPECT_FALSE(editor().tabChanged(tab)) << tab;
    }
    EXPECT_EQ(editor().currentTab(), c.tab);
    EXPECT_FALSE(editor().canUndo());
    EXPECT_EQ(editor().undoText(), "Undo");
    EXPECT_EQ(editor().redoText(), std::string("Redo ") + c.text);
    // With no step left, undo reports false and does nothing; the redo step just gained is still
    // there for the redo below.
    EXPECT_FALSE(editor().undo());

    editor().setCurrentTab(kFooterTab);
    ASSERT_TRUE(editor().redo());
    EXPECT_EQ(state(), edited);
    EXPECT_TRUE(editor().pendingChanges());
    EXPECT_EQ(editor().currentTab(), c.tab);
    EXPECT_FALSE(editor().redo());

    // A redone step goes back on the undo side and can be undone again with the same result.
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(state(), stored);
    EXPECT_FALSE(editor().pendingChanges());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEdit, UndoRedo,
    ::testing::Values(
        StepCase{"Key", [](EditHistoryTest& t) { t.typeKey(kMainMenuTab, "MENU_SEND", "8"); },
                 "change of key of Send a message", kMainMenuTab},
        // The empty key silences the row too: one step for both.
        StepCase{"EmptyKey", [](EditHistoryTest& t) { t.typeKey(kMainMenuTab, "MENU_SEND", ""); },
                 "change of key of Send a message", kMainMenuTab},
        StepCase{"OrderUp", [](EditHistoryTest& t) { t.up(kMainMenuTab, "MENU_SAVED"); },
                 "change of order of Hear saved messages", kMainMenuTab},
        StepCase{"OrderDownOffTheMenus",
                 [](EditHistoryTest& t) { t.down(kBodyTab, "BODY_REWIND"); },
                 "change of order of Rewind", kBodyTab},
        StepCase{"Voicing", [](EditHistoryTest& t) { t.voice(kMainMenuTab, "MENU_NEW", false); },
                 "change of voicing of Hear new messages", kMainMenuTab},
        StepCase{"SetupBox",
                 [](EditHistoryTest& t) {
                     // Called directly, with no row to select. The option also enables or disables
                     // others, and the whole change counts as a single step.
                     setupCheckBox_Click(t.form.ctx, SetupOption::MainMessageSettings, false);
                 },
                 "change of setup option [2] Message Settings", kSetupTab},
        // The tab current at the reset stays in front.
        StepCase{"Reset",
                 [](EditHistoryTest& t) {
                     // The reset asks for confirmation, so the answer has to be waiting before the
                     // click.
                     t.form.dialogs.answers.push_back(true);
                     ASSERT_TRUE(
                         mnuResetKeys_Click(t.form.ctx, "mnuResetKeysToStandardConversation"));
                 },
                 "reset of the key mappings", kFooterTab}),
    [](const auto& info) { return std::string(info.param.name); });

// A revert does not take steps off the history but adds one. After typing "8" and reverting there
// are two steps: the first undo brings back the edited key, the second the stored one, and two
// redos end at the stored state again.
TEST_F(EditHistoryTest, ARevertIsAStepOfItsOwn) {
    struct Case {
        const char* name;
        std::function<void()> revert;
        const char* text;
    };
    const Case cases[] = {
        {"row", [&] { revertRow(form.ctx, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SEND")); },
         "revert of Send a message"},
        {"tab", [&] { revertTab(form.ctx, kMainMenuTab); }, "revert of all changes on Main Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const State stored = state();
        typeKey(kMainMenuTab, "MENU_SEND", "8");
        const State edited = state();

        // The lambda looks up the row only now, after the edit, so its index is the current one.
        c.revert();
        EXPECT_EQ(state(), stored);
        EXPECT_FALSE(editor().pendingChanges());
        EXPECT_EQ(editor().undoText(), std::string("Undo ") + c.text);

        ASSERT_TRUE(editor().undo());
        EXPECT_EQ(state(), edited);
        EXPECT_TRUE(editor().pendingChanges());
        ASSERT_TRUE(editor().undo());
        EXPECT_EQ(state(), stored);
        EXPECT_FALSE(editor().pendingChanges());
        ASSERT_TRUE(editor().redo());
        ASSERT_TRUE(editor().redo());
        EXPECT_EQ(state(), stored);
        EXPECT_FALSE(editor().pendingChanges());
        // Empties the history, so the second case starts with no steps just like the first.
        editor().keepLoadedAsStored();
    }
}

// The pending flag is tied to the step here and not only to a comparison of rows: the second reset
// leaves the grids as they were and still counts as something to save. Undoing it clears the flag,
// and redoing it sets the flag again.
TEST_F(EditHistoryTest, AResetGivingTheStoredKeyMapsIsStillPendingUntilUndone) {
    form.dialogs.answers.push_back(true);
    ASSERT_TRUE(mnuResetKeys_Click(form.ctx, "mnuResetKeysToStandardConversation"));
    editor().setPendingChanges(false);
    editor().keepLoadedAsStored();  // the standard key maps, as if loaded
    const State stored = state();

    form.dialogs.answers.push_back(true);
    ASSERT_TRUE(mnuResetKeys_Click(form.ctx, "mnuResetKeysToStandardConversation"));
    EXPECT_EQ(state(), stored);
    EXPECT_TRUE(editor().pendingChanges());
    // The token is read from the grid because the reset has replaced the rows filled in by the
    // fixture.
    typeKey(kMainMenuTab, grid(kMainMenuTab).text(1, Column::ActionToken), "77");
    ASSERT_TRUE(editor().undo());
    EXPECT_TRUE(editor().pendingChanges());  // the reset is still there to save
    ASSERT_TRUE(editor().undo());
    EXPECT_FALSE(editor().pendingChanges());
    ASSERT_TRUE(editor().redo());
    EXPECT_TRUE(editor().pendingChanges());
}

// Records the state after each of four edits and then walks back through them, so states[i] is the
// grid and ticks after i edits. Nothing may be pending at i = 0 only.
TEST_F(EditHistoryTest, ASequenceOfEditsUndoesStepByStepAndANewEditDropsTheRedoSteps) {
    std::vector<State> states{state()};
    typeKey(kMainMenuTab, "MENU_SEND", "8");
    states.push_back(state());
    up(kMainMenuTab, "MENU_SAVED");
    states.push_back(state());
    setupCheckBox_Click(form.ctx, SetupOption::MainTransfer, false);
    states.push_back(state());
    voice(kBodyTab, "BODY_PAUSE", false);
    states.push_back(state());

    for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
        ASSERT_TRUE(editor().undo());
        EXPECT_EQ(state(), states[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(editor().pendingChanges(), i != 0) << i;
    }
    // Two redos from the start give the key and the order change, which is states[2]. The setup
    // tick is the next step to redo.
    ASSERT_TRUE(editor().redo());
    ASSERT_TRUE(editor().redo());
    EXPECT_EQ(state(), states[2]);
    EXPECT_EQ(editor().redoText(), "Redo change of setup option [4] Transfer Settings");

    // A new edit in the middle of the history drops the two steps still waiting for redo, the
    // setup tick and the voicing. Undoing the new edit returns to the point where it was made.
    typeKey(kBodyTab, "BODY_REWIND", "6");
    EXPECT_FALSE(editor().canRedo());
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(state(), states[2]);
}

// The history keeps 500 steps. Typing "8" and "9" in turn makes each of the 501 edits a real
// change, so the last one pushes out the first. The 500 undos then stop at "8", not at the stored
// "2", and the tab therefore stays pending.
TEST_F(EditHistoryTest, ALongHistoryDropsItsOldestStepsAndNoLongerReachesTheStoredState) {
    for (int i = 0; i < 501; ++i) {
        typeKey(kMainMenuTab, "MENU_SEND", i % 2 == 0 ? "8" : "9");
    }
    int undone = 0;
    while (editor().undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, 500);
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_SEND"), Column::KeyAssignment),
              "8");  // the first edit stays
    EXPECT_TRUE(editor().pendingChanges());
}

// Each of the three calls runs its handler to the end but leaves the grid as it was. A step for
// them would make the next undo appear to do nothing.
TEST_F(EditHistoryTest, EditsThatChangeNothingLeaveNoStep) {
    select(kMainMenuTab, "MENU_SEND");
    ASSERT_TRUE(txtKeyAssignment_Validate(panels, kMainMenuTab));  // the same key
    up(kMainMenuTab, "MENU_NEW");                                  // already first
    voice(kMainMenuTab, "MENU_MSG_LOCATOR", false);                // already silent
    EXPECT_FALSE(editor().canUndo());
}

// Unlike a load, a save keeps the history while it moves the stored state to the present one. With
// "8" saved, undoing back to "2" becomes the change: MENU_SEND is marked and pending, and the redo
// clears both.
TEST_F(EditHistoryTest, AfterASaveTheSavedStateIsStoredAndUndoLeadsAwayFromIt) {
    const State loaded = state();
    typeKey(kMainMenuTab, "MENU_SEND", "8");
    const State saved = state();
    editor().setPendingChanges(false);
    editor().keepSavedAsStored();

    EXPECT_TRUE(changedTokens(kMainMenuTab).empty());
    ASSERT_TRUE(editor().canUndo());
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(state(), loaded);
    EXPECT_TRUE(editor().pendingChanges());  // the scripts hold the key undone
    EXPECT_EQ(changedTokens(kMainMenuTab), std::set<std::string>{"MENU_SEND"});
    ASSERT_TRUE(editor().redo());
    EXPECT_EQ(state(), saved);
    EXPECT_FALSE(editor().pendingChanges());
}

// The edited rows become the stored ones here, so nothing is marked. The steps go because they
// describe ways between states of the rows before the load.
TEST_F(EditHistoryTest, ALoadStartsTheHistoryAfresh) {
    typeKey(kMainMenuTab, "MENU_SEND", "8");
    editor().keepLoadedAsStored();
    EXPECT_FALSE(editor().canUndo());
    EXPECT_FALSE(editor().canRedo());
    EXPECT_TRUE(changedTokens(kMainMenuTab).empty());
}

// Undoing the typed key takes the history back to its start, but something outside it still needs
// saving. The pending flag must therefore not be worked out from the steps alone.
TEST_F(EditHistoryTest, WhatTheHistoryDoesNotHoldStaysPending) {
    struct Case {
        const char* name;
        std::function<void()> besides;
    };
    const Case cases[] = {
        {"document box", [&] { chkGenerateHelp_Click(form.ctx, true); }},
        {"restored scripts owe a save", [&] { editor().markSaveOwed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor().keepLoadedAsStored();
        editor().setPendingChanges(false);
        c.besides();
        typeKey(kMainMenuTab, "MENU_SEND", "8");
        ASSERT_TRUE(editor().undo());
        EXPECT_TRUE(editor().pendingChanges());
        // Unticks the box again, so that the first case leaves nothing behind for the second.
        chkGenerateHelp_Click(form.ctx, false);
        editor().keepLoadedAsStored();
    }
}

TEST_F(EditHistoryTest, TypingUndoneInTheKeyBoxLeavesPendingWhatElseDiffers) {
    struct Case {
        const char* name;
        bool otherEdit;
        // The text in the key box after the typing is taken back. "2" is the row's own key; an
        // empty box still differs from it, so that case stays pending.
        const char* boxAfterUndo;
        bool pending;
    };
    for (const Case& c : {Case{"back to the key", false, "2", false},
                          Case{"back to the key, another edit", true, "2", true},
                          Case{"still typed", false, "", true}}) {
        SCOPED_TRACE(c.name);
        editor().keepLoadedAsStored();
        editor().setPendingChanges(false);
        if (c.otherEdit) {
            typeKey(kBodyTab, "BODY_PAUSE", "0");
        }
        select(kMainMenuTab, "MENU_SEND");
        txtKeyAssignment_KeyPress(panels, kMainMenuTab);
        panels.setKeyText(kMainMenuTab, "8");
        // Typing alone already sets the pending flag, before the key is validated into the grid
        // and before there is a step for it.
        ASSERT_TRUE(editor().pendingChanges());

        panels.setKeyText(kMainMenuTab, c.boxAfterUndo);
        txtKeyAssignment_TypingUndone(panels, kMainMenuTab);

        EXPECT_EQ(editor().pendingChanges(), c.pending);
        // The result is not checked, since only the case with the other edit has anything to
        // revert on this tab.
        revertTab(form.ctx, kBodyTab);
        select(kMainMenuTab, "MENU_NEW");
    }
}

// The text of a step is put together when it is asked for, with the name the grid holds then. The
// rename happens after the edit, so a name kept with the step would still say "Send a message".
TEST_F(EditHistoryTest, AStepNamesItsActionInTheGridsLanguageOfTheMoment) {
    typeKey(kMainMenuTab, "MENU_SEND", "8");
    grid(kMainMenuTab).setText(rowOf(kMainMenuTab, "MENU_SEND"), Column::Action, "Senden");
    EXPECT_EQ(editor().undoText(), "Undo change of key of Senden");
    ASSERT_TRUE(editor().undo());
    // The undone rows keep the name the grid shows now.
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_SEND"), Column::Action), "Senden");
}

TEST_F(EditHistoryTest, UndoShowsTheRowItPutsBackInTheSidePanel) {
    typeKey(kMainMenuTab, "MENU_SEND", "8");
    // Moves the selection off the edited row, so that the checks after the undo show that it
    // brought back the row and refreshed the key text, and did not just find them there.
    select(kMainMenuTab, "MENU_GREETINGS");
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(grid(kMainMenuTab).currentRow(), rowOf(kMainMenuTab, "MENU_SEND"));
    EXPECT_EQ(panels.panel(kMainMenuTab).keyText, "2");
}

// On a main menu of a few hundred rows each step holds the rows it changed, each way, and not
// the grids; a reset holds the tabs it replaced.
TEST_F(EditHistoryTest, AStepHoldsTheRowsItChangedNotTheGrids) {
    // Makes 405 rows in all, the five from above and 400 more, each with a token of its own. Steps
    // that held whole grids would show up in the counts at once.
    std::vector<Row> many = kMainMenu;
    for (int i = 0; i < 400; ++i) {
        many.push_back({std::to_string(100 + i), std::to_string(1000 + i * 10),
                        "Action " + std::to_string(i), "MENU_EXTRA_" + std::to_string(i)});
    }
    fill(kMainMenuTab, many);
    editor().keepLoadedAsStored();
    const State stored = state();
    struct Case {
        const char* name;
        std::function<void()> edit;
        // A typed key holds one row before and after, so 2. A move by one place changes two rows,
        // so 4. Zero means that no exact number is expected and only bounds are checked.
        std::size_t rows;  // held by the step, before and after together
    };
    const Case cases[] = {
        {"a key", [&] { typeKey(kMainMenuTab, "MENU_EXTRA_200", "77"); }, 2},
        {"a row moved up one place", [&] { up(kMainMenuTab, "MENU_EXTRA_300"); }, 4},
        {"a row unvoiced", [&] { voice(kMainMenuTab, "MENU_SEND", false); }, 0},
        {"a body key", [&] { typeKey(kBodyTab, "BODY_PAUSE", "13"); }, 2},
    };
    std::size_t held = 0;
    std::vector<State> after;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        after.push_back(state());
        if (c.rows > 0) {
            // historyRows counts over all steps, so the rows held before this edit are taken off.
            EXPECT_EQ(editor().historyRows() - held, c.rows);
        } else {
            // Silencing renumbers the rows behind it: they are held, but not the rows before.
            EXPECT_LT(editor().historyRows() - held, 2 * many.size());
            EXPECT_GT(editor().historyRows() - held, 0u);
        }
        held = editor().historyRows();
    }
    // Names changed outside the history (a language switch) stay as the grid shows them.
    std::map<std::string, std::string> names;
    for (int r = 1; r < grid(kMainMenuTab).rows(); ++r) {
        grid(kMainMenuTab).setText(r, Column::Action, "name " + std::to_string(r));
        names[grid(kMainMenuTab).text(r, Column::ActionToken)] = "name " + std::to_string(r);
    }
    // Looks the names up by token, since undo and redo move rows. The states were taken before the
    // renaming, so the names need this check of their own.
    const auto keepsNames = [&] {
        for (int r = 1; r < grid(kMainMenuTab).rows(); ++r) {
            const KeyMapRow& row = grid(kMainMenuTab).row(r);
            if (row.Action != names[row.ActionToken]) {
                return false;
            }
        }
        return true;
    };
    // Undoing edit i leads to the state after edit i - 1, or to the stored one for i = 0. The
    // index is tested before it is lowered, so this unsigned loop ends cleanly at zero.
    for (std::size_t i = after.size(); i-- > 0;) {
        ASSERT_TRUE(editor().undo());
        EXPECT_EQ(state(), i == 0 ? stored : after[i - 1]) << cases[i].name;
        EXPECT_TRUE(keepsNames()) << cases[i].name;
    }
    EXPECT_FALSE(editor().pendingChanges());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_TRUE(editor().redo());
        EXPECT_EQ(state(), after[i]) << cases[i].name;
        EXPECT_TRUE(keepsNames()) << cases[i].name;
    }

    form.dialogs.answers.push_back(true);
    ASSERT_TRUE(mnuResetKeys_Click(form.ctx, "mnuResetKeysToStandardConversation"));
    // All four steps have been redone, so held is still the count without the reset. The reset
    // replaces the whole main menu and has to hold at least its 405 rows.
    EXPECT_GE(editor().historyRows() - held, many.size());
}

}  // namespace
}  // namespace tessary
