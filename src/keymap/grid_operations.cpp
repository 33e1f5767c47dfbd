#include "keymap/grid_operations.h"

#include "host/procedure_report.h"
#include "keymap/key_map_grid.h"
#include "keymap/keymap_context.h"

namespace tessary {

bool isMenuGrid(int gridIndex) {
    return gridIndex == kMainMenuTab || gridIndex == kAfterMessageTab || gridIndex == kGlobalsTab;
}

void AddKeyToGrid(KeymapContext& ctx, int gridIndex, const std::string& keys,
                  const std::string& order, std::string action, std::string token) {
    // A load adds a row per action: the report is made only for a failure.
    const auto onFailure = [&ctx](const Failure& failure) {
        ProcedureReport::ofMainWindow(ctx.dialogs, "AddKeyToGrid").show(failure);
    };
    runStatement(onFailure, [&] {
        std::string k = trimBlanks(keys);
        std::string o = trimBlanks(order);
        if (!o.empty() && !isNumericText(o)) {
            return;
        }
        if (gridIndex < 0 || gridIndex >= kGridCount) {
            return;
        }
        ctx.editor.grid(gridIndex).appendRow(
            KeyMapRow{std::move(action), std::move(k), std::move(token), std::move(o)});
    });
}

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
        if (grid.currentRow() < 1) {
            grid.setCurrentRow(1);
        }
    });
    std::string token;
    report.run([&] { token = grid.text(grid.currentRow(), Column::ActionToken); });
    report.run([&] {
        // Numbers by position first, so the sort keeps the voiced rows in their present order.
        int n = 10;
        for (int r = 1; r < grid.rows(); ++r) {
            if (grid.text(r, Column::Order) != kOrderNotVoiced) {
                grid.setText(r, Column::Order, std::to_string(n));
                n += 10;
            }
        }
    });
    report.run([&] { grid.sortByOrder(); });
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
    grid.setRedraw(false);
    if (grid.dataRowCount() >= 1) {
        grid.setCurrentRow(1);
    }
    grid.setRedraw(true);
    ctx.editor.notify(EditorChange::GridReplaced, gridIndex);
}

}  // namespace tessary
