// Adding rows and ordering a menu grid.

#include <gtest/gtest.h>

#include "keymap/grid_operations.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::ordersOf;
using test::rowsOf;
using test::RowView;
using test::TestForm;
using test::tokensOf;

// These tests add rows to key map grids, sort them and finish a load, then read back tokens,
// orders and the current row. The fixture appends rows directly with chosen orders, so that
// sorting starts from values the adding function might refuse or trim. Menu grids are sorted and
// renumbered in tens with the silent rows last, while the playback grids must come out exactly as
// filled. Two tables of cases cover the adding of a row and the finishing of a load.
class GridOperations : public ::testing::Test {
protected:
    GridOperations() : form(RegFileRegistry::fromBytes("REGEDIT4\r\n")) {}

    // Rows with these orders on a grid; tokens T1, T2, ...
    void fill(int gridIndex, const std::vector<std::string>& orders) {
        KeyMapGrid& grid = form.editor.grid(gridIndex);
        beginGridLoad(grid);
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const std::string token = "T" + std::to_string(i + 1);
            grid.appendRow({"action " + token, "", token, orders[i]});
        }
        // Turned back on here because finishLoadedGrid, which otherwise does it, is not called by
        // this helper.
        grid.setRedraw(true);
    }
    KeyMapGrid& grid(int i) { return form.editor.grid(i); }

    TestForm form;
};

struct AddCase {
    const char* name;
    int grid;
    const char* keys;
    const char* order;
    // When false, the two stored fields below are not read and are left empty in the table.
    bool added;
    const char* storedKeys;
    const char* storedOrder;
};

class AddKey : public GridOperations, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddKey, TrimsAndRefusesSilently) {
    const AddCase& c = GetParam();
    AddKeyToGrid(form.ctx, c.grid, c.keys, c.order, "Hear new messages", "MENU_NEW");
    int rows = 0;
    // Counts over all grids, so a refused row that landed on some other grid would be noticed too.
    for (int g = 0; g < kGridCount; ++g) {
        rows += grid(g).dataRowCount();
    }
    EXPECT_EQ(rows, c.added ? 1 : 0);
    EXPECT_TRUE(form.texts().empty());
    // The refused cases include grid numbers 6 and -1, for which there is no grid to read.
    if (c.added) {
        const KeyMapRow& row = grid(c.grid).row(1);
        EXPECT_EQ(row, (KeyMapRow{"Hear new messages", c.storedKeys, "MENU_NEW", c.storedOrder}));
    }
}

// An empty order is accepted and kept empty, while one that is not a number is refused without a
// message.
INSTANTIATE_TEST_SUITE_P(Rows, AddKey,
                         ::testing::Values(AddCase{"Blanks", 0, " 12 ", " 30 ", true, "12", "30"},
                                           AddCase{"EmptyOrder", 1, "5", "", true, "5", ""},
                                           AddCase{"NotVoiced", 4, "", "99999", true, "", "99999"},
                                           AddCase{"TextOrder", 0, "1", "x", false, "", ""},
                                           AddCase{"GridSix", 6, "1", "10", false, "", ""},
                                           AddCase{"NegativeGrid", -1, "1", "10", false, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// T4 has 999, which still counts as voiced: it comes after 10 and 20 and is renumbered to 30. T2
// with 99999 goes last and keeps its number.
TEST_F(GridOperations, SortRenumbersVoicedRowsAndPutsUnvoicedOnesLast) {
    fill(kMainMenuTab, {"10", "99999", "20", "999"});
    SortGrid(form.ctx, kMainMenuTab);
    EXPECT_EQ(tokensOf(grid(0)), (std::vector<std::string>{"T1", "T3", "T4", "T2"}));
    EXPECT_EQ(ordersOf(grid(0)), (std::vector<std::string>{"10", "20", "30", "99999"}));
}

TEST_F(GridOperations, SortGivesAnEmptyOrderAPlaceByPosition) {
    // The silent row stands between the two empty ones, so T3 has to pass it and gets 20 as the
    // second voiced row.
    fill(kGlobalsTab, {"", "99999", ""});
    SortGrid(form.ctx, kGlobalsTab);
    EXPECT_EQ(rowsOf(grid(5)),
              (std::vector<RowView>{{"T1", "", "10"}, {"T3", "", "20"}, {"T2", "", "99999"}}));
}

TEST_F(GridOperations, SortLeavesThePlaybackGridsAlone) {
    for (int g : {kHeaderTab, kBodyTab, kFooterTab}) {
        // The orders are out of sequence on purpose, so any sorting or renumbering would show.
        fill(g, {"999", "", "99999", "5"});
        const auto before = rowsOf(grid(g));
        SortGrid(form.ctx, g);
        EXPECT_EQ(rowsOf(grid(g)), before) << g;
    }
}

TEST_F(GridOperations, SortKeepsTheSelectionOnItsAction) {
    fill(kAfterMessageTab, {"10", "99999", "20", "30"});
    grid(4).setCurrentRow(2);  // T2, not voiced: moves to the end
    SortGrid(form.ctx, kAfterMessageTab);
    EXPECT_EQ(grid(4).currentRow(), 4);
    EXPECT_EQ(grid(4).text(4, Column::ActionToken), "T2");
}

TEST_F(GridOperations, SortSelectsRowOneWhenNothingIsSelected) {
    fill(kMainMenuTab, {"99999", "10"});
    // Row 0 as the current row means that nothing is selected after a fill.
    ASSERT_EQ(grid(0).currentRow(), 0);
    SortGrid(form.ctx, kMainMenuTab);
    // Row 1 (T1) was made current before sorting, and the selection follows it.
    EXPECT_EQ(grid(0).text(grid(0).currentRow(), Column::ActionToken), "T1");
    EXPECT_EQ(grid(0).currentRow(), 2);
}

TEST_F(GridOperations, SortOfAnEmptyGridDoesNothing) {
    fill(kMainMenuTab, {});
    SortGrid(form.ctx, kMainMenuTab);
    // The one row left is the header.
    EXPECT_EQ(grid(0).rows(), 1);
    EXPECT_TRUE(form.texts().empty());
}

TEST_F(GridOperations, SortMatchesTheSelectedTokenWithoutRegardToCase) {
    KeyMapGrid& g = grid(0);
    beginGridLoad(g);
    g.appendRow({"a", "", "menu_new", "99999"});
    g.appendRow({"b", "", "MENU_SEND", "10"});
    g.setRedraw(true);
    g.setCurrentRow(1);
    SortGrid(form.ctx, kMainMenuTab);
    // The selected row is silent and moves from row 1 to row 2. A selection that stayed on row 1
    // would read MENU_SEND here.
    EXPECT_EQ(g.text(g.currentRow(), Column::ActionToken), "menu_new");
}

struct FinishCase {
    const char* name;
    std::vector<std::string> stored;
    // Each token is T and the position in the stored list, so T2 first means that the second
    // stored row leads.
    std::vector<std::string> tokens;  // in grid order afterwards
    std::vector<std::string> orders;
};

class FinishLoadedGrid : public GridOperations, public ::testing::WithParamInterface<FinishCase> {};

// The stored numbers decide the order; SortGrid then numbers the rows 10, 20, 30 ...
TEST_P(FinishLoadedGrid, StoredNumbersDecideTheOrder) {
    const FinishCase& c = GetParam();
    for (int g : {kMainMenuTab, kAfterMessageTab, kGlobalsTab}) {
        fill(g, c.stored);
        // Switched off again after fill, so the redraw check below passes only if finishLoadedGrid
        // turns it on.
        grid(g).setRedraw(false);
        finishLoadedGrid(form.ctx, g);
        EXPECT_EQ(tokensOf(grid(g)), c.tokens) << g;
        EXPECT_EQ(ordersOf(grid(g)), c.orders) << g;
        EXPECT_EQ(grid(g).currentRow(), 1) << g;
        EXPECT_TRUE(grid(g).redraw()) << g;
    }
}

// Orders are compared as numbers: 7 comes before 40, though as text it would come after. Equal
// orders keep their load order, so of the two rows with 100, T1 stays ahead of T3.
INSTANTIATE_TEST_SUITE_P(
    Stored, FinishLoadedGrid,
    ::testing::Values(
        FinishCase{"ThreeOneTwo", {"3", "1", "2"}, {"T2", "T3", "T1"}, {"10", "20", "30"}},
        // An empty stored order comes first (the empty text sorts before the numbers).
        FinishCase{"WithAnEmptyOne",
                   {"5", "3", "", "9"},
                   {"T3", "T2", "T1", "T4"},
                   {"10", "20", "30", "40"}},
        FinishCase{"NotVoicedLast",
                   {"99999", "40", "99999", "7"},
                   {"T4", "T2", "T1", "T3"},
                   {"10", "20", "99999", "99999"}},
        FinishCase{"NotConsecutiveNorUnique",
                   {"100", "5", "100", "55"},
                   {"T2", "T4", "T1", "T3"},
                   {"10", "20", "30", "40"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No sorting takes place here, but the first row is still made current.
TEST_F(GridOperations, FinishingAPlaybackGridKeepsTheLoadOrder) {
    fill(kBodyTab, {"", "", ""});
    finishLoadedGrid(form.ctx, kBodyTab);
    EXPECT_EQ(tokensOf(grid(2)), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_EQ(ordersOf(grid(2)), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(grid(2).currentRow(), 1);
}

TEST(TrimBlanks, OnlyBlanks) {
    EXPECT_EQ(trimBlanks("  7 "), "7");
    EXPECT_EQ(trimBlanks("   "), "");
    // Only spaces are stripped; a tab counts as part of the text.
    EXPECT_EQ(trimBlanks("\t7"), "\t7");
}

}  // namespace
}  // namespace tessary
