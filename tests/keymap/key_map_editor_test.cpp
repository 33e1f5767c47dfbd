// The editor state: setup options and their effects, document flags, tabs, listeners.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "keymap/key_map_editor.h"
#include "platform/failure.h"

namespace tessary {
namespace {

// One call to a listener, kept so that a test can compare the full list of calls, with their order
// and number, in a single check.
struct Seen {
    EditorChange what;
    // Its meaning depends on the kind of change: the conversation number, the menu as a number,
    // the index of the grid, or 0 for the pending flag.
    int index;
    bool operator==(const Seen&) const = default;
};

class Editor : public ::testing::Test {
protected:
    // Listens from the start, so a test sees every change it makes itself. Tests that check only
    // part of a sequence clear the list in between.
    Editor() {
        editor.addListener([this](EditorChange what, int index) { seen.push_back({what, index}); });
    }
    // Looks for the kind of change alone and ignores the index.
    bool seenChange(EditorChange what) const {
        for (const Seen& s : seen) {
            if (s.what == what) {
                return true;
            }
        }
        return false;
    }
    KeyMapEditor editor;
    std::vector<Seen> seen;
};

TEST_F(Editor, StartState) {
    EXPECT_FALSE(editor.pendingChanges());
    EXPECT_EQ(editor.selectedConversation(), 1);
    EXPECT_EQ(editor.currentTab(), 0);
    for (const SetupOptionInfo& info : setupOptionTable()) {
        EXPECT_TRUE(editor.setupTicked(info.option)) << info.checkBox;
        EXPECT_TRUE(editor.setupEnabled(info.option)) << info.checkBox;
    }
    for (int g = 0; g < kGridCount; ++g) {
        // An empty grid still has its header row, so one row means no data.
        EXPECT_EQ(editor.grid(g).rows(), 1);
    }
    EXPECT_THROW(editor.grid(6), Failure);
}

TEST_F(Editor, ASetupOptionThatChangesMarksAChange) {
    // Setting a value that is already there must be silent: no pending flag and no call to a
    // listener. The second half of the test shows the same call with a real change.
    editor.setSetupTicked(SetupOption::MainTransfer, true);  // already ticked
    EXPECT_FALSE(editor.pendingChanges());
    EXPECT_TRUE(seen.empty());

    editor.setSetupTicked(SetupOption::MainTransfer, false);
    EXPECT_TRUE(editor.pendingChanges());
    EXPECT_FALSE(editor.setupTicked(SetupOption::MainTransfer));
    EXPECT_TRUE(editor.setupEnabled(SetupOption::MessageFax));
}

// A tick and being enabled are two separate things. Unticking the main option disables the four
// below it but keeps their ticks, so MessageFax stays off, MessageMenuStyle stays on, and ticking
// the main option again brings all four back as they were.
TEST_F(Editor, MessageSettingsEnablesItsFourOptionsAndLeavesTheirTicks) {
    editor.setSetupTicked(SetupOption::MessageFax, false);
    editor.setSetupTicked(SetupOption::MainMessageSettings, false);
    for (SetupOption sub : kMessageSettingsOptions) {
        EXPECT_FALSE(editor.setupEnabled(sub));
    }
    EXPECT_FALSE(editor.setupTicked(SetupOption::MessageFax));
    EXPECT_TRUE(editor.setupTicked(SetupOption::MessageMenuStyle));
    EXPECT_TRUE(editor.setupEnabled(SetupOption::MainGreetings));  // not one of the four

    // A disabled option still takes a state set by code (a load sets them all).
    editor.setSetupTicked(SetupOption::MessageFax, true);
    EXPECT_TRUE(editor.setupTicked(SetupOption::MessageFax));

    editor.setSetupTicked(SetupOption::MainMessageSettings, true);
    for (SetupOption sub : kMessageSettingsOptions) {
        EXPECT_TRUE(editor.setupEnabled(sub));
    }
}

TEST_F(Editor, DocumentFlagsMarkAChange) {
    for (DocumentFlag flag : {DocumentFlag::GenerateHelp, DocumentFlag::GeneratePdf}) {
        // Cleared in each round, because the flag set by the first document option would otherwise
        // hide a failure of the second.
        editor.setPendingChanges(false);
        editor.setDocumentFlag(flag, false);  // as it is
        EXPECT_FALSE(editor.pendingChanges());
        editor.setDocumentFlag(flag, true);
        EXPECT_TRUE(editor.documentFlag(flag));
        EXPECT_TRUE(editor.pendingChanges());
    }
}

TEST_F(Editor, WithdrawingTheCurrentTabMovesToTheFirstOfferedOne) {
    ASSERT_TRUE(editor.setCurrentTab(kGlobalsTab));
    // Withdrawing a tab that is not current leaves the selection alone. Only withdrawing the
    // current one moves it, and a withdrawn tab can no longer be chosen: setCurrentTab returns
    // false and changes nothing.
    editor.setTabOffered(kSetupTab, false);
    EXPECT_EQ(editor.currentTab(), kGlobalsTab);
    editor.setTabOffered(kGlobalsTab, false);
    EXPECT_EQ(editor.currentTab(), 0);
    EXPECT_FALSE(editor.setCurrentTab(kSetupTab));
    EXPECT_EQ(editor.currentTab(), 0);
}

// Each second call repeats a value already set and reaches no listener. markChanged counts as a
// repeat too once the flag is up, so five calls give three entries.
TEST_F(Editor, ListenersHearEachChangeOnce) {
    editor.setSelectedConversation(2);
    editor.setSelectedConversation(2);
    editor.setMenuOffered(OfferedMenu::SelectKeyMap, false);
    editor.markChanged();
    editor.markChanged();
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {EditorChange::Conversation, 2},
                        {EditorChange::MenuOffer, static_cast<int>(OfferedMenu::SelectKeyMap)},
                        {EditorChange::PendingChanges, 0}}));
    EXPECT_THROW(editor.setSelectedConversation(4), Failure);
}

TEST_F(Editor, GridChangesReachTheListenersWithTheGridIndex) {
    KeyMapGrid& grid = editor.grid(kAfterMessageTab);
    // While redraw is off, changes to the grid are gathered: two appended rows reach the listeners
    // as one call when it is switched on again. Moving the current row is reported as a change of
    // another kind.
    grid.setRedraw(false);
    grid.appendRow({"Replay message", "4", "MSGMENU_REPLAY", "10"});
    grid.appendRow({"Save", "9", "MSGMENU_SAVE", "20"});
    EXPECT_TRUE(seen.empty());
    grid.setRedraw(true);
    EXPECT_EQ(seen, (std::vector<Seen>{{EditorChange::Grid, kAfterMessageTab}}));
    seen.clear();
    grid.setCurrentRow(2);
    EXPECT_EQ(seen, (std::vector<Seen>{{EditorChange::CurrentRow, kAfterMessageTab}}));
}

TEST_F(Editor, EachLoadKeepsExactlyItsOwnRowsAsStored) {
    // The stored rows replace the ones the load before kept: a load of fewer rows leaves
    // none of the earlier ones behind, one of more keeps them all, and either way nothing counts
    // as changed.
    const char* const tokens[] = {"MSGMENU_REPLAY", "MSGMENU_SAVE", "MSGMENU_DELETE",
                                  "MSGMENU_FORWARD_MSG_NO_INTROS", "MSGMENU_EXIT"};
    // Counts the rows over all loads, so that no two loads have a row in common and one left over
    // from before would show in the comparison.
    int load = 0;
    for (std::size_t count : {3u, 1u, 5u, 0u, 2u, 5u}) {
        SCOPED_TRACE(count);
        KeyMapGrid& grid = editor.grid(kAfterMessageTab);
        grid.setRows(1);
        for (std::size_t r = 0; r < count; ++r) {
            const std::string n = std::to_string(++load);
            grid.appendRow("Action of load " + n, n, tokens[r], std::to_string(10 * (r + 1)));
        }
        editor.keepLoadedAsStored();
        EXPECT_EQ(editor.storedGrid(kAfterMessageTab).rows, grid.dataRows());
        EXPECT_FALSE(editor.gridChanged(kAfterMessageTab));
        EXPECT_FALSE(editor.tabChanged(kAfterMessageTab));
    }
}

// The stored rows are the grid's own until the grid changes. An editor whose stored state is read
// after every step (so that it is copied at once, every time) and one left alone go through the
// same loads, edits, sorts, undos and keeps: what each says is stored and changed must agree.
TEST(EditorStoredState, RowsLentByTheGridAreTheRowsACopyWouldHold) {
    KeyMapEditor lazy;
    KeyMapEditor eager;
    // The seed is fixed, so a failing step comes back at the same number on the next run. The
    // distribution's results can differ between standard libraries, though not between runs of one
    // build.
    std::mt19937 random(20270104);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // "A" and "a" differ only in case, and appended rows can repeat a token, so the comparison
    // with the stored rows also meets near and real duplicates.
    const char* const tokens[] = {"A", "B", "C", "a", "D"};
    const char* const orders[] = {"10", "20", "99999", "", "5"};
    for (int step = 0; step < 3000; ++step) {
        const int g = below(kGridCount);
        const int choice = below(10);
        const int rows = lazy.grid(g).rows();
        // Row 0 is the header and stands for "no data row"; the edits of a single row are skipped
        // then.
        const int r = rows > 1 ? 1 + below(rows - 1) : 0;
        const int to = rows > 1 ? 1 + below(rows - 1) : 0;
        const std::string text = std::to_string(below(4));
        const char* token = tokens[below(5)];
        const char* order = orders[below(5)];
        // Between 1 and 5 rows, which can cut the grid, empty it down to the header or make it
        // longer. At step 13, for example, it is 1 or 4.
        const int count = 1 + below(2) * (step % 5);
        // All random values are drawn before this loop. Drawing inside it would give the two
        // editors different edits, and the comparison would mean nothing.
        for (KeyMapEditor* editor : {&lazy, &eager}) {
            KeyMapGrid& grid = editor->grid(g);
            switch (choice) {
                case 0: {  // a load
                    grid.setRows(1);
                    for (int k = 0; k < 1 + (step % 4); ++k) {
                        grid.appendRow("action", text, tokens[(step + k) % 5], order);
                    }
                    editor->keepLoadedAsStored();
                    break;
                }
                case 1:
                    if (r > 0) {
                        grid.setText(r, Column::KeyAssignment, text);
                    }
                    break;
                case 2:
                    // Changes the grid without touching a data row, so what counts as stored and
                    // changed must stay the same.
                    grid.setText(0, Column::Action, text);  // the header only
                    break;
                case 3:
                    grid.appendRow(KeyMapRow{"action", text, token, order});
                    break;
                case 4:
                    grid.sortByOrder();
                    break;
                case 5:
                    grid.numberVoicedAndSort();
                    break;
                case 6:
                    if (r > 0) {
                        grid.moveRow(r, to);
                    }
                    break;
                case 7:
                    grid.setRows(count);
                    break;
                case 8:
                    editor->keepSavedAsStored();
                    break;
                default:
                    if (r > 0) {
                        // The scope ends with this block, so the step is closed before the undo or
                        // redo below. The other choices change the grid with no scope around them,
                        // and the undo meets rows altered since the step was made.
                        KeyMapEditor::EditScope edit(*editor, EditSubject{EditKind::Key, g});
                        grid.setText(r, Column::Order, order);
                    }
                    if (step % 3 == 0) {
                        editor->undo();
                    } else if (step % 3 == 1) {
                        editor->redo();
                    }
                    break;
            }
        }
        // Each editor asks the same of the random numbers: the same rows in both.
        for (int k = 0; k < kGridCount; ++k) {
            (void)eager.storedGrid(k);
        }
        const int k = below(kGridCount);
        ASSERT_EQ(lazy.grid(k).dataRows(), eager.grid(k).dataRows()) << "step " << step;
        ASSERT_EQ(lazy.changedRows(k), eager.changedRows(k)) << "step " << step;
        ASSERT_EQ(lazy.gridChanged(k), eager.gridChanged(k)) << "step " << step;
        // Reading the stored rows of the untouched editor makes it copy them, which ends the
        // sharing under test. It is done in about one step of four, so that it often goes through
        // several changes unread.
        if (below(4) == 0) {
            ASSERT_EQ(lazy.storedGrid(k).rows, eager.storedGrid(k).rows) << "step " << step;
            ASSERT_EQ(lazy.storedGrid(k).currentRow, eager.storedGrid(k).currentRow);
        }
    }
}

TEST_F(Editor, AListenerRemovedIsNotCalledAgain) {
    int calls = 0;
    const int id = editor.addListener([&](EditorChange, int) { ++calls; });
    editor.markChanged();
    editor.removeListener(id);
    // Lowers the flag that markChanged raised, so it is a real change and not a repeat; the count
    // stays at the one call made before the removal.
    editor.setPendingChanges(false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seenChange(EditorChange::PendingChanges));
}

}  // namespace
}  // namespace tessary
