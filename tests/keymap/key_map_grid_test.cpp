// The grid as data: order comparison, sort, row moves, find, drawing switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "keymap/key_map_grid.h"
#include "platform/failure.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::ordersOf;
using test::tokensOf;

// Pins how the key map grid behaves: how order cells compare, how rows sort, move and are found,
// which row numbers fail, and when changes are announced. Fixed cases cover single behaviours,
// while the randomized tests drive the grid beside a simpler model, a second grid or a plain
// vector, and compare the two as they go. This helper builds the small grids from pairs of token
// and order, with the key left empty. The first pair lands in row 1, because row 0 is the header.
KeyMapGrid gridWith(const std::vector<std::pair<std::string, std::string>>& tokenOrders) {
    KeyMapGrid grid;
    for (const auto& [token, order] : tokenOrders) {
        grid.appendRow({"action " + token, "", token, order});
    }
    return grid;
}

// One call of orderLess(a, b) on raw cell texts. A false result says only that a does not come
// before b, so it fits equal cells ("20", "20") as well as a greater one ("10", "9").
struct OrderCase {
    const char* a;
    const char* b;
    bool less;
};

class OrderComparison : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderComparison, NumbersAsNumbersOtherTextAsText) {
    EXPECT_EQ(orderLess(GetParam().a, GetParam().b), GetParam().less)
        << GetParam().a << " < " << GetParam().b;
}

// Several pairs appear in both directions, so an answer that ignored the order of its arguments
// would fail. Read as doubles, 1e400 becomes infinity and ranks above 99999, while 1e-400 and
// -1e-400 both become zero, so the negative one does not come before the other.
INSTANTIATE_TEST_SUITE_P(
    Cells, OrderComparison,
    ::testing::Values(OrderCase{"9", "10", true},  // not "10" < "9"
                      OrderCase{"10", "9", false}, OrderCase{"999", "99999", true},
                      OrderCase{"99999", "999", false}, OrderCase{"20", "20", false},
                      OrderCase{"-5", "3", true}, OrderCase{"2.5", "3", true},
                      // Beyond what a double holds, as the C library reads it.
                      OrderCase{"1e400", "99999", false}, OrderCase{"99999", "1e400", true},
                      OrderCase{"-1e400", "-5", true}, OrderCase{"0.5", "1e-400", false},
                      OrderCase{"-1e-400", "1e-400", false},
                      // Empty is text: it sorts before any digit.
                      OrderCase{"", "3", true}, OrderCase{"3", "", false}));

// Blanks may stand around a number but not inside it, one sign may lead, and an exponent needs
// digits on both sides of the e. A cell of blanks alone is text.
TEST(OrderCells, WhatCountsAsANumber) {
    for (const char* number : {"0", "10", " 30 ", "99999", "-3", "+4", "2.5", "1e3"}) {
        EXPECT_TRUE(isNumericText(number)) << number;
    }
    for (const char* text : {"", " ", "x", "1x", "1 2", "--1", ".", "1e", "e5"}) {
        EXPECT_FALSE(isNumericText(text)) << text;
    }
}

// The window's toolkit takes the number locale from the environment: under German a decimal
// point is no part of a number for the C library. Where the system has no German locale
// installed, one is made from its locale sources (glibc reads LOCPATH on every change).
class GermanNumbers {
public:
    // Called with nullptr, setlocale only reports the current name. It is copied into a string
    // because later setlocale calls may overwrite the buffer it points to.
    GermanNumbers() : m_before(std::setlocale(LC_NUMERIC, nullptr)) {
        // Systems spell the same locale differently. The first name accepted is already in force
        // when setlocale returns, so nothing has to be built.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                return;
            }
        }
#ifndef _WIN32
        // Copied before setenv below, which may invalidate the pointer getenv returned.
        if (const char* path = std::getenv("LOCPATH")) {
            m_locPath = path;
        }
        const std::string folder = m_made.path();
        const std::string make =
            "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        // Where localedef is absent or reports a problem, the locale stays as it was, active()
        // says false and the test is skipped instead of failing.
        if (std::system(make.c_str()) == 0) {
            // LOCPATH names the parent folder, in which the C library looks for a de_DE.UTF-8
            // directory, so it has to be set before the setlocale call that follows.
            setenv("LOCPATH", folder.c_str(), 1);
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        }
#endif
    }
    ~GermanNumbers() {
        // The number locale belongs to the whole process, so without this the tests that run later
        // would read numbers the German way.
        std::setlocale(LC_NUMERIC, m_before.c_str());
#ifndef _WIN32
        if (m_locPath.empty()) {
            unsetenv("LOCPATH");
        } else {
            setenv("LOCPATH", m_locPath.c_str(), 1);
        }
#endif
    }
    // A copy would switch the locale back when it is destroyed, while the original still counts on
    // German numbers.
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

    // Asks the C library what is in force now rather than remembering which attempt worked, so one
    // check covers every way through the constructor.
    bool active() const {
        return std::string(std::localeconv()->decimal_point) == ",";
    }

private:
    std::string m_before;
#ifndef _WIN32
    // Members are destroyed after the destructor's body, so this folder object still exists while
    // the locale made inside it is being switched away from.
    test::TempFolder m_made;
    std::string m_locPath;
#endif
};

TEST(OrderCells, DecimalOrdersCompareAsTheyDoWhateverTheNumberLocale) {
    // Has to stay alive to the end of the test, since its destructor ends the German setting.
    const GermanNumbers german;
    if (!german.active()) {
        GTEST_SKIP() << "no locale with a decimal comma on this system";
    }
    // Some pairs tell numbers from text: as text "10.5" would come before "9", and "1e1" before
    // "9.5", because 1 sorts before 9. Both are expected to be false, as 10.5 is above 9 and 10 is
    // above 9.5.
    const OrderCase cases[] = {
        {"2.5", "2.7", true},  {"2.7", "2.5", false},   {"10.5", "9", false},
        {"1e1", "9.5", false}, {" 2.25 ", "2.3", true},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(orderLess(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
    KeyMapGrid grid = gridWith({{"A", "2.7"}, {"B", "2.5"}, {"C", "2.6"}});
    grid.sortByOrder();
    EXPECT_EQ(tokensOf(grid), (std::vector<std::string>{"B", "C", "A"}));
}

TEST(Grid, StartsWithTheHeaderRowOnly) {
    KeyMapGrid grid;
    // rows() counts the header and dataRowCount() does not, so a grid without data gives 1 and 0.
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.dataRowCount(), 0);
    EXPECT_EQ(grid.text(0, Column::Action), "Action");
    EXPECT_EQ(grid.text(0, Column::KeyAssignment), "Key Assignment");
    EXPECT_EQ(grid.text(0, Column::ActionToken), "ActionToken");
    EXPECT_EQ(grid.text(0, Column::Order), "Order");
}

TEST(Grid, SortByOrderIsStableAndKeepsTheHeader) {
    KeyMapGrid grid = gridWith({{"A", "20"}, {"B", "99999"}, {"C", "10"}, {"D", "20"}, {"E", ""}});
    grid.sortByOrder();
    // The empty order is text and comes first, then 10, the two 20s and 99999. A stays ahead of D
    // because both have 20 and A was appended earlier.
    EXPECT_EQ(tokensOf(grid), (std::vector<std::string>{"E", "C", "A", "D", "B"}));
    EXPECT_EQ(grid.text(0, Column::ActionToken), "ActionToken");
}

TEST(Grid, MoveRowShiftsTheRowsBetween) {
    KeyMapGrid grid = gridWith({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}});
    // The second argument is the row's place after the move: A leaves row 1, B and C each go up
    // one, and A ends in row 3.
    grid.moveRow(1, 3);
    EXPECT_EQ(tokensOf(grid), (std::vector<std::string>{"B", "C", "A", "D"}));
    grid.moveRow(4, 1);
    EXPECT_EQ(tokensOf(grid), (std::vector<std::string>{"D", "B", "C", "A"}));
    EXPECT_THROW(grid.moveRow(0, 2), Failure);  // the header does not move
    // Four data rows make 4 the last valid row, so 5 is the first one beyond the end.
    EXPECT_THROW(grid.moveRow(1, 5), Failure);
}

TEST(Grid, FindRowByToken) {
    KeyMapGrid grid = gridWith({{"MENU_NEW", ""}, {"MENU_SEND", ""}});
    // The result counts the header, so the second token is found in row 2. The second argument
    // turns on matching without regard to case, and -1 means no match.
    EXPECT_EQ(grid.findRow("MENU_SEND", false), 2);
    EXPECT_EQ(grid.findRow("menu_send", false), -1);
    EXPECT_EQ(grid.findRow("menu_send", true), 2);
    EXPECT_EQ(grid.findRow("ActionToken", true), -1);  // the header is no data row
}

TEST(Grid, RowsOutsideTheGridAreAFailure) {
    KeyMapGrid grid = gridWith({{"A", ""}});
    // Caught by hand because EXPECT_THROW checks only the type, and the failure's number matters
    // here too. With the header and one data row, 2 is the first row that does not exist.
    try {
        (void)grid.row(2);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), 9);
    }
    EXPECT_THROW(grid.setCurrentRow(-1), Failure);
    EXPECT_THROW(grid.setText(5, Column::Order, "1"), Failure);
}

TEST(Grid, ShrinkingKeepsTheCurrentRowInside) {
    KeyMapGrid grid = gridWith({{"A", ""}, {"B", ""}, {"C", ""}});
    grid.setCurrentRow(3);
    grid.setRows(2);
    // Two rows are left, the header and one data row, so the current row drops from 3 to the last
    // one that remains.
    EXPECT_EQ(grid.currentRow(), 1);
    grid.setRows(0);  // never below the header row
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.currentRow(), 0);
}

TEST(Grid, RowsAppendedFromTextsAreTheRowsAppendedWholeWhateverTheGridHeldBefore) {
    // Rows appended from their texts take the storage of rows setRows took off: after any mix of
    // shrinking, growing and appending, such a grid holds what a grid given whole rows holds.
    // Short and long texts, so that both kinds of string storage are reused.
    std::mt19937 random(20270101);
    const std::vector<std::string> texts{"",
                                         "1",
                                         "99999",
                                         "HEADER_SKIP_TO_START_OF_MESSAGE",
                                         "Exit message playback",
                                         std::string(300, 'x'),
                                         " 20 "};
    auto text = [&] { return texts[random() % texts.size()]; };
    // Both grids get the same steps and differ only in how a row is appended: as four separate
    // texts, or as a finished row.
    KeyMapGrid fromTexts;
    KeyMapGrid whole;
    for (int step = 0; step < 2000; ++step) {
        // About one step in ten sets the row count to between 0 and 5, which cuts the grid back or
        // grows it. Most others append, so rows taken off are soon followed by new ones.
        const auto choice = random() % 10;
        if (choice == 0) {
            const int count = static_cast<int>(random() % 6);
            fromTexts.setRows(count);
            whole.setRows(count);
        } else if (choice == 1 && fromTexts.rows() > 1) {
            // Texts that are cells of the same grid, while its rows may have to move.
            const int r =
                1 + static_cast<int>(random() % static_cast<unsigned>(fromTexts.rows() - 1));
            // Taken before the append, so the second grid gets the texts as they were even if the
            // first one moves its rows.
            const KeyMapRow copy = fromTexts.row(r);
            // The cells go in at other places than they came from: the old token becomes the
            // action and the old order the key. A cell overwritten before it was read would
            // therefore show up.
            fromTexts.appendRow(fromTexts.text(r, Column::ActionToken),
                                fromTexts.text(r, Column::Order), fromTexts.text(r, Column::Action),
                                fromTexts.text(r, Column::KeyAssignment));
            whole.appendRow({copy.ActionToken, copy.Order, copy.Action, copy.KeyAssignment});
        } else {
            // Braces evaluate the four calls from left to right, so the fixed seed gives the same
            // row on each run, whichever compiler is used.
            KeyMapRow row{text(), text(), text(), text()};
            fromTexts.appendRow(row.Action, row.KeyAssignment, row.ActionToken, row.Order);
            whole.appendRow(std::move(row));
        }
        // Checked before the rows are read by index, since a row outside the grid throws. ASSERT
        // ends the test at the first difference and names its step.
        ASSERT_EQ(fromTexts.rows(), whole.rows()) << "step " << step;
        for (int r = 0; r < whole.rows(); ++r) {
            ASSERT_EQ(fromTexts.row(r), whole.row(r)) << "step " << step << ", row " << r;
        }
        const std::vector<KeyMapRow> wholeRows = whole.dataRows();
        const auto view = fromTexts.dataRowsView();
        // With both end iterators given, std::equal also compares the lengths, so a view with a
        // row too many or too few fails.
        ASSERT_TRUE(std::equal(view.begin(), view.end(), wholeRows.begin(), wholeRows.end()));
    }
}

TEST(Grid, HoldsWhatAListOfRowsHoldsThroughEveryKindOfChange) {
    // The grid keeps the rows setRows takes off for the rows appended next: whatever it keeps,
    // sorting, moving and growing show only the rows a plain list would hold.
    std::mt19937 random(20270102);
    const std::vector<std::string> texts{"",
                                         "10",
                                         "99999",
                                         "x",
                                         "HEADER_SKIP_TO_START_OF_MESSAGE",
                                         " 20 ",
                                         "abc",
                                         std::string(40, 'y')};
    auto text = [&] { return texts[random() % texts.size()]; };
    // The list begins with the header of a fresh grid, so an index into the list is also the row
    // number in the grid.
    std::vector<KeyMapRow> list{KeyMapGrid().row(0)};
    KeyMapGrid grid;
    // Gives 1 to the last row. The callers first check that the list holds more than the header,
    // as the remainder would otherwise be taken by zero.
    auto dataRow = [&] { return 1 + static_cast<int>(random() % (list.size() - 1)); };
    for (int step = 0; step < 3000; ++step) {
        const auto choice = random() % 8;
        if (choice == 0) {
            const auto count = random() % 7;
            grid.setRows(static_cast<int>(count));
            // Never below one, to keep the header. Growing adds default rows, and the grid is
            // expected to show the same even if it has kept old ones.
            list.resize(std::max<std::size_t>(count, 1));
        } else if (choice == 1) {
            KeyMapRow row{text(), text(), text(), text()};
            list.push_back(row);
            grid.appendRow(std::move(row));
        } else if (choice == 2 && list.size() > 1) {
            const int r = dataRow();
            const std::string value = text();
            list[static_cast<std::size_t>(r)].Order = value;
            grid.setText(r, Column::Order, value);
        } else if (choice == 3 && list.size() > 1) {
            const int from = dataRow();
            const int to = dataRow();
            KeyMapRow moving = list[static_cast<std::size_t>(from)];
            list.erase(list.begin() + from);
            // The target counts places after the removal, as in moveRow. If it is the last row,
            // the position equals end(), which insert accepts.
            list.insert(list.begin() + to, moving);
            grid.moveRow(from, to);
        } else if (choice == 4) {
            // The grid's own sort: stable, each row moved left past the rows it orders before.
            for (std::size_t k = 2; k < list.size(); ++k) {
                // Stopping at m == 1 keeps the header out of the sort, and the strict comparison
                // leaves rows with equal orders as they stood.
                for (std::size_t m = k; m > 1 && orderLess(list[m].Order, list[m - 1].Order); --m) {
                    std::swap(list[m], list[m - 1]);
                }
            }
            grid.sortByOrder();
        } else {
            KeyMapRow row{text(), text(), text(), text()};
            list.push_back(row);
            grid.appendRow(row.Action, row.KeyAssignment, row.ActionToken, row.Order);
        }
        ASSERT_EQ(grid.rows(), static_cast<int>(list.size())) << "step " << step;
        ASSERT_EQ(grid.dataRows(), std::vector<KeyMapRow>(list.begin() + 1, list.end()))
            << "step " << step;
        // dataRows() leaves the header out, so it is compared separately.
        ASSERT_EQ(grid.row(0), list[0]);
    }
}

// Numbering the voiced rows and sorting at once gives what writing each number into its cell and
// sorting after gives: orders that only look unvoiced, text, blanks, and more numbered rows than
// fit below the unvoiced number.
TEST(Grid, NumberingTheVoicedRowsAndSortingIsNumberingThenSorting) {
    const std::vector<std::string> orders = {"99999",  " 99999", "99999 ", "",    "10", "99998",
                                             "100000", "abc",    "-1",     "1e3", "999"};
    std::mt19937 random(20270103);
    // Gives 0 to n - 1. n must not be 0, because n - 1 would wrap around.
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto numberThenSort = [](KeyMapGrid& grid) {
        int n = 10;
        for (int r = 1; r < grid.rows(); ++r) {
            // Compared as text, so " 99999" with its blank counts as voiced and gets a number.
            // Unvoiced rows use none up: the orders "5", unvoiced, "abc" become 10, unvoiced, 20.
            if (grid.text(r, Column::Order) != kOrderNotVoiced) {
                grid.setText(r, Column::Order, std::to_string(n));
                n += 10;
            }
        }
        grid.sortByOrder();
    };
    const auto check = [&](const std::vector<std::string>& rowOrders, const std::string& what) {
        KeyMapGrid expected;
        KeyMapGrid grid;
        for (std::size_t i = 0; i < rowOrders.size(); ++i) {
            // Tokens differ in every row, so two rows with equal orders that changed places are
            // noticed.
            const std::string token = "T" + std::to_string(i);
            expected.appendRow("action", "1", token, rowOrders[i]);
            grid.appendRow("action", "1", token, rowOrders[i]);
        }
        numberThenSort(expected);
        grid.numberVoicedAndSort();
        EXPECT_EQ(grid.dataRows(), expected.dataRows()) << what;
    };
    for (int round = 0; round < 500; ++round) {
        // Between 0 and 11 rows, so the grid without data is tried as well.
        std::vector<std::string> rowOrders(below(12));
        for (std::string& order : rowOrders) {
            order = orders[below(orders.size())];
        }
        check(rowOrders, "round " + std::to_string(round));
    }
    // Numbers past 99999 from the ten-thousandth voiced row on: they sort behind the unvoiced.
    std::vector<std::string> many(10'003, "5");
    // Three unvoiced rows leave exactly 10000 voiced ones. The last but one gets 99990 and the
    // very last row gets 100000, which has to sort behind the unvoiced rows.
    many[0] = many[4000] = many[10'001] = kOrderNotVoiced;
    check(many, "10003 rows");
}

TEST(Grid, WhileDrawingIsOffChangesAreAnnouncedOnceWhenItComesBack) {
    KeyMapGrid grid;
    std::vector<KeyMapGrid::Change> seen;
    grid.setChangeHook([&](KeyMapGrid::Change c) { seen.push_back(c); });

    grid.setRedraw(false);
    grid.appendRow({"a", "1", "A", ""});
    grid.appendRow({"b", "2", "B", ""});
    grid.setCurrentRow(2);
    grid.sortByOrder();
    EXPECT_TRUE(seen.empty());
    grid.setRedraw(true);
    // Two appends, a row choice and a sort come down to one entry for each kind of change, content
    // first.
    EXPECT_EQ(seen, (std::vector{KeyMapGrid::Change::Content, KeyMapGrid::Change::CurrentRow}));

    seen.clear();
    // With drawing on, a change is announced at once, without waiting for another setRedraw call.
    grid.setText(1, Column::KeyAssignment, "7");
    EXPECT_EQ(seen, std::vector{KeyMapGrid::Change::Content});

    seen.clear();
    grid.setRedraw(false);
    grid.setRedraw(true);  // nothing changed in between: nothing to announce
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace tessary
