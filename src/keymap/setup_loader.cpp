// The eight setup options of the Setup tab, kept in the setup script.

#include "host/procedure_report.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "keymap/loaders.h"
#include "keymap/writers_common.h"

namespace tessary {

void LoadSetupInfo(KeymapContext& ctx, ScriptReads* reads) {
    const auto report = ProcedureReport::withFixedPrefix(ctx.dialogs, "Error ", "LoadSetupInfo",
                                                         Owner::form("frmMain"));
    // usableSetupScript's test and message, with the script read before it is looked for.
    const std::string path = ctx.editor.scriptSet().setupScript;
    if (!ctx.editor.tabOffered(kSetupTab) || path.empty()) {
        return;
    }
    std::shared_ptr<const ProfileText> scriptFile;
    if (!report.run([&] { scriptFile = readScriptIfThere(path, reads); })) {
        // The boxes keep their state, which is not the script's.
        ctx.editor.noteUnreadScript(path);
        return;
    }
    if (!scriptFile) {
        reportMissingSetupScript(ctx, path);
        return;
    }
    std::unique_ptr<SectionKeys> ownKeys;
    const SectionKeys& macros = macrosKeys(scriptFile, reads, ownKeys);
    // Through the state change, so each box that changes marks a change and "[2] Message
    // Settings" enables or disables its four options, as a click would.
    for (SetupOption option : kSetupClearOrder) {
        report.run([&] { ctx.editor.setSetupTicked(option, false); });
    }
    for (const SetupOptionInfo& info : setupOptionTable()) {
        report.run([&] {
            // Any non-blank value offers the item, "0" too.
            const std::string_view value = macros.value(info.scriptKey);
            if (value.find_first_not_of(' ') != std::string_view::npos) {
                ctx.editor.setSetupTicked(info.option, true);
            }
        });
    }
}

}  // namespace tessary
