// Grids 1 to 3 (message header, body, footer) and 4 (after message menu), kept in the message
// script; the resets load them from a predefined script named by the caller.

#include <array>

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "keymap/action_catalogue.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "keymap/loaders.h"
#include "platform/files.h"

namespace tessary {

namespace {

// The script to read, or nothing (after the message when it is missing or unreadable).
bool openMessageScript(KeymapContext& ctx, const ProcedureReport& report, const std::string& file,
                       const char* missingMessage, ScriptReads* reads,
                       std::initializer_list<int> grids,
                       std::shared_ptr<const ProfileText>& script) {
    for (int grid : grids) {
        ctx.editor.setLoadProblem(grid, {});
    }
    const std::string path = file.empty() ? ctx.editor.scriptSet().messageScript : file;
    if (path.empty()) {
        return false;
    }
    if (!readScriptForGrids(ctx, report, path, reads, grids, script)) {
        if (file.empty()) {
            ctx.editor.noteUnreadScript(path);  // a reset's predefined script is never written
            // Rows of the key map loaded before would pass for this script's: the tabs show none.
            for (int grid : grids) {
                report.run([&] { beginGridLoad(ctx.editor.grid(grid)); });
                ctx.editor.grid(grid).setRedraw(true);
            }
        }
        return false;
    }
    if (!script) {
        ctx.dialogs.fail(missingMessage + path);
        return false;
    }
    return true;
}

// The goto actions are never spoken in this menu, whatever the script stores.
std::string_view afterMessageOrder(std::size_t index, const SectionKeys& macros) {
    if (actionCatalogue()[index].order == OrderSource::NeverVoiced) {
        return kOrderNotVoiced;
    }
    return macros.value(ordinalKeys()[index]);
}

}  // namespace

void LoadVCRKeyMapInfo(KeymapContext& ctx, const std::string& file, ScriptReads* reads) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "LoadVCRKeyMapInfo");
    std::shared_ptr<const ProfileText> scriptFile;
    if (!openMessageScript(ctx, report, file, "Error, could not load SubMsgPlayback script file=",
                           reads, {kHeaderTab, kBodyTab, kFooterTab}, scriptFile)) {
        return;  // the three grids keep their rows
    }
    std::unique_ptr<SectionKeys> ownKeys;
    const SectionKeys& macros = macrosKeys(scriptFile, reads, ownKeys);
    std::optional<OfferedActions> ownOffer;
    OfferedActions& offer = offeredActions(ctx.host, reads, ownOffer);
    std::string room;  // an action's text from a language library, reused from row to row
    // Whether each playback action is offered and its text, found for the first grid and the same
    // for the other two; a text from a language library lasts in `room` only until the next row.
    struct Known {
        bool known = false;
        bool offered = false;
        std::string_view action;
    };
    const auto catalogue = actionCatalogue();
    std::array<Known, 64> known{};  // by place among the playback actions; more are not kept
    for (int gridIndex : {kHeaderTab, kBodyTab, kFooterTab}) {
        KeyMapGrid& grid = ctx.editor.grid(gridIndex);
        const auto tokens = playbackKeys(gridIndex);
        report.run([&] { beginGridLoad(grid); });
        std::size_t place = 0;
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const CatalogueEntry& entry = catalogue[i];
            if (entry.menu != KeyMenu::Playback) {
                continue;
            }
            Known* const kept = place < known.size() ? &known[place] : nullptr;
            ++place;
            report.run([&] {
                Known row = kept ? *kept : Known{};
                if (!row.known) {
                    row.offered = offer.offered(entry);
                    if (row.offered) {
                        row.action = mymyLoadStringView(offer.actionTextId(entry), room);
                    }
                    row.known = row.action.data() != room.data();
                    if (kept) {
                        *kept = row;
                    }
                }
                if (!row.offered) {
                    return;
                }
                const std::string_view token = tokens[i];
                AddKeyToGrid(ctx, gridIndex, macros.value(token), "", row.action, token);
            });
        }
        report.run([&] { finishLoadedGrid(ctx, gridIndex); });
        grid.setRedraw(true);
    }
}

void LoadAfterMessageKeyMapInfo(KeymapContext& ctx, const std::string& file, ScriptReads* reads) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "LoadAfterMessageKeyMapInfo");
    std::shared_ptr<const ProfileText> scriptFile;
    if (!openMessageScript(ctx, report, file, "SubMsgPlay script file could not be found=", reads,
                           {kAfterMessageTab}, scriptFile)) {
        return;  // grid 4 keeps its rows
    }
    std::unique_ptr<SectionKeys> ownKeys;
    const SectionKeys& macros = macrosKeys(scriptFile, reads, ownKeys);
    KeyMapGrid& grid = ctx.editor.grid(kAfterMessageTab);
    report.run([&] { beginGridLoad(grid); });
    addCatalogueRows(ctx, report, kAfterMessageTab, KeyMenu::AfterMessage, macros, reads,
                     afterMessageOrder);
    report.run([&] { finishLoadedGrid(ctx, kAfterMessageTab); });
    grid.setRedraw(true);
}

}  // namespace tessary
