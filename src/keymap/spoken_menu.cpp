/*
 * Splits the rows that have a key into announced and not announced by the length of their Order,
 * then writes both groups as text in the current language. The result holds row numbers, so it is
 * good only until the grid is sorted or edited.
 */
#include "keymap/spoken_menu.h"

#include <algorithm>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// An order of five characters or more ("99999") keeps the action out of the spoken menu.
constexpr std::size_t kNotVoicedOrderLength = 5;

std::string keyOf(const KeyMapGrid& grid, int r) {
    return trimBlanks(grid.text(r, Column::KeyAssignment));
}

std::string orderOf(const KeyMapGrid& grid, int r) {
    return trimBlanks(grid.text(r, Column::Order));
}

}  // namespace

bool hasSpokenMenu(int tab) {
    return tab == kMainMenuTab || tab == kAfterMessageTab;
}

// Announced rows of equal Order keep their grid order, because the sort is stable.
SpokenMenu spokenMenu(const KeyMapGrid& grid) {
    SpokenMenu menu;
    for (int r = 1; r < grid.rows(); ++r) {
        if (keyOf(grid, r).empty()) {
            continue;
        }
        // Judged by length alone after trimming: "12" is announced and "99999" is not. An empty
        // Order has length 0 and is announced too.
        if (orderOf(grid, r).size() < kNotVoicedOrderLength) {
            menu.announced.push_back(r);
        } else {
            menu.notAnnounced.push_back(r);
        }
    }
    // The server speaks by the stored places; between edits they follow the grid's row order.
    std::stable_sort(menu.announced.begin(), menu.announced.end(),
                     [&](int a, int b) { return orderLess(orderOf(grid, a), orderOf(grid, b)); });
    return menu;
}

std::string spokenMenuText(const KeyMapGrid& grid) {
    const SpokenMenu menu = spokenMenu(grid);
    std::string out;
    for (int r : menu.announced) {
        out += fillPlaceholders(mymyLoadString(ids::kSpokenPress),
                                {actionName(grid, r), keyOf(grid, r)}) +
               "\n";
    }
    // This line does not exclude the next one: a menu may announce nothing and still answer keys.
    if (menu.announced.empty()) {
        out += mymyLoadString(ids::kSpokenNothing) + "\n";
    }
    if (!menu.notAnnounced.empty()) {
        std::string list;
        for (int r : menu.notAnnounced) {
            // Builds a list such as "A (1), B (2)".
            list += (list.empty() ? "" : ", ") + actionName(grid, r) + " (" + keyOf(grid, r) + ")";
        }
        out += fillPlaceholders(mymyLoadString(ids::kSpokenNotAnnounced), {list}) + "\n";
    }
    return out;
}

}  // namespace tessary
