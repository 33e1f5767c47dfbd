// The stored state and the edit history across the commands over a loaded key map: a save makes
// the saved key map the stored one, a refused save changes nothing, a reload starts afresh, a
// language switch keeps edits and their history.

#include <gtest/gtest.h>

#include <string>

#include "keymap/side_panel.h"
#include "session/conversation_switch.h"
#include "session/language_switch.h"
#include "session/save_fixture.h"

namespace tessary {
namespace {

using save_testing::SampleSave;

class StoredState : public ::testing::Test {
protected:
    StoredState() : panels(s.form->ctx) {
        // The panels came after the load: they show their rows as they would have then.
        for (int tab = 0; tab < kGridCount; ++tab) {
            gridKeyMap_AfterRowColChange(panels, tab, s.grid(tab).currentRow());
        }
        editor().setPendingChanges(false);
    }

    KeyMapEditor& editor() { return s.editor(); }
    KeyMapGrid& mainMenu() { return s.grid(kMainMenuTab); }
    std::string token(int row) { return mainMenu().text(row, Column::ActionToken); }
    std::string key(int row) { return mainMenu().text(row, Column::KeyAssignment); }
    void typeKey(int row, const std::string& keys) {
        editor().setCurrentTab(kMainMenuTab);
        selectGridRow(panels, kMainMenuTab, row);
        txtKeyAssignment_KeyPress(panels, kMainMenuTab);
        panels.setKeyText(kMainMenuTab, keys);
        ASSERT_TRUE(txtKeyAssignment_Validate(panels, kMainMenuTab));
    }
    bool anyTabChanged() {
        for (int tab = 0; tab < kTabCount; ++tab) {
            if (editor().tabChanged(tab)) {
                return true;
            }
        }
        return false;
    }

    SampleSave s;
    SidePanels panels;
};

TEST_F(StoredState, AStartedProgramHasNothingChangedAndNothingToUndo) {
    EXPECT_FALSE(anyTabChanged());
    EXPECT_FALSE(editor().canUndo());
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(StoredState, ASaveMakesTheSavedKeyMapTheStoredOneAndKeepsTheHistory) {
    const std::string loaded = key(1);
    typeKey(1, "77");
    ASSERT_TRUE(editor().rowChanged(kMainMenuTab, 1));

    ASSERT_EQ(s.save(), SaveOutcome::Saved);

    EXPECT_FALSE(anyTabChanged());
    EXPECT_FALSE(editor().pendingChanges());
    ASSERT_TRUE(editor().canUndo());
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(key(1), loaded);
    // The scripts hold 77 now: the key undone is a change to save.
    EXPECT_TRUE(editor().rowChanged(kMainMenuTab, 1));
    EXPECT_TRUE(editor().pendingChanges());
    ASSERT_TRUE(editor().redo());
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(StoredState, ARefusedSaveKeepsTheMarksAndTheHistory) {
    const std::string taken = key(2);
    typeKey(1, taken);  // the same key twice in the main menu

    ASSERT_EQ(s.save(), SaveOutcome::Refused);

    EXPECT_TRUE(editor().rowChanged(kMainMenuTab, 1));
    EXPECT_TRUE(editor().pendingChanges());
    ASSERT_TRUE(editor().undo());
    EXPECT_FALSE(anyTabChanged());
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(StoredState, AConversationSwitchStartsTheHistoryAfresh) {
    typeKey(1, "77");
    s.form->dialogs.answers.push_back(true);  // discard the change

    ASSERT_TRUE(switchCustomConversation(s.form->ctx, 2));

    EXPECT_FALSE(editor().canUndo());
    EXPECT_FALSE(editor().canRedo());
    EXPECT_FALSE(anyTabChanged());
}

TEST_F(StoredState, ALanguageSwitchKeepsPendingEditsWithTheirHistory) {
    const std::string loaded = key(1);
    typeKey(1, "77");

    autoInitKeyMaps(s.form->ctx, panels);

    EXPECT_EQ(key(1), "77");
    EXPECT_TRUE(editor().rowChanged(kMainMenuTab, 1));
    ASSERT_TRUE(editor().undo());
    EXPECT_EQ(key(1), loaded);
    EXPECT_FALSE(editor().pendingChanges());
}

TEST_F(StoredState, ALanguageSwitchWithNothingPendingReloadsAndDropsTheRedoSteps) {
    typeKey(1, "77");
    ASSERT_TRUE(editor().undo());
    ASSERT_TRUE(editor().canRedo());

    autoInitKeyMaps(s.form->ctx, panels);

    EXPECT_FALSE(editor().canRedo());
    EXPECT_FALSE(anyTabChanged());
}

}  // namespace
}  // namespace tessary
