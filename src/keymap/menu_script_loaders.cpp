// Grids 0 (main menu) and 5 (globals), both kept in the menu script.

#include "host/procedure_report.h"
#include "keymap/action_catalogue.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "keymap/loaders.h"
#include "platform/files.h"

namespace tessary {

namespace {

// The Order cell of the entry at `index` in the catalogue.
std::string_view storedOrder(std::size_t index, const SectionKeys& macros) {
    // The catalogue and ordinalKeys() run in step, so one index serves both. Only Stored looks in
    // the script; None gives an empty cell.
    switch (actionCatalogue()[index].order) {
        case OrderSource::Stored:
            return macros.value(ordinalKeys()[index]);
        case OrderSource::NeverVoiced:
            return kOrderNotVoiced;
        case OrderSource::None:
            break;
    }
    return {};
}

// The grid is begun before the path is looked at, so a load that stops early shows no rows of the
// key map loaded before. Each way out after that must turn redraw on again, and a new return needs
// the same.
void loadFromMenuScript(KeymapContext& ctx, const char* procedure, int gridIndex, KeyMenu menu,
                        ScriptReads* reads) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, procedure);
    KeyMapGrid& grid = ctx.editor.grid(gridIndex);
    report.run([&] { beginGridLoad(grid); });
    // Drops the problem left by an earlier load; readScriptForGrids sets a new one if this read
    // fails.
    ctx.editor.setLoadProblem(gridIndex, {});
    const std::string path = ctx.editor.scriptSet().menuScript;
    if (path.empty()) {
        grid.setRedraw(true);  // shown empty
        return;
    }
    std::shared_ptr<const ProfileText> scriptFile;
    if (!readScriptForGrids(ctx, report, path, reads, {gridIndex}, scriptFile)) {
        ctx.editor.noteUnreadScript(path);
        grid.setRedraw(true);
        return;
    }
    // A successful read with a null script means the file is not there, which is told apart from a
    // file that could not be read.
    if (!scriptFile) {
        ctx.dialogs.fail("Error - could not find menu definition file=" + path);
        grid.setRedraw(true);
        return;
    }
    // Owns the keys when there is no shared ScriptReads, so it has to live as long as macros is
    // used.
    std::unique_ptr<SectionKeys> ownKeys;
    const SectionKeys& macros = macrosKeys(scriptFile, reads, ownKeys);
    addCatalogueRows(ctx, report, gridIndex, menu, macros, reads, storedOrder);
    report.run([&] { finishLoadedGrid(ctx, gridIndex); });
    grid.setRedraw(true);
}

}  // namespace

void LoadMainMenuKeyMapInfo(KeymapContext& ctx, ScriptReads* reads) {
    loadFromMenuScript(ctx, "LoadMainMenuKeyMapInfo", kMainMenuTab, KeyMenu::MainMenu, reads);
}

void LoadGlobalsKeyMapInfo(KeymapContext& ctx, ScriptReads* reads) {
    loadFromMenuScript(ctx, "LoadGlobalsKeyMapInfo", kGlobalsTab, KeyMenu::Globals, reads);
}

}  // namespace tessary
