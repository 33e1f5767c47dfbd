// Finding rows: the filter's rule over action names and descriptions, the search by key across
// the offered tabs, and bringing a found row to the front without losing a key being typed.

#include "keymap/row_search.h"
#include "i18n/string_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/string_table.h"
#include "keymap/side_panel.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::TestForm;

// Folding works on the UTF-8 bytes of two-byte letters such as C3 9C to C3 BC, while the
// multiplication sign C3 97, which sits among those capitals, must stay as it is. Some literals
// are split after an escape because a hex escape in C++ takes in the hex digits that follow it:
// "\x9cBER" would swallow the B and the E.
TEST(FoldedCase, SmallLettersForAsciiAndTheLatin1Capitals) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Hear NEW Messages", "hear new messages"},
        {"\xc3\x9c"
         "BER",
         "\xc3\xbc"
         "ber"},                                         // ÜBER
        {"\xc3\x89t\xc3\x89", "\xc3\xa9t\xc3\xa9"},      // ÉTÉ
        {"\xc3\xa9l\xc3\xa8ve", "\xc3\xa9l\xc3\xa8ve"},  // small letters stay
        {"2\xc3\x97"
         "3",
         "2\xc3\x97"
         "3"},                     // the sign × is no letter
        {"\xc3\x9f", "\xc3\x9f"},  // ß has no capital here
        {"*8 #", "*8 #"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldedCase(c.text), c.folded) << c.text;
    }
}

// The filter is cut at blanks into words, and a row stays only if each word occurs somewhere in
// the name or in the description. The words are looked up separately, so "hear unread" passes with
// one word from each text. A filter without words asks for nothing and keeps the row. A hyphen
// does not split, so "new-messages" is searched for as written.
TEST(RowFilter, EveryWordIsInTheNameOrTheDescription) {
    const std::string action = "Hear new messages";
    const std::string description = "Takes subscriber to their new (unread) message stack";
    const struct {
        const char* filter;
        bool kept;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"hear", true},
        {"MESS", true},            // part of a word, any letter case
        {"unread", true},          // the description only
        {"hear unread", true},     // one word in each
        {"  new   stack ", true},  // blanks between and around words
        {"hear saved", false},     // one word in neither
        {"new messages old", false},
        {"new-messages", false},  // one word, not found as written
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchesRowFilter(c.filter, action, description), c.kept) << c.filter;
    }
    // Accented capitals are found by their small letters and back.
    EXPECT_TRUE(
        matchesRowFilter("\xc3\xbc"
                         "ber",
                         "\xc3\x9c"
                         "bersicht",
                         ""));
    // Here the capitals are in the filter and the small letters in the description, with an empty
    // name. Both sides must be folded, and an empty text must not stop the search of the other
    // one.
    EXPECT_TRUE(matchesRowFilter("\xc3\x89T\xc3\x89", "", "Message de l'\xc3\xa9t\xc3\xa9"));
}

using Row = test::LoadedRow;

class RowSearchTest : public ::testing::Test {
protected:
    // The registry starts empty, and the host is set to the newer kind before a grid is filled.
    RowSearchTest() : form(RegFileRegistry::fromBytes("")), panels(form.ctx) {
        form.setVersion(7, 0, 0, 1);
        form.host.setLegacyHost(false);
    }

    void fill(int tab, const std::vector<Row>& rows) {
        test::loadRows(form.ctx, tab, rows);
        form.editor.setPendingChanges(false);
        form.dialogs.clear();
    }
    int rowOf(int tab, const std::string& token) {
        return form.editor.grid(tab).findRow(token, false);
    }
    KeyMatch match(int tab, const std::string& token, bool exact) {
        return {tab, rowOf(tab, token), exact};
    }
    std::string currentToken(int tab) {
        const KeyMapGrid& grid = form.editor.grid(tab);
        return grid.text(grid.currentRow(), Column::ActionToken);
    }
    void type(int tab, const std::string& text) {
        txtKeyAssignment_KeyPress(panels, tab);
        panels.setKeyText(tab, text);
    }

    // Members are built in the order of declaration, and panels takes form.ctx, so form must stay
    // above it.
    TestForm form;
    SidePanels panels;
};

// Key 8 is also the start of 81 and 82, which gives the key search one equal key and two longer
// ones. The places rise down the table, so the rows load as 1 to 6, with the unvoiced one (99999)
// last.
const std::vector<Row> kMainMenu{
    {"1", "10", "Hear new messages", "MENU_NEW"},
    {"2", "20", "Send a message", "MENU_SEND"},
    {"8", "30", "Follow-Me menu", "MENU_FOLLOW_ME_CANCEL"},
    {"81", "40", "Follow-Me Here", "MENU_FOLLOW_ME_HERE"},
    {"82", "50", "Follow-Me Home", "MENU_FOLLOW_ME_HOME"},
    {"5", "99999", "Access message locator", "MENU_MSG_LOCATOR"},
};

TEST_F(RowSearchTest, TheFilterReadsTheDescriptionsTheSidePanelShows) {
    fill(kMainMenuTab, kMainMenu);
    const KeyMapGrid& grid = form.editor.grid(kMainMenuTab);
    // Row 0 holds the headings, so an empty filter gives the six data rows from 1 and never the
    // heading row.
    const std::vector<int> all = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(rowsMatchingFilter(grid, form.host, ""), all);
    // "unread" is in the description of new messages only, "enable" in those of Follow-Me Here
    // and Home (their cancel "Disables" the rule).
    EXPECT_EQ(rowsMatchingFilter(grid, form.host, "unread"),
              std::vector<int>{rowOf(kMainMenuTab, "MENU_NEW")});
    // "follow-me" is found in the action name and "enable" in the description, so the result needs
    // both texts of one row. Matching rows come back in grid order.
    EXPECT_EQ(rowsMatchingFilter(grid, form.host, "follow-me enable"),
              (std::vector<int>{rowOf(kMainMenuTab, "MENU_FOLLOW_ME_HERE"),
                                rowOf(kMainMenuTab, "MENU_FOLLOW_ME_HOME")}));
    EXPECT_EQ(rowsMatchingFilter(grid, form.host, "nothing like it"), std::vector<int>{});
}

// The results run tab by tab, and within a tab equal keys come before keys that only begin with
// the search text. Reply to all (88) is stored above Reply (8) but is listed after it. The key *8
// is left out because 8 is not at its start.
TEST_F(RowSearchTest, FindByKeyListsEqualKeysFirstOnEveryOfferedTab) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"88", "10", "Reply to all", "MSGMENU_REPLY_ALL"},
                            {"8", "20", "Reply", "MSGMENU_REPLY"},
                            {"*8", "30", "Toggle urgency", "MSGMENU_TOGGLE_URGENCY"}});
    fill(kGlobalsTab, {{"8", "", "Speed up", "GLOBAL_SPEED_INCREASE"}});
    form.editor.setTabOffered(kGlobalsTab, false);

    EXPECT_EQ(findByKey(form.editor, "8"),
              (std::vector<KeyMatch>{match(kMainMenuTab, "MENU_FOLLOW_ME_CANCEL", true),
                                     match(kMainMenuTab, "MENU_FOLLOW_ME_HERE", false),
                                     match(kMainMenuTab, "MENU_FOLLOW_ME_HOME", false),
                                     match(kAfterMessageTab, "MSGMENU_REPLY", true),
                                     match(kAfterMessageTab, "MSGMENU_REPLY_ALL", false)}));
    // Blanks around the text are dropped. Row 8 is no match for 81: the row's key must begin with
    // the search text, not the other way round.
    EXPECT_EQ(findByKey(form.editor, " 81 "),
              std::vector<KeyMatch>{match(kMainMenuTab, "MENU_FOLLOW_ME_HERE", true)});
    EXPECT_EQ(findByKey(form.editor, "*"),
              std::vector<KeyMatch>{match(kAfterMessageTab, "MSGMENU_TOGGLE_URGENCY", false)});

    form.editor.setTabOffered(kGlobalsTab, true);
    // The Globals row was in its grid all along; offering the tab is enough to have it searched,
    // and it comes after the tabs before it.
    EXPECT_EQ(findByKey(form.editor, "8").back(),
              match(kGlobalsTab, "GLOBAL_SPEED_INCREASE", true));

    // Unlike the row filter, a blank search finds nothing instead of everything. The text 818 is
    // longer than the key 81 it starts with, so that row does not match either.
    for (const char* nothing : {"", "  ", "8a", "9", "818"}) {
        EXPECT_EQ(findByKey(form.editor, nothing), std::vector<KeyMatch>{}) << nothing;
    }
}

TEST_F(RowSearchTest, BringingARowForwardSelectsItsTabAndRow) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"8", "10", "Reply", "MSGMENU_REPLY"},
                            {"88", "20", "Reply to all", "MSGMENU_REPLY_ALL"}});
    ASSERT_TRUE(form.editor.setCurrentTab(kMainMenuTab));

    EXPECT_TRUE(
        bringRowForward(panels, kAfterMessageTab, rowOf(kAfterMessageTab, "MSGMENU_REPLY_ALL")));
    EXPECT_EQ(form.editor.currentTab(), kAfterMessageTab);
    EXPECT_EQ(currentToken(kAfterMessageTab), "MSGMENU_REPLY_ALL");
    EXPECT_EQ(panels.panel(kAfterMessageTab).keyText, "88");
    // Moving to a row without a typed key is no edit: nothing becomes pending and no message
    // appears.
    EXPECT_FALSE(form.editor.pendingChanges());
    EXPECT_TRUE(form.texts().empty());

    // Neither a tab the window does not offer nor a row outside the data rows.
    form.editor.setTabOffered(kGlobalsTab, false);
    EXPECT_FALSE(bringRowForward(panels, kGlobalsTab, 1));
    // Row 0 is the heading row and 7 is one past the six data rows, so these are the nearest
    // numbers on either side that must be refused.
    EXPECT_FALSE(bringRowForward(panels, kMainMenuTab, 0));
    EXPECT_FALSE(bringRowForward(panels, kMainMenuTab, 7));
    EXPECT_FALSE(bringRowForward(panels, kSetupTab, 1));
    // The refused calls must leave the tab and row of the last successful call in front.
    EXPECT_EQ(form.editor.currentTab(), kAfterMessageTab);
    EXPECT_EQ(currentToken(kAfterMessageTab), "MSGMENU_REPLY_ALL");
}

TEST_F(RowSearchTest, AKeyBeingTypedIsStoredBeforeAnotherRowComesForward) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"8", "10", "Reply", "MSGMENU_REPLY"}});
    ASSERT_TRUE(form.editor.setCurrentTab(kMainMenuTab));
    // The typed key belongs to the row that is current at this moment, so the row is selected
    // before typing.
    selectGridRow(panels, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SEND"));
    type(kMainMenuTab, "7");

    ASSERT_TRUE(bringRowForward(panels, kAfterMessageTab, 1));
    const KeyMapGrid& menu = form.editor.grid(kMainMenuTab);
    // The 7 went into the row it was typed for, replacing its 2, although another tab is in front
    // by now.
    EXPECT_EQ(menu.text(rowOf(kMainMenuTab, "MENU_SEND"), Column::KeyAssignment), "7");
    EXPECT_TRUE(form.editor.pendingChanges());
    EXPECT_EQ(form.editor.currentTab(), kAfterMessageTab);
}

TEST_F(RowSearchTest, ARefusedKeyKeepsItsTabAndRowInFront) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"8", "10", "Reply", "MSGMENU_REPLY"}});
    ASSERT_TRUE(form.editor.setCurrentTab(kMainMenuTab));
    selectGridRow(panels, kMainMenuTab, rowOf(kMainMenuTab, "MENU_SEND"));
    type(kMainMenuTab, "7x");

    EXPECT_FALSE(bringRowForward(panels, kAfterMessageTab, 1));
    EXPECT_EQ(form.texts(), std::vector<std::string>{builtinText(ids::kRefusedKeys)});
    EXPECT_EQ(form.editor.currentTab(), kMainMenuTab);
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SEND");
    EXPECT_EQ(panels.panel(kMainMenuTab).keyText, "7x");  // for the user to correct
    EXPECT_EQ(form.editor.grid(kMainMenuTab)
                  .text(rowOf(kMainMenuTab, "MENU_SEND"), Column::KeyAssignment),
              "2");
}

// A key emptied in the same grid sends its row to the unvoiced block and the rows after it move
// up: the row chosen is still the one that comes forward.
TEST_F(RowSearchTest, TheChosenRowIsFollowedWhenStoringTheTypedKeyMovesIt) {
    fill(kMainMenuTab, kMainMenu);
    ASSERT_TRUE(form.editor.setCurrentTab(kMainMenuTab));
    selectGridRow(panels, kMainMenuTab, rowOf(kMainMenuTab, "MENU_NEW"));
    // Row number 4 is taken before the typed text is stored, as a result list on screen would hold
    // it.
    const int here = rowOf(kMainMenuTab, "MENU_FOLLOW_ME_HERE");
    type(kMainMenuTab, "");

    ASSERT_TRUE(bringRowForward(panels, kMainMenuTab, here));
    // Emptying the first row's key moves Follow-Me Here from row 4 to row 3 and puts Follow-Me
    // Home on row 4. Going by the old number would bring key 82 forward instead of 81.
    EXPECT_NE(rowOf(kMainMenuTab, "MENU_FOLLOW_ME_HERE"), here);  // it did move
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_FOLLOW_ME_HERE");
    EXPECT_EQ(panels.panel(kMainMenuTab).keyText, "81");
}

// Showing a tab runs its row-change routine, which can re-sort the grid (a never-voiced row whose
// order was not yet "99999" is ticked and goes to the unvoiced block): the row asked for is found
// by its action once the tab is shown.
TEST_F(RowSearchTest, TheChosenRowIsFollowedWhenShowingItsTabReSortsIt) {
    fill(kMainMenuTab, kMainMenu);
    fill(kAfterMessageTab, {{"9", "10", "Save/Restore as saved", "MSGMENU_SAVE"},
                            {"7", "20", "Delete", "MSGMENU_DELETE"},
                            {"*6", "99999", "Jump to end of message stack", "MSGMENU_GOTO_LAST"}});
    ASSERT_TRUE(form.editor.setCurrentTab(kMainMenuTab));
    // The goto row first in the spoken order and current, as a script may leave it.
    KeyMapGrid& grid = form.editor.grid(kAfterMessageTab);
    grid.setText(rowOf(kAfterMessageTab, "MSGMENU_GOTO_LAST"), Column::Order, "5");
    grid.sortByOrder();
    grid.setCurrentRow(1);
    const int deleteRow = rowOf(kAfterMessageTab, "MSGMENU_DELETE");

    ASSERT_TRUE(bringRowForward(panels, kAfterMessageTab, deleteRow));
    EXPECT_NE(rowOf(kAfterMessageTab, "MSGMENU_DELETE"), deleteRow);  // it did move
    EXPECT_EQ(currentToken(kAfterMessageTab), "MSGMENU_DELETE");
    EXPECT_EQ(panels.panel(kAfterMessageTab).keyText, "7");
}

}  // namespace
}  // namespace tessary
