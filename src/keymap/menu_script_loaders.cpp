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

// Chooses the order by the entry's kind: only Stored entries read the script, under the ordinal
// prefix plus the token. NeverVoiced gives a fixed order and None an empty one.
std::string storedOrder(const CatalogueEntry& entry, const ProfileText& script) {
    switch (entry.order) {
        case OrderSource::Stored:
            return strReadIniValue(kMacrosSection, std::string(kOrdinalPrefix) + entry.token,
                                   script);
        case OrderSource::NeverVoiced:
            return kOrderNotVoiced;
        case OrderSource::None:
            break;
    }
    return {};
}

// Fills one grid with the catalogue entries of one menu, in catalogue order. Each way out calls
// setRedraw(true), and a new early return must do so too.
void loadFromMenuScript(KeymapContext& ctx, const char* procedure, int gridIndex, KeyMenu menu,
                        ScriptReads* reads) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, procedure);
    KeyMapGrid& grid = ctx.editor.grid(gridIndex);
    report.run([&] { beginGridLoad(grid); });
    const std::string path = ctx.editor.scriptSet().menuScript;
    if (path.empty()) {
        grid.setRedraw(true);  // shown empty
        return;
    }
    if (!scriptExists(path, reads)) {
        ctx.dialogs.fail("Error - could not find menu definition file=" + path);
        grid.setRedraw(true);
        return;
    }
    std::shared_ptr<const ProfileText> scriptFile;
    // The result is tested here, unlike at the other steps, because without a script there is
    // nothing to dereference below.
    if (!report.run([&] { scriptFile = readScript(path, reads); })) {
        grid.setRedraw(true);
        return;
    }
    const ProfileText& script = *scriptFile;
    for (const CatalogueEntry& entry : actionCatalogue()) {
        if (entry.menu != menu) {
            continue;
        }
        // Each entry runs on its own, so a failure is reported for that entry and the loop goes
        // on. The return inside leaves only the lambda, skipping an action this host does not
        // offer.
        report.run([&] {
            if (!isOffered(entry, ctx.host)) {
                return;
            }
            const std::string keys = strReadIniValue(kMacrosSection, entry.token, script);
            const std::string order = storedOrder(entry, script);
            AddKeyToGrid(ctx, gridIndex, keys, order, mymyLoadString(actionTextId(entry, ctx.host)),
                         entry.token);
        });
    }
    // Comes after the loop because it works on the grid with its rows added.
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
