// The side panel of a key map tab: the length rule, what selecting a row shows and changes, the
// key box's validation, the don't-voice effects, the order spinner and the check boxes.

#include "keymap/side_panel.h"
#include "i18n/string_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/string_table.h"
#include "keymap/action_catalogue.h"
#include "keymap/grid_operations.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::ordersOf;
using test::rowsOf;
using test::RowView;
using test::TestForm;
using test::tokensOf;

// The message shown for a refused key, taken by its id so that a change of wording does not break
// the tests.
const std::string kRefused = builtinText(ids::kRefusedKeys);

using Row = test::LoadedRow;

// A main window whose grids are filled by hand, with the panels bound to it.
class SidePanelTest : public ::testing::Test {
protected:
    // Sets up a newer host, where an ordinary action takes up to three characters in the key box.
    // Tests of the older length rule switch the legacy flag on themselves.
    SidePanelTest() : form(RegFileRegistry::fromBytes("")), panels(form.ctx) {
        form.setVersion(7, 0, 0, 1);
        form.host.setLegacyHost(false);
    }

    // Loads a grid as a loader would (menu grids sorted by their stored places) and starts
    // clean, with row 1 current and shown in the panel.
    void fill(int tab, const std::vector<Row>& rows) {
        test::loadRows(form.ctx, tab, rows);
        settle();
    }
    // Forgets the pending-changes mark and the recorded messages, so that later expectations see
    // only what the step under test caused. Grid rows and panel contents stay as they are.
    void settle() {
        form.editor.setPendingChanges(false);
        form.dialogs.clear();
    }
    // Row 0 of a grid holds the column headings, so data rows count from 1 and a grid without data
    // still reports one row.
    KeyMapGrid& grid(int tab) { return form.editor.grid(tab); }
    const SidePanel& panel(int tab) const { return panels.panel(tab); }
    // Looks the action up afresh on each call. Ticking, emptying a key and the spinner can all
    // move rows, so a row number taken before such a step may name another action afterwards.
    int rowOf(int tab, const std::string& token) { return grid(tab).findRow(token, false); }
    void select(int tab, const std::string& token) {
        selectGridRow(panels, tab, rowOf(tab, token));
    }
    // Imitates typing: the key press marks a pending change, then the text arrives in the box.
    // setKeyText alone leaves the mark off, and losing the focus would then skip the validation.
    void type(int tab, const std::string& text) {
        txtKeyAssignment_KeyPress(panels, tab);
        panels.setKeyText(tab, text);
    }

    // Must stay declared before panels, which is constructed from form.ctx; members are
    // initialised in the order of their declaration.
    TestForm form;
    SidePanels panels;
};

// Three voiced main menu actions, one not voiced and one never voiced.
const std::vector<Row> kMainMenu{
    {"1", "10", "Hear new messages", "MENU_NEW"},
    {"2", "20", "Send a message", "MENU_SEND"},
    {"3", "30", "Hear saved messages", "MENU_SAVED"},
    {"5", "99999", "Message locator", "MENU_MSG_LOCATOR"},
    {"#", "99999", "Repeat menu", "MENU_REPEAT"},
};

// ---- the length rule ---------------------------------------------------------------------------

struct LengthCase {
    const char* token;
    bool legacy;
    // The longest key, in characters, that the box is expected to take for this token on this
    // host.
    int limit;
};

class KeyBoxLength : public ::testing::TestWithParam<LengthCase> {};

// The limit depends on token and host together: FOOTER_ONEKEY_VOLUME may take 3 characters on a
// newer host, while body_onekey_volume takes 1 on an older one.
TEST_P(KeyBoxLength, FollowsTheTokenAndTheHost) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(keyBoxLengthLimit(c.token, c.legacy), c.limit) << c.token << " legacy " << c.legacy;
}

// Entries in small letters, such as header_pause, show that the rule ignores letter case.
INSTANTIATE_TEST_SUITE_P(
    Tokens, KeyBoxLength,
    ::testing::Values(
        // Newer hosts: only a pause is a single key.
        LengthCase{"BODY_PAUSE", false, 1}, LengthCase{"header_pause", false, 1},
        LengthCase{"BODY_SLOWDOWN", false, 3}, LengthCase{"FOOTER_ONEKEY_VOLUME", false, 3},
        LengthCase{"MENU_NEW", false, 3},
        // Older hosts: every single-key action has one key, the others two.
        LengthCase{"BODY_PAUSE", true, 1}, LengthCase{"HEADER_SLOWDOWN", true, 1},
        LengthCase{"BODY_SPEEDUP", true, 1}, LengthCase{"FOOTER_INCREASE_VOLUME", true, 1},
        LengthCase{"body_onekey_volume", true, 1}, LengthCase{"MENU_NEW", true, 2},
        // "_SPEED" alone is not "_SPEEDUP"; a token without the underscore is no pause.
        LengthCase{"GLOBAL_SPEED_INCREASE", true, 2}, LengthCase{"PAUSE", false, 3}));

// The goto part counts only after an underscore, so MSGMENU_GOTO_ENABLE is never voiced but
// GOTO_ENABLE is not caught. The menu repeat must be the whole token, which leaves MENU_REPEAT_ALL
// out. Letter case does not matter in either rule.
TEST(NeverVoicedToken, GotoActionsAndTheMenuRepeat) {
    struct Case {
        const char* token;
        bool never;
    };
    for (const Case& c : {Case{"MSGMENU_GOTO_ENABLE", true}, Case{"HEADER_goto_JUMPBACK", true},
                          Case{"menu_repeat", true}, Case{"MENU_REPEAT_ALL", false},
                          Case{"GOTO_ENABLE", false}, Case{"MENU_NEW", false}}) {
        EXPECT_EQ(isNeverVoicedToken(c.token), c.never) << c.token;
    }
}

TEST_F(SidePanelTest, SelectingARowSetsTheLengthOfItsActionAndNeverCutsTheKey) {
    // The pause row holds two characters although its limit is 1, which is what lets the test tell
    // a limit on typing from a cut of stored keys.
    fill(kBodyTab, {{"7", "", "Rewind", "BODY_REWIND"}, {"12", "", "Pause", "BODY_PAUSE"}});
    select(kBodyTab, "BODY_REWIND");
    EXPECT_EQ(panel(kBodyTab).keyMaxLength, 3);

    // Before the row change the limit is already that of the new row.
    gridKeyMap_BeforeRowColChange(panels, kBodyTab, rowOf(kBodyTab, "BODY_PAUSE"));
    EXPECT_EQ(panel(kBodyTab).keyMaxLength, 1);
    // Only the limit has moved on; the box still shows the key of the row being left.
    EXPECT_EQ(panel(kBodyTab).keyText, "7");

    select(kBodyTab, "BODY_PAUSE");
    EXPECT_EQ(panel(kBodyTab).keyMaxLength, 1);
    // The stored key is longer than the limit of 1 and is shown whole. Validating it must write
    // the same two characters back, or merely visiting the row would lose one.
    EXPECT_EQ(panel(kBodyTab).keyText, "12");
    ASSERT_TRUE(txtKeyAssignment_Validate(panels, kBodyTab));
    EXPECT_EQ(grid(kBodyTab).text(rowOf(kBodyTab, "BODY_PAUSE"), Column::KeyAssignment), "12");
}

TEST_F(SidePanelTest, OnOlderHostsASingleKeyActionTakesOneKeyAndOthersTwo) {
    // Replaces the fixture's newer host. The slowdown action is then held to 1 character and the
    // ordinary delete action to 2, where a newer host would allow 3.
    form.host.setLegacyHost(true);
    fill(kHeaderTab,
         {{"4", "", "Slower", "HEADER_SLOWDOWN"}, {"9", "", "Delete", "HEADER_DELETE"}});
    select(kHeaderTab, "HEADER_SLOWDOWN");
    EXPECT_EQ(panel(kHeaderTab).keyMaxLength, 1);
    select(kHeaderTab, "HEADER_DELETE");
    EXPECT_EQ(panel(kHeaderTab).keyMaxLength, 2);
}

// ---- the row-change routine --------------------------------------------------------------------

TEST_F(SidePanelTest, SelectingARowShowsItsKeyAndDescriptionAndAsksForTheFocus) {
    // The key is stored with blanks around it: the box shows it trimmed as "1", and that
    // difference alone must not count as a change.
    fill(kMainMenuTab, {{" 1 ", "10", "Hear new messages", "MENU_NEW"}});
    std::vector<PanelChange> changes;
    // The listener is told the tab along with the kind of change, so notices about the other
    // panels are left out here.
    panels.addListener([&](PanelChange what, int tab) {
        if (tab == kMainMenuTab) {
            changes.push_back(what);
        }
    });

    select(kMainMenuTab, "MENU_NEW");

    EXPECT_EQ(panel(kMainMenuTab).keyText, "1");
    EXPECT_EQ(panel(kMainMenuTab).description, builtinText(ids::kActionHearNewDescription));
    EXPECT_FALSE(panel(kMainMenuTab).dontVoiceTicked);
    EXPECT_TRUE(panel(kMainMenuTab).spinnerEnabled);
    ASSERT_FALSE(changes.empty());
    // The request for the focus has to come last, after the notices of what the row change altered
    // in the panel.
    EXPECT_EQ(changes.back(), PanelChange::FocusKeyBox);
    EXPECT_FALSE(form.editor.pendingChanges());
}

TEST_F(SidePanelTest, AGotoRowAfterAVoicedRowTicksAndLocksTheBoxOnceAndKeepsItsPlace) {
    fill(kAfterMessageTab, {{"1", "10", "Replay", "MSGMENU_REPLAY"},
                            {"2", "20", "Save", "MSGMENU_SAVE"},
                            {"7", "99999", "Enable goto", "MSGMENU_GOTO_ENABLE"}});
    // Starts from a voiced row so that the box goes from unticked to ticked on the next selection;
    // from an unvoiced row it would not change state and the test would miss the effects.
    select(kAfterMessageTab, "MSGMENU_REPLAY");
    settle();
    const std::vector<RowView> before = rowsOf(grid(kAfterMessageTab));

    select(kAfterMessageTab, "MSGMENU_GOTO_ENABLE");

    EXPECT_TRUE(panel(kAfterMessageTab).dontVoiceTicked);
    // Locked, since a goto action can never be voiced. An ordinary unvoiced row has the box ticked
    // but leaves it open to the user.
    EXPECT_FALSE(panel(kAfterMessageTab).dontVoiceEnabled);
    EXPECT_FALSE(panel(kAfterMessageTab).spinnerEnabled);
    // The box changed state, so its effects ran, but they changed nothing stored.
    EXPECT_FALSE(form.editor.pendingChanges());
    // The row already carried 99999 and stood last, so running the effects of the tick finds
    // nothing to rewrite or move.
    EXPECT_EQ(rowsOf(grid(kAfterMessageTab)), before);
    EXPECT_EQ(grid(kAfterMessageTab).currentRow(), rowOf(kAfterMessageTab, "MSGMENU_GOTO_ENABLE"));

    settle();
    const SidePanel shown = panel(kAfterMessageTab);
    // Selecting the same row again must be idempotent: the panel compares equal as a whole, the
    // rows are unchanged and no change is marked.
    select(kAfterMessageTab, "MSGMENU_GOTO_ENABLE");
    EXPECT_FALSE(form.editor.pendingChanges());
    EXPECT_EQ(panel(kAfterMessageTab), shown);
    EXPECT_EQ(rowsOf(grid(kAfterMessageTab)), before);
}

TEST_F(SidePanelTest, MovingBetweenVoicedAndUnvoicedRowsKeepsTheOrdersAndMarksNothing) {
    fill(kMainMenuTab, kMainMenu);
    select(kMainMenuTab, "MENU_NEW");
    settle();
    const std::vector<RowView> before = rowsOf(grid(kMainMenuTab));

    // Its order of 99999 ticks the box, but the action may be voiced, so the box stays enabled
    // while the spinner, which has no place to move, is disabled.
    select(kMainMenuTab, "MENU_MSG_LOCATOR");
    EXPECT_TRUE(panel(kMainMenuTab).dontVoiceTicked);
    EXPECT_TRUE(panel(kMainMenuTab).dontVoiceEnabled);
    EXPECT_FALSE(panel(kMainMenuTab).spinnerEnabled);
    EXPECT_FALSE(form.editor.pendingChanges());

    select(kMainMenuTab, "MENU_SEND");
    EXPECT_FALSE(panel(kMainMenuTab).dontVoiceTicked);
    EXPECT_TRUE(panel(kMainMenuTab).spinnerEnabled);
    // The box has been ticked and unticked by mere selection. Had that been treated like a click
    // by the user, rows could have been given new places, as the voicing test further down shows.
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), before);
    EXPECT_FALSE(form.editor.pendingChanges());
}

// A never-voiced action stored with a place in the menu loses it when it is shown: the save would
// write that, so it is a change.
TEST_F(SidePanelTest, ANeverVoicedMenuRowWithAPlaceIsChangedWhenSelected) {
    fill(kMainMenuTab, {{"1", "10", "Hear new messages", "MENU_NEW"},
                        {"#", "20", "Repeat menu", "MENU_REPEAT"},
                        {"2", "30", "Send a message", "MENU_SEND"}});
    settle();

    select(kMainMenuTab, "MENU_REPEAT");

    // The repeat row gives up place 20 for 99999 and sorts behind the voiced rows. The gap is
    // closed by renumbering, so MENU_SEND goes from 30 to 20.
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), (std::vector<RowView>{{"MENU_NEW", "1", "10"},
                                                                {"MENU_SEND", "2", "20"},
                                                                {"MENU_REPEAT", "#", "99999"}}));
    EXPECT_TRUE(form.editor.pendingChanges());
}

TEST_F(SidePanelTest, ANeverVoicedPlaybackRowGetsTheUnvoicedMarkWhenSelected) {
    fill(kHeaderTab,
         {{"1", "", "Rewind", "HEADER_REWIND"}, {"8", "", "Goto", "HEADER_GOTO_ENABLE"}});
    select(kHeaderTab, "HEADER_REWIND");
    settle();

    select(kHeaderTab, "HEADER_GOTO_ENABLE");

    // A playback grid keeps its row sequence: the goto row only gets the unvoiced mark in its
    // order column, and the row before it keeps its empty order. Since the stored order differs
    // from before, a change is pending.
    EXPECT_EQ(ordersOf(grid(kHeaderTab)), (std::vector<std::string>{"", kOrderNotVoiced}));
    EXPECT_EQ(tokensOf(grid(kHeaderTab)),
              (std::vector<std::string>{"HEADER_REWIND", "HEADER_GOTO_ENABLE"}));
    EXPECT_TRUE(form.editor.pendingChanges());
}

TEST_F(SidePanelTest, ARowWithoutActionTextOrTheHeaderLeavesThePanelAsItWas) {
    fill(kBodyTab, {{"1", "", "Rewind", "BODY_REWIND"}, {"2", "", "  ", "BODY_FORWARD"}});
    select(kBodyTab, "BODY_REWIND");
    const SidePanel shown = panel(kBodyTab);

    // Three rows that cannot be shown: one whose action text is only blanks, the heading row 0,
    // and a number past the end. Each is ignored without a message, leaving the earlier row in the
    // panel.
    gridKeyMap_AfterRowColChange(panels, kBodyTab, rowOf(kBodyTab, "BODY_FORWARD"));
    gridKeyMap_AfterRowColChange(panels, kBodyTab, 0);
    gridKeyMap_AfterRowColChange(panels, kBodyTab, 99);
    EXPECT_EQ(panel(kBodyTab), shown);
    gridKeyMap_AfterRowColChange(panels, kFooterTab, 1);  // an empty grid
    // With no data rows ever shown, the panel still equals a freshly constructed one.
    EXPECT_EQ(panel(kFooterTab), SidePanel{});
    EXPECT_TRUE(form.texts().empty());
}

// ---- the panels follow their grids -------------------------------------------------------------

// A key box must never show a key of rows that are gone or of another row: a validation would
// write it into the row shown now.
TEST_F(SidePanelTest, EveryPanelFollowsItsGridWhenTheGridIsLoadedAnew) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"4", "10", "Replay", "MSGMENU_REPLAY"}});
    select(kAfterMessageTab, "MSGMENU_REPLAY");
    // Selecting a row in a grid does not bring its tab forward, so the reload that follows really
    // happens behind another tab.
    ASSERT_EQ(form.editor.currentTab(), kMainMenuTab);
    EXPECT_EQ(panel(kMainMenuTab).keyText, "1");

    // Loaded again behind the tab (a reset, a reload): row 1 of the new rows.
    fill(kAfterMessageTab,
         {{"8", "10", "Save", "MSGMENU_SAVE"}, {"9", "20", "Delete", "MSGMENU_DELETE"}});
    EXPECT_EQ(panel(kAfterMessageTab).keyText, "8");
    EXPECT_EQ(panel(kAfterMessageTab).description,
              trimBlanks(FetchDescription(form.ctx, "MSGMENU_SAVE")));

    // Loaded without rows: nothing left to write back.
    fill(kAfterMessageTab, {});
    // The key of the vanished row must be gone from the box; otherwise the validation on the next
    // line would have a stale key in hand.
    EXPECT_EQ(panel(kAfterMessageTab).keyText, "");
    ASSERT_TRUE(txtKeyAssignment_Validate(panels, kAfterMessageTab));
    // Only the heading row is left, and the validation has added none.
    EXPECT_EQ(grid(kAfterMessageTab).rows(), 1);
}

TEST_F(SidePanelTest, ATabBroughtToTheFrontShowsItsCurrentRowWhoeverBringsIt) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"4", "10", "Replay", "MSGMENU_REPLAY"}});
    // Puts text in the boxes that differs from the grids and marks no change, so that a refresh
    // from the grid can be seen.
    panels.setKeyText(kAfterMessageTab, "77");  // left behind in the box
    panels.setKeyText(kMainMenuTab, "99");

    // The program brings the tab forward (a save refusal does), as a click on it would.
    ASSERT_TRUE(form.editor.setCurrentTab(kAfterMessageTab));
    // The panel coming to the front is filled again from its current row, giving 4 in place of 77.
    // The panel left behind is not refreshed and keeps 99.
    EXPECT_EQ(panel(kAfterMessageTab).keyText, "4");
    EXPECT_EQ(panel(kMainMenuTab).keyText, "99");

    // The Setup tab has no panel; the others stay as they are.
    ASSERT_TRUE(form.editor.setCurrentTab(kSetupTab));
    EXPECT_EQ(panel(kMainMenuTab).keyText, "99");
    EXPECT_EQ(panel(kAfterMessageTab).keyText, "4");
    // The leftover texts were replaced or left in their boxes, never written to a grid, so there
    // is nothing to save.
    EXPECT_FALSE(form.editor.pendingChanges());
}

// ---- the key box -------------------------------------------------------------------------------

struct EntryCase {
    // Becomes the last part of the test's name through the generator below, so it may hold only
    // letters and digits and must be unique.
    const char* name;
    const char* typed;
    bool accepted;
    const char* stored;  // the row's key afterwards
    bool unvoiced;       // the row ends up not voiced
};

class KeyEntry : public SidePanelTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(KeyEntry, TheTypedKeyIsCheckedAndWrittenIntoTheRowItWasTypedFor) {
    const EntryCase& c = GetParam();
    fill(kMainMenuTab, kMainMenu);
    select(kMainMenuTab, "MENU_NEW");
    ASSERT_TRUE(form.editor.setCurrentTab(kGlobalsTab));  // the refusal brings tab 0 back
    type(kMainMenuTab, c.typed);

    EXPECT_EQ(txtKeyAssignment_Validate(panels, kMainMenuTab), c.accepted);

    // Looked up after the validation, because an emptied key moves the row from the first place to
    // the unvoiced block.
    const int row = rowOf(kMainMenuTab, "MENU_NEW");
    EXPECT_EQ(grid(kMainMenuTab).text(row, Column::KeyAssignment), c.stored);
    // The neighbouring row must keep its key: the text belongs to the row it was typed for,
    // wherever that row ends up.
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_SEND"), Column::KeyAssignment),
              "2");
    // Only an empty key takes the voice away, and then the order in the grid and the tick in the
    // panel have to agree.
    EXPECT_EQ(grid(kMainMenuTab).text(row, Column::Order) == kOrderNotVoiced, c.unvoiced);
    EXPECT_EQ(panel(kMainMenuTab).dontVoiceTicked, c.unvoiced);
    EXPECT_EQ(grid(kMainMenuTab).currentRow(), row);
    // A refusal brings the tab forward with the text left for the user to correct.
    EXPECT_EQ(panel(kMainMenuTab).keyText, c.typed);
    if (c.accepted) {
        EXPECT_TRUE(form.texts().empty());
        // An accepted key does not disturb the user: the tab in front stays, where a refusal would
        // fetch the key's own tab.
        EXPECT_EQ(form.editor.currentTab(), kGlobalsTab);
    } else {
        EXPECT_EQ(form.texts(), std::vector<std::string>{kRefused});
        EXPECT_EQ(form.editor.currentTab(), kMainMenuTab);
    }
}

// Digits, star and hash are accepted. Blanks at the ends are trimmed before the check, so " 12 "
// stores "12", but a blank inside, as in "1 2", refuses the text and the row keeps "1". Text of
// blanks only counts as empty, which is accepted and unvoices the row.
INSTANTIATE_TEST_SUITE_P(Typed, KeyEntry,
                         ::testing::Values(EntryCase{"Digit", "7", true, "7", false},
                                           EntryCase{"DigitAndStar", "1*", true, "1*", false},
                                           EntryCase{"Hash", "#", true, "#", false},
                                           EntryCase{"BlanksAround", " 12 ", true, "12", false},
                                           EntryCase{"Letter", "1a", false, "1", false},
                                           EntryCase{"InnerBlank", "1 2", false, "1", false},
                                           EntryCase{"BlanksOnly", "   ", true, "", true},
                                           EntryCase{"Empty", "", true, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidePanelTest, AnEmptyKeySendsTheRowIntoTheUnvoicedBlock) {
    fill(kMainMenuTab, kMainMenu);
    select(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, " ");
    ASSERT_TRUE(txtKeyAssignment_Validate(panels, kMainMenuTab));
    // The emptied row leaves place 10 for 99999 and lands ahead of the rows that were already
    // unvoiced. The voiced rows left close up: 20 becomes 10 and 30 becomes 20.
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), (std::vector<RowView>{{"MENU_SEND", "2", "10"},
                                                                {"MENU_SAVED", "3", "20"},
                                                                {"MENU_NEW", "", "99999"},
                                                                {"MENU_MSG_LOCATOR", "5", "99999"},
                                                                {"MENU_REPEAT", "#", "99999"}}));
    EXPECT_FALSE(panel(kMainMenuTab).spinnerEnabled);
}

TEST_F(SidePanelTest, TheValidationWritesNothingIntoAnEmptyGrid) {
    ASSERT_TRUE(txtKeyAssignment_Validate(panels, kBodyTab));  // empty text: ticks the box
    EXPECT_EQ(grid(kBodyTab).rows(), 1);
    // With no data the headings in row 0 are the only texts there are to overwrite. They must
    // survive both the empty key and the unvoiced mark that an empty key brings.
    EXPECT_EQ(grid(kBodyTab).text(0, Column::KeyAssignment), "Key Assignment");
    EXPECT_EQ(grid(kBodyTab).text(0, Column::Order), "Order");
}

TEST_F(SidePanelTest, LosingTheFocusValidatesAgainOnlyWithChangesPending) {
    fill(kMainMenuTab, kMainMenu);
    select(kMainMenuTab, "MENU_NEW");
    // The box differs from the row, yet losing the focus writes nothing while no change is
    // pending, so the grid still says 1.
    panels.setKeyText(kMainMenuTab, "9");  // not typed: nothing pending
    txtKeyAssignment_LostFocus(panels, kMainMenuTab);
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_NEW"), Column::KeyAssignment), "1");

    type(kMainMenuTab, "9");
    txtKeyAssignment_LostFocus(panels, kMainMenuTab);
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_NEW"), Column::KeyAssignment), "9");

    // After the focus has gone a refusal can only be shown.
    ASSERT_TRUE(form.editor.setCurrentTab(kGlobalsTab));
    // Unlike the validation itself, which brings the tab of a refused key forward, the lost-focus
    // route shows the message and leaves the other tab in front. The row keeps its last accepted
    // key, 9.
    type(kMainMenuTab, "x");
    txtKeyAssignment_LostFocus(panels, kMainMenuTab);
    EXPECT_EQ(form.texts(), std::vector<std::string>{kRefused});
    EXPECT_EQ(form.editor.currentTab(), kGlobalsTab);
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_NEW"), Column::KeyAssignment), "9");
}

TEST_F(SidePanelTest, TypingMarksAChange) {
    // The key press alone is enough to mark the change; no text is set and the grid has no rows.
    txtKeyAssignment_KeyPress(panels, kMainMenuTab);
    EXPECT_TRUE(form.editor.pendingChanges());
}

// Delete, paste from the menu and drag and drop change the box without typing a character.
TEST_F(SidePanelTest, AValidationThatChangesTheKeyMarksAChangeHoweverTheTextCameIn) {
    const struct {
        const char* inBox;
        const char* stored;
        // Whether a change is expected: the trimmed text is compared with the stored key, so " 1 "
        // equals "1" and marks nothing, while "17" or an empty box does.
        bool marked;
    } cases[] = {
        {"17", "17", true},
        {"", "", true},
        {" 1 ", "1", false},
        {"1", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.inBox + "]");
        // Reloads the rows and clears the mark for each case, since an earlier case has rewritten
        // the key or moved the row.
        fill(kMainMenuTab, kMainMenu);
        ASSERT_EQ(grid(kMainMenuTab).currentRow(), rowOf(kMainMenuTab, "MENU_NEW"));
        // Set without a key press, so a pending change can come only from the validation.
        panels.setKeyText(kMainMenuTab, c.inBox);
        ASSERT_TRUE(txtKeyAssignment_Validate(panels, kMainMenuTab));
        EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_NEW"), Column::KeyAssignment),
                  c.stored);
        EXPECT_EQ(form.editor.pendingChanges(), c.marked);
    }
}

// A command run while a key is typed: only the front tab's box, and only a key not yet in the row.
TEST_F(SidePanelTest, ACommandCommitsTheKeyTypedInTheFrontTabOnly) {
    const struct {
        const char* name;
        int front;
        const char* inBox;  // of the main menu tab, whose row holds "1"
        // What commitTypedKey returns: false when the typed key is refused and the command must
        // not run, true when the key was stored or there was nothing to store.
        bool goesOn;
        const char* stored;
        bool refused;
    } cases[] = {
        {"typed", kMainMenuTab, "7", true, "7", false},
        {"emptied", kMainMenuTab, "", true, "", false},
        {"refused", kMainMenuTab, "1a", false, "1", true},
        {"the row's own key", kMainMenuTab, " 1 ", true, "1", false},
        {"another tab in front", kGlobalsTab, "7", true, "1", false},
        {"the setup tab in front", kSetupTab, "7", true, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(kMainMenuTab, kMainMenu);
        fill(kGlobalsTab, {});
        // Needed on every round, as the last cases leave another tab in front.
        ASSERT_TRUE(form.editor.setCurrentTab(kMainMenuTab));
        select(kMainMenuTab, "MENU_NEW");
        // Typed before the tab in front is changed, so in the last two cases the 7 is still
        // waiting in a box behind the front tab.
        type(kMainMenuTab, c.inBox);
        ASSERT_TRUE(form.editor.setCurrentTab(c.front));
        // Clears the mark set by typing. The key must be committed all the same, so commitTypedKey
        // cannot depend on pending changes the way the lost-focus routine does.
        settle();

        EXPECT_EQ(commitTypedKey(panels), c.goesOn);
        EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_NEW"), Column::KeyAssignment),
                  c.stored);
        EXPECT_EQ(form.texts(),
                  c.refused ? std::vector<std::string>{kRefused} : std::vector<std::string>{});
        EXPECT_EQ(panel(kMainMenuTab).keyText, c.inBox);  // a refused text stays to be corrected
    }
}

// ---- the don't-voice box -----------------------------------------------------------------------

TEST_F(SidePanelTest, VoicingAnUnvoicedRowBelowThreeVoicedRowsGivesItTheFourthPlace) {
    fill(kMainMenuTab, kMainMenu);
    // Selecting the unvoiced row ticks the box, so unticking it below is a real change of state.
    select(kMainMenuTab, "MENU_MSG_LOCATOR");
    settle();

    panels.setDontVoiceTicked(kMainMenuTab, false);

    // The voiced rows hold 10, 20 and 30, so the newly voiced one gets the next place, 40. It
    // already stood right behind them, which is why the sequence of rows stays the same.
    EXPECT_EQ(grid(kMainMenuTab).text(rowOf(kMainMenuTab, "MENU_MSG_LOCATOR"), Column::Order),
              "40");
    EXPECT_EQ(tokensOf(grid(kMainMenuTab)),
              (std::vector<std::string>{"MENU_NEW", "MENU_SEND", "MENU_SAVED", "MENU_MSG_LOCATOR",
                                        "MENU_REPEAT"}));
    EXPECT_EQ(grid(kMainMenuTab).currentRow(), rowOf(kMainMenuTab, "MENU_MSG_LOCATOR"));
    EXPECT_TRUE(panel(kMainMenuTab).spinnerEnabled);
    EXPECT_TRUE(form.editor.pendingChanges());
}

TEST_F(SidePanelTest, TickingMovesAMenuRowLastButOnlyMarksAPlaybackRow) {
    fill(kMainMenuTab, kMainMenu);
    select(kMainMenuTab, "MENU_SEND");
    panels.setDontVoiceTicked(kMainMenuTab, true);
    // The ticked row goes from place 20 to 99999, behind the voiced rows but before those already
    // unvoiced, and MENU_SAVED closes the gap by going from 30 to 20.
    EXPECT_EQ(rowsOf(grid(kMainMenuTab)), (std::vector<RowView>{{"MENU_NEW", "1", "10"},
                                                                {"MENU_SAVED", "3", "20"},
                                                                {"MENU_SEND", "2", "99999"},
                                                                {"MENU_MSG_LOCATOR", "5", "99999"},
                                                                {"MENU_REPEAT", "#", "99999"}}));
    EXPECT_FALSE(panel(kMainMenuTab).spinnerEnabled);

    fill(kBodyTab, {{"1", "", "Rewind", "BODY_REWIND"}, {"3", "", "Forward", "BODY_FORWARD"}});
    select(kBodyTab, "BODY_REWIND");
    panels.setDontVoiceTicked(kBodyTab, true);
    // In a playback grid the row stays first and only its order changes to 99999.
    EXPECT_EQ(rowsOf(grid(kBodyTab)),
              (std::vector<RowView>{{"BODY_REWIND", "1", "99999"}, {"BODY_FORWARD", "3", ""}}));
    panels.setDontVoiceTicked(kBodyTab, false);
    // Unticking does not bring back the empty order the row had before the tick: it now holds 999,
    // while the other row is still empty.
    EXPECT_EQ(ordersOf(grid(kBodyTab)), (std::vector<std::string>{"999", ""}));
}

// ---- the order spinner -------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    int tab;
    std::vector<Row> rows;
    // Given by token and not by number, so the test can find the row again after the move and
    // check that it is still the current one.
    const char* selected;
    bool up;
    // Every data row from top to bottom after one click, as token, key and order.
    std::vector<RowView> after;
};

class OrderSpinner : public SidePanelTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(OrderSpinner, MovesTheCurrentRowAndAlwaysMarksAChange) {
    const SpinCase& c = GetParam();
    fill(c.tab, c.rows);
    select(c.tab, c.selected);
    // Drops any mark left by selecting the row, so the pending change checked at the end is the
    // spinner's own.
    settle();

    if (c.up) {
        UpDownMenuOrder_UpClick(panels, c.tab);
    } else {
        UpDownMenuOrder_DownClick(panels, c.tab);
    }

    EXPECT_EQ(rowsOf(grid(c.tab)), c.after);
    // The selection travels with the moved row; further clicks would otherwise move a different
    // action.
    EXPECT_EQ(grid(c.tab).currentRow(), rowOf(c.tab, c.selected));
    // Checked for every case, including those at either end of a grid where no row moves.
    EXPECT_TRUE(form.editor.pendingChanges());
}

const std::vector<Row> kAfterMessage{{"1", "10", "Replay", "MSGMENU_REPLAY"},
                                     {"2", "20", "Save", "MSGMENU_SAVE"},
                                     {"3", "30", "Delete", "MSGMENU_DELETE"}};
// Playback rows carry no order. Moving one changes only the sequence of the rows and leaves the
// order column empty.
const std::vector<Row> kBody{{"1", "", "Rewind", "BODY_REWIND"},
                             {"2", "", "Pause", "BODY_PAUSE"},
                             {"3", "", "Forward", "BODY_FORWARD"}};
// These rows also start without an order, but a move in this grid numbers them: the case below
// expects 10 and 20 afterwards.
const std::vector<Row> kGlobals{{"*6", "", "Faster", "GLOBAL_SPEED_INCREASE"},
                                {"*4", "", "Slower", "GLOBAL_SPEED_DECREASE"}};

// In the menu grids places belong to positions: moving MENU_SEND up gives it 10 and MENU_NEW 20.
// Unvoiced rows keep to the end, so MENU_SAVED, the last voiced row, stays at 30 when moved down
// instead of changing places with MENU_MSG_LOCATOR.
INSTANTIATE_TEST_SUITE_P(
    Moves, OrderSpinner,
    ::testing::Values(
        SpinCase{"MainMenuUpSwapsPlaces",
                 kMainMenuTab,
                 kMainMenu,
                 "MENU_SEND",
                 true,
                 {{"MENU_SEND", "2", "10"},
                  {"MENU_NEW", "1", "20"},
                  {"MENU_SAVED", "3", "30"},
                  {"MENU_MSG_LOCATOR", "5", "99999"},
                  {"MENU_REPEAT", "#", "99999"}}},
        SpinCase{"LastVoicedDownStaysBeforeTheUnvoiced",
                 kMainMenuTab,
                 kMainMenu,
                 "MENU_SAVED",
                 false,
                 {{"MENU_NEW", "1", "10"},
                  {"MENU_SEND", "2", "20"},
                  {"MENU_SAVED", "3", "30"},
                  {"MENU_MSG_LOCATOR", "5", "99999"},
                  {"MENU_REPEAT", "#", "99999"}}},
        SpinCase{"AfterMessageDownSwapsPlaces",
                 kAfterMessageTab,
                 kAfterMessage,
                 "MSGMENU_SAVE",
                 false,
                 {{"MSGMENU_REPLAY", "1", "10"},
                  {"MSGMENU_DELETE", "3", "20"},
                  {"MSGMENU_SAVE", "2", "30"}}},
        SpinCase{"GlobalsUpSwapsPlaces",
                 kGlobalsTab,
                 kGlobals,
                 "GLOBAL_SPEED_DECREASE",
                 true,
                 {{"GLOBAL_SPEED_DECREASE", "*4", "10"}, {"GLOBAL_SPEED_INCREASE", "*6", "20"}}},
        SpinCase{"BodyOnlyMovesTheRow",
                 kBodyTab,
                 kBody,
                 "BODY_FORWARD",
                 true,
                 {{"BODY_REWIND", "1", ""}, {"BODY_FORWARD", "3", ""}, {"BODY_PAUSE", "2", ""}}},
        SpinCase{"UpOnTheFirstRowMovesNothing",
                 kAfterMessageTab,
                 kAfterMessage,
                 "MSGMENU_REPLAY",
                 true,
                 {{"MSGMENU_REPLAY", "1", "10"},
                  {"MSGMENU_SAVE", "2", "20"},
                  {"MSGMENU_DELETE", "3", "30"}}},
        SpinCase{"DownOnTheLastRowMovesNothing",
                 kBodyTab,
                 kBody,
                 "BODY_FORWARD",
                 false,
                 {{"BODY_REWIND", "1", ""}, {"BODY_PAUSE", "2", ""}, {"BODY_FORWARD", "3", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidePanelTest, TheSpinnerOnAnEmptyGridOnlyMarksAChange) {
    // Clicks in both directions with only the heading row present: it must not be moved or
    // renumbered, though a change is still marked.
    UpDownMenuOrder_DownClick(panels, kFooterTab);
    UpDownMenuOrder_UpClick(panels, kFooterTab);
    EXPECT_EQ(grid(kFooterTab).rows(), 1);
    EXPECT_EQ(grid(kFooterTab).text(0, Column::Action), "Action");
    EXPECT_TRUE(form.editor.pendingChanges());
}

// ---- the check boxes ---------------------------------------------------------------------------

TEST_F(SidePanelTest, MessageSettingsEnablesItsFourOptionsWithoutTouchingTheirTicks) {
    // Unticks one of the four first, so their ticks differ. If they were all alike, the test could
    // not tell ticks that were kept from ticks that were all set to one value.
    setupCheckBox_Click(form.ctx, SetupOption::MessageFax, false);
    settle();

    // Unticking the main box disables the four but keeps their ticks, so the user's choices are
    // there again when the box is ticked once more.
    setupCheckBox_Click(form.ctx, SetupOption::MainMessageSettings, false);
    for (SetupOption sub : kMessageSettingsOptions) {
        EXPECT_FALSE(form.editor.setupEnabled(sub));
        EXPECT_EQ(form.editor.setupTicked(sub), sub != SetupOption::MessageFax);
    }
    // Another main option stands for the rest of the tab: disabling must not reach beyond the
    // four.
    EXPECT_TRUE(form.editor.setupEnabled(SetupOption::MainGreetings));
    EXPECT_TRUE(form.editor.pendingChanges());

    setupCheckBox_Click(form.ctx, SetupOption::MainMessageSettings, true);
    for (SetupOption sub : kMessageSettingsOptions) {
        EXPECT_TRUE(form.editor.setupEnabled(sub));
        EXPECT_EQ(form.editor.setupTicked(sub), sub != SetupOption::MessageFax);
    }
}

TEST_F(SidePanelTest, TheDocumentBoxesMarkAChangeSoASaveCanOnlyWriteDocuments) {
    chkGenerateHelp_Click(form.ctx, true);
    EXPECT_TRUE(form.editor.documentFlag(DocumentFlag::GenerateHelp));
    EXPECT_TRUE(form.editor.pendingChanges());
    // Clears the mark from the help box, so that the one checked next can come only from the PDF
    // box.
    settle();
    chkGeneratePDF_Click(form.ctx, true);
    EXPECT_TRUE(form.editor.documentFlag(DocumentFlag::GeneratePdf));
    EXPECT_TRUE(form.editor.pendingChanges());
}

}  // namespace
}  // namespace tessary
