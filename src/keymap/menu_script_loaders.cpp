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

// The Order cell of an entry, read into `order`; `key` is room for the script key's name.
void storedOrder(const CatalogueEntry& entry, std::string_view token, const ProfileText& script,
                 std::string& key, std::string& order) {
    switch (entry.order) {
        case OrderSource::Stored:
            key.assign(kOrdinalPrefix).append(token);
            order = strReadIniValue(macrosSection(), key, script);
            return;
        case OrderSource::NeverVoiced:
            order.assign(kOrderNotVoiced);
            return;
        case OrderSource::None:
            break;
    }
    order.clear();
}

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
    std::shared_ptr<const ProfileText> scriptFile;
    if (!report.run([&] { scriptFile = readScriptIfThere(path, reads); })) {
        grid.setRedraw(true);
        return;
    }
    if (!scriptFile) {
        ctx.dialogs.fail("Error - could not find menu definition file=" + path);
        grid.setRedraw(true);
        return;
    }
    const ProfileText& script = *scriptFile;
    OfferedActions offer(ctx.host);
    // Reused from row to row.
    std::string key;
    std::string keys;
    std::string order;
    std::string action;
    for (const CatalogueEntry& entry : actionCatalogue()) {
        if (entry.menu != menu) {
            continue;
        }
        report.run([&] {
            if (!offer.offered(entry)) {
                return;
            }
            const std::string_view token(entry.token);
            key.assign(token);
            keys = strReadIniValue(macrosSection(), key, script);
            storedOrder(entry, token, script, key, order);
            mymyLoadString(offer.actionTextId(entry), action);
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
