#include "session/language_switch.h"

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "keymap/action_catalogue.h"
#include "keymap/side_panel.h"
#include "platform/text_case.h"
#include "session/form_context.h"
#include "session/startup.h"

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

namespace {

bool anyTypedKey(const SidePanels& panels) {
    for (int t = 0; t < kGridCount; ++t) {
        if (panels.holdsTypedKey(t)) {
            return true;
        }
    }
    return false;
}

// The descriptions in the new language; the key boxes keep what the user typed into them.
void relabelSidePanels(SidePanels& panels) {
    KeymapContext& ctx = panels.context();
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "relabelSidePanels");
    for (int t = 0; t < kGridCount; ++t) {
        report.run([&] {
            const KeyMapGrid& grid = ctx.editor.grid(t);
            const int r = grid.currentRow();
            if (r < 1 || r >= grid.rows() || trimBlanks(grid.text(r, Column::Action)).empty()) {
                return;  // the panel shows no row
            }
            panels.setDescription(
                t, trimBlanks(FetchDescription(ctx, grid.text(r, Column::ActionToken))));
        });
    }
}

}  // namespace

void autoInitKeyMaps(FormContext& ctx, SidePanels& panels) {
    if (ctx.editor.pendingChanges() || anyTypedKey(panels)) {
        // Reloading would put the stored mappings over the edits while Save still offers to write
        // them, and drop a key being typed. The offered tabs and menus depend on the host version
        // alone, decided at start-up.
        relabelGridActions(ctx);
        relabelSidePanels(panels);
        return;
    }
    autoInitEditorState(ctx);
    // The reload re-ticks the setup boxes, whose click effects mark a change; nothing was edited,
    // so the key map stays clean and leaving the program does not ask.
    ctx.editor.setPendingChanges(false);
}

}  // namespace tessary
