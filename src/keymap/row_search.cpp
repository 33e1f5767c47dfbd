/*
 * Narrows a grid to the rows that hold the typed words, finds rows by key across the tabs, and
 * selects a found row. The filter compares case-folded copies of the texts, while the key search
 * compares trimmed keys. Both hand out row numbers that hold only until the grid is next sorted,
 * so bringRowForward remembers the row's action token before anything can move and looks the row
 * up again. Data rows start at 1, and row 0 is passed over throughout.
 */
#include "keymap/row_search.h"

#include <algorithm>

#include "keymap/action_catalogue.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "keymap/key_rules.h"
#include "keymap/keymap_context.h"
#include "keymap/side_panel.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// Runs of blanks and tabs count as one break and never give an empty word: " a  b " gives "a" and
// "b".
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string has no promised content, so it is emptied before the next
                // word is gathered.
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

// Folds in place and keeps the byte length: "É" is C3 89 in UTF-8 and becomes C3 A9, "é". Other
// multi-byte characters stay as they are.
std::string foldedCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0 .. U+00DE are the capitals of U+00E0 .. U+00FE; U+00D7 is the sign "×".
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                out[i + 1] = static_cast<char>(next + 0x20);
            }
            ++i;
        }
    }
    return out;
}

bool matchesRowFilter(const std::string& filter, const std::string& action,
                      const std::string& description) {
    const std::string foldedAction = foldedCase(action);
    const std::string foldedDescription = foldedCase(description);
    // The words may be found in different texts, one in the action and another in the description,
    // and a word may match inside a longer one.
    for (const std::string& word : wordsOf(foldedCase(filter))) {
        if (foldedAction.find(word) == std::string::npos &&
            foldedDescription.find(word) == std::string::npos) {
            return false;
        }
    }
    return true;
}

std::vector<int> rowsMatchingFilter(const KeyMapGrid& grid, const HostEnvironment& host,
                                    const std::string& filter) {
    // Found once up front, so that without words no description has to be fetched for any row.
    const bool keepsAll = wordsOf(filter).empty();
    std::vector<int> rows;
    for (int r = 1; r < grid.rows(); ++r) {
        if (keepsAll ||
            matchesRowFilter(filter, grid.text(r, Column::Action),
                             actionDescription(host, grid.text(r, Column::ActionToken)))) {
            rows.push_back(r);
        }
    }
    return rows;
}

std::vector<KeyMatch> findByKey(const KeyMapEditor& editor, const std::string& typed) {
    std::string keys;
    // Empty keys must stop here: every row without a key would equal them, and every other key
    // would count as starting with them.
    if (!isAcceptableKeyText(typed, &keys) || keys.empty()) {
        return {};
    }
    std::vector<KeyMatch> matches;
    for (int tab = 0; tab < kGridCount; ++tab) {
        if (!editor.tabOffered(tab)) {
            continue;
        }
        const KeyMapGrid& grid = editor.grid(tab);
        // Longer keys wait here until the tab is done. Typing 1 in a grid with the keys 12, 1 and
        // 13 in rows 1 to 3 gives rows 2, 1, 3.
        std::vector<KeyMatch> longer;
        for (int r = 1; r < grid.rows(); ++r) {
            const std::string key = trimBlanks(grid.text(r, Column::KeyAssignment));
            if (key == keys) {
                matches.push_back({tab, r, true});
            } else if (key.size() > keys.size() && key.compare(0, keys.size(), keys) == 0) {
                longer.push_back({tab, r, false});
            }
        }
        matches.insert(matches.end(), longer.begin(), longer.end());
    }
    return matches;
}

bool bringRowForward(SidePanels& panels, int tab, int row) {
    KeyMapEditor& editor = panels.context().editor;
    if (tab < 0 || tab >= kGridCount || !editor.tabOffered(tab)) {
        return false;
    }
    const KeyMapGrid& grid = editor.grid(tab);
    if (row < 1 || row >= grid.rows()) {
        return false;
    }
    // Storing the typed key may move rows (a key left empty sends its row to the unvoiced
    // block), and so may showing the tab (its current row's panel can re-sort the grid): the row
    // is followed by its action, once the tab is in front.
    const std::string token = grid.text(row, Column::ActionToken);
    if (!commitTypedKey(panels)) {
        return false;
    }
    // The action is looked for before the tab changes, so a row that has gone leaves the current
    // tab in front.
    if (grid.findRow(token, false) < 1 || !editor.setCurrentTab(tab)) {
        return false;
    }
    // Looked up a second time because the tab change may have moved the row since the check above.
    const int now = grid.findRow(token, false);
    if (now < 1) {
        return false;
    }
    selectGridRow(panels, tab, now);
    return true;
}

}  // namespace tessary
