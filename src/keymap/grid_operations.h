#pragma once
// The operations every loader, reset and edit goes through to fill and order a grid.

#include <exception>
#include <string>
#include <string_view>

#include "keymap/keymap_context.h"
#include "platform/text_case.h"  // trimBlanks, used with the grid cells

namespace tessary {

// Appends a row (keys and order without blanks at their ends) to grid 0 to 5. An order that is
// neither empty nor a number, or another grid index, silently adds nothing.
inline void AddKeyToGrid(KeymapContext& ctx, int gridIndex, std::string_view keys,
                         std::string_view order, std::string_view action, std::string_view token);

// Grids 0, 4 and 5 only: numbers the rows that are not "99999" 10, 20, 30 ... in their present
// order, sorts by Order (so the "99999" rows end up last) and selects again the row of the token
// that was selected (letter case ignored). Other grids are left as they are.
void SortGrid(KeymapContext& ctx, int gridIndex);

// A loader's first step on a grid: drawing off, only the header row left.
void beginGridLoad(KeyMapGrid& grid);
// A loader's last step: on grids 0, 4 and 5 the rows are put in the order of their stored numbers
// and SortGrid renumbers them; row 1 becomes current and drawing is switched on again. The editor
// then announces the grid as replaced, so that whatever showed its old rows follows.
void finishLoadedGrid(KeymapContext& ctx, int gridIndex);

// Puts a changed row of grid 0 to 5 back as stored: its key, its voicing and its place (its rank
// among the rows both states place, so the rows it passed follow it back), recorded as one undo
// step; the row stays current. False, and nothing changes, for a row not changed or whose action
// was not stored.
bool revertRow(KeymapContext& ctx, int gridIndex, int row);
// A changed row whose action was stored: what revertRow acts on.
bool rowRevertible(const KeyMapEditor& editor, int gridIndex, int row);
// Every row of a key map tab, or every option of the Setup tab, as stored; one undo step. False
// when the tab holds no change.
bool revertTab(KeymapContext& ctx, int tab);

namespace detail {
// trimBlanks without the copy.
inline std::string_view withoutBlankEnds(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}
void reportAddKeyToGridFailure(KeymapContext& ctx, const std::exception& e);
}  // namespace detail

// Inline: a load adds each of its rows through it.
inline void AddKeyToGrid(KeymapContext& ctx, int gridIndex, std::string_view keys,
                         std::string_view order, std::string_view action, std::string_view token) {
    try {
        const std::string_view o = detail::withoutBlankEnds(order);
        if ((!o.empty() && !isNumericText(o)) || gridIndex < 0 || gridIndex >= kGridCount) {
            return;
        }
        ctx.editor.grid(gridIndex).appendRow(action, detail::withoutBlankEnds(keys), token, o);
    } catch (const std::exception& e) {
        detail::reportAddKeyToGridFailure(ctx, e);
    }
}

}  // namespace tessary
