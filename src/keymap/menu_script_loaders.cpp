// Grids 0 (main menu) and 5 (globals), both kept in the menu script.

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "keymap/action_catalogue.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "keymap/loaders.h"
#include "platform/files.h"

namespace tessary {

namespace {

// The Order cell of the entry at `index` in the catalogue.
std::string_view storedOrder(std::size_t index, const SectionKeys& macros) {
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

void loadFromMenuScript(KeymapContext& ctx, const char* procedure, int gridIndex, KeyMenu menu,
                        ScriptReads* reads) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, procedure);
    KeyMapGrid& grid = ctx.editor.grid(gridIndex);
    report.run([&] { beginGridLoad(grid); });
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
    if (!scriptFile) {
        ctx.dialogs.fail("Error - could not find menu definition file=" + path);
        grid.setRedraw(true);
        return;
    }
    std::unique_ptr<SectionKeys> ownKeys;
    const SectionKeys& macros = macrosKeys(scriptFile, reads, ownKeys);
    std::optional<OfferedActions> ownOffer;
    OfferedActions& offer = offeredActions(ctx.host, reads, ownOffer);
    std::string room;  // an action's text from a language library, reused from row to row
    const auto catalogue = actionCatalogue();
    const auto tokens = catalogueTokens();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const CatalogueEntry& entry = catalogue[i];
        if (entry.menu != menu) {
            continue;
        }
        report.run([&] {
            if (!offer.offered(entry)) {
                return;
            }
            const std::string_view token = tokens[i];
            const std::string_view keys = macros.value(token);
            const std::string_view order = storedOrder(i, macros);
            const std::string_view action = mymyLoadStringView(offer.actionTextId(entry), room);
            AddKeyToGrid(ctx, gridIndex, keys, order, action, token);
        });
    }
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
