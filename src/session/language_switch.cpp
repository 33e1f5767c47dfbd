#include "session/language_switch.h"

#include "session/form_context.h"
#include "host/procedure_report.h"
#include "session/startup.h"
#include "i18n/localize.h"
#include "keymap/action_catalogue.h"

namespace tessary {

void relabelGridActions(FormContext& ctx) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "relabelGridActions");
    for (int g = 0; g < kGridCount; ++g) {
        KeyMapGrid& grid = ctx.editor.grid(g);
        const bool drawing = grid.redraw();
        // One announcement per grid, not one per row.
        grid.setRedraw(false);
        for (int r = 1; r < grid.rows(); ++r) {
            report.run([&] {
                const CatalogueEntry* entry = findCatalogueEntry(grid.text(r, Column::ActionToken));
                if (entry == nullptr || entry->actionText == 0) {
                    return;
                }
                grid.setText(r, Column::Action, mymyLoadString(actionTextId(*entry, ctx.host)));
            });
        }
        grid.setRedraw(drawing);
    }
}

void autoInitKeyMaps(FormContext& ctx) {
    if (ctx.editor.pendingChanges()) {
        // Reloading would put the stored mappings over the edits while Save still offers to write
        // them. The offered tabs and menus depend on the host version alone, decided at start-up.
        relabelGridActions(ctx);
        return;
    }
    autoInitEditorState(ctx);
    // The reload re-ticks the setup boxes, whose click effects mark a change; nothing was edited,
    // so the key map stays clean and leaving the program does not ask.
    ctx.editor.setPendingChanges(false);
}

}  // namespace tessary
