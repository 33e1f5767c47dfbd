/*
 * Reverts a row or a whole tab of the key map editor to its stored state, keeps the menu grids
 * numbered and sorted, and gives a grid load its first and last step. A revert prepares the new
 * rows on a copy, swaps them in under an edit scope, announces the change and lets the editor
 * decide afresh whether changes are pending. Row 0 of a grid is its header, so data index i is
 * grid row i + 1. Drawing is off while rows are exchanged, and rows are found again by token
 * because their numbers move.
 */
#include "keymap/grid_operations.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "host/procedure_report.h"
#include "keymap/key_map_grid.h"
#include "keymap/keymap_context.h"

namespace tessary {

namespace {

bool voiced(const KeyMapRow& row) {
    return trimBlanks(row.Order) != kOrderNotVoiced;
}

// Keeping one row keeps the header and drops the data. A current row outside 1 .. rows() - 1 falls
// back to row 1; a grid left without data rows gets no selection here.
void replaceRows(KeyMapGrid& grid, std::vector<KeyMapRow> rows, int current) {
    grid.setRedraw(false);
    grid.setRows(1);
    for (KeyMapRow& row : rows) {
        grid.appendRow(std::move(row));
    }
    if (current >= 1 && current < grid.rows()) {
        grid.setCurrentRow(current);
    } else if (grid.rows() > 1) {
        grid.setCurrentRow(1);
    }
    grid.setRedraw(true);
}

}  // namespace

// The stored rows are searched as well because rowChanged is also true for a row whose action was
// not stored, and such a row has nothing to go back to. A row number out of range is turned down
// by rowChanged, before its text is read.
bool rowRevertible(const KeyMapEditor& editor, int gridIndex, int row) {
    if (!editor.rowChanged(gridIndex, row)) {
        return false;
    }
    const std::string& token = editor.grid(gridIndex).text(row, Column::ActionToken);
    const std::vector<KeyMapRow>& stored = editor.storedGrid(gridIndex).rows;
    return std::any_of(stored.begin(), stored.end(),
                       [&](const KeyMapRow& r) { return r.ActionToken == token; });
}

bool revertRow(KeymapContext& ctx, int gridIndex, int row) {
    KeyMapEditor& editor = ctx.editor;
    KeyMapGrid& grid = editor.grid(gridIndex);
    if (!rowRevertible(editor, gridIndex, row)) {
        return false;
    }
    const std::string token = grid.text(row, Column::ActionToken);
    const std::vector<KeyMapRow>& stored = editor.storedGrid(gridIndex).rows;
    const auto storedAt = std::find_if(stored.begin(), stored.end(),
                                       [&](const KeyMapRow& r) { return r.ActionToken == token; });
    if (storedAt == stored.end()) {
        return false;
    }
    const bool menu = isMenuGrid(gridIndex);
    std::vector<KeyMapRow> rows = grid.dataRows();
    KeyMapRow moving = rows[static_cast<std::size_t>(row - 1)];
    // Taken out before the ranks are counted, so that the row does not count towards its own new
    // place.
    rows.erase(rows.begin() + (row - 1));
    moving.KeyAssignment = storedAt->KeyAssignment;
    moving.Order = storedAt->Order;

    // The rows that give a place: held by both states and, on a menu grid, voiced by both.
    std::unordered_map<std::string, const KeyMapRow*> now;
    for (const KeyMapRow& r : rows) {
        now.emplace(r.ActionToken, &r);
    }
    std::unordered_map<std::string, bool> placing;
    for (const KeyMapRow& s : stored) {
        const auto found = now.find(s.ActionToken);
        if (found != now.end() && (!menu || (voiced(s) && voiced(*found->second)))) {
            placing.emplace(s.ActionToken, true);
        }
    }
    std::size_t at = 0;
    if (menu && !voiced(moving)) {
        // No place in the spoken menu: the sort puts it behind the voiced rows.
        at = rows.size();
    } else {
        int rank = 0;
        // Stored A, B, C and now C, A, B: reverting C leaves A, B and gives rank 2, and the loop
        // below ends with at = 2, behind B. Rank 0 leaves at = 0, the front.
        for (auto it = stored.begin(); it != storedAt; ++it) {
            rank += placing.count(it->ActionToken) != 0 ? 1 : 0;
        }
        // After the rank-th row that gives a place, so that the row's own rank is the stored one.
        for (std::size_t i = 0; i < rows.size() && rank > 0; ++i) {
            if (placing.count(rows[i].ActionToken) != 0) {
                --rank;
                at = i + 1;
            }
        }
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(moving));

    // Opened before the grid is touched, so that the step is measured against the old rows; the
    // row's name is also read while the row is still in its old place.
    KeyMapEditor::EditScope edit(
        editor, EditSubject{EditKind::RevertRow, gridIndex, token, grid.text(row, Column::Action)});
    replaceRows(grid, std::move(rows), static_cast<int>(at) + 1);
    if (menu) {
        // The restored Order may equal another row's number. SortGrid numbers the voiced rows by
        // position first, so the place chosen above decides, not that number.
        SortGrid(ctx, gridIndex);
    }
    editor.notify(EditorChange::GridReplaced, gridIndex);
    editor.settlePendingChanges();
    return true;
}

bool revertTab(KeymapContext& ctx, int tab) {
    KeyMapEditor& editor = ctx.editor;
    if (!editor.tabChanged(tab)) {
        return false;
    }
    KeyMapEditor::EditScope edit(editor, EditSubject{EditKind::RevertTab, tab});
    if (tab == kSetupTab) {
        for (SetupOption option : kSetupClearOrder) {
            editor.setSetupTicked(option, editor.storedSetupTicked(option));
        }
    } else {
        KeyMapGrid& grid = editor.grid(tab);
        const int current = grid.currentRow();
        const std::string token =
            current >= 1 && current < grid.rows() ? grid.text(current, Column::ActionToken) : "";
        // A copy, because names are written into it and the stored rows must stay as they are. The
        // names have to be looked up before replaceRows empties the grid.
        std::vector<KeyMapRow> rows = editor.storedGrid(tab).rows;
        for (KeyMapRow& row : rows) {
            const int r = grid.findRow(row.ActionToken, false);
            if (r >= 1) {
                row.Action = grid.text(r, Column::Action);  // the name in today's language
            }
        }
        replaceRows(grid, std::move(rows), 1);
        const int r = grid.findRow(token, false);
        if (r >= 1) {
            grid.setCurrentRow(r);
        }
        editor.notify(EditorChange::GridReplaced, tab);
    }
    editor.settlePendingChanges();
    return true;
}

namespace detail {

void reportAddKeyToGridFailure(KeymapContext& ctx, const std::exception& e) {
    ProcedureReport::ofMainWindow(ctx.dialogs, "AddKeyToGrid").show(asFailure(e));
}

}  // namespace detail

void SortGrid(KeymapContext& ctx, int gridIndex) {
    if (!isMenuGrid(gridIndex)) {
        return;
    }
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "SortGrid");
    KeyMapGrid& grid = ctx.editor.grid(gridIndex);
    const bool drawing = grid.redraw();
    grid.setRedraw(false);
    if (grid.dataRowCount() < 1) {
        grid.setRedraw(drawing);
        return;
    }
    report.run([&] {
        // Without a current row there would be no token to find again after the sort.
        if (grid.currentRow() < 1) {
            grid.setCurrentRow(1);
        }
    });
    std::string token;
    report.run([&] { token = grid.text(grid.currentRow(), Column::ActionToken); });
    // Numbers by position first, so the sort keeps the voiced rows in their present order.
    report.run([&] { grid.numberVoicedAndSort(); });
    report.run([&] {
        const int r = grid.findRow(token, true);
        if (r >= 1) {
            grid.setCurrentRow(r);
        }
    });
    grid.setRedraw(true);
}

void beginGridLoad(KeyMapGrid& grid) {
    grid.setRedraw(false);
    grid.setRows(1);
}

void finishLoadedGrid(KeymapContext& ctx, int gridIndex) {
    KeyMapGrid& grid = ctx.editor.grid(gridIndex);
    grid.setRedraw(false);
    if (isMenuGrid(gridIndex)) {
        // The stored numbers decide the first order; they need not be consecutive or unique.
        grid.sortByOrder();
    }
    SortGrid(ctx, gridIndex);
    // SortGrid ends with drawing on for a menu grid that has rows, so it goes off again until row
    // 1 is current.
    grid.setRedraw(false);
    if (grid.dataRowCount() >= 1) {
        grid.setCurrentRow(1);
    }
    grid.setRedraw(true);
    ctx.editor.notify(EditorChange::GridLoaded, gridIndex);
    ctx.editor.notify(EditorChange::GridReplaced, gridIndex);
}

}  // namespace tessary
