#pragma once
// Finding rows: the filter above the grids, which keeps the rows whose action name or description
// holds what the user typed, and the search by key across the tabs; and bringing a found row to
// the front. Nothing here renumbers a grid: a filter only says which rows to show.

#include <string>
#include <string_view>
#include <vector>

namespace tessary {

class HostEnvironment;
class KeyMapEditor;
class KeyMapGrid;
class SidePanels;

// The text in small letters for comparing: the ASCII letters and the accented capitals of the
// Latin-1 range, in UTF-8 (the texts of the three languages the program ships).
std::string foldedCase(std::string_view text);

// Whether every word of the filter (words are split at blanks) is found in the action's name or
// in its description, letter case aside. A filter without words keeps every row.
bool matchesRowFilter(const std::string& filter, const std::string& action,
                      const std::string& description);

// The data rows of the grid the filter keeps, in grid order; the descriptions are those the side
// panel shows on this host.
std::vector<int> rowsMatchingFilter(const KeyMapGrid& grid, const HostEnvironment& host,
                                    const std::string& filter);

struct KeyMatch {
    int tab = 0;
    int row = 0;         // a data row of the tab's grid
    bool exact = false;  // the key is the typed text itself, not a longer one it starts
    bool operator==(const KeyMatch&) const = default;
};

// The rows of the offered key map tabs whose key equals the typed keys or starts with them
// (blanks at the ends of either aside): tab by tab, within a tab the equal keys first, each group
// in grid order. A text of anything but telephone keys, or none, finds nothing.
std::vector<KeyMatch> findByKey(const KeyMapEditor& editor, const std::string& typed);

// Brings the row of the tab to the front as clicking the tab and then the row would. A key typed
// into the current tab's key box and not stored yet is validated first, as leaving the box does;
// when it is refused, or the tab is not offered, or the row is not a data row, nothing else
// happens and the result is false.
bool bringRowForward(SidePanels& panels, int tab, int row);

}  // namespace tessary
