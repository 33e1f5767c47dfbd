/*
 * Writes the state of the setup options to two places: the edits of the setup script, and the last
 * sections of the key map documents. Both walk setupOptionTable and ask the editor which options
 * are ticked. The script gets a value for every option, ticked or not, while the documents list
 * only ticked options that have a document name. SaveSetupMenuKeyInfo also ends the XML document,
 * so it has to come after whatever else goes into it.
 */
#include "keymap/setup_save.h"

#include "keymap/keymap_context.h"
#include "keymap/loaders.h"
#include "keymap/writers_common.h"

namespace tessary {

namespace {

// These must equal the documentMenu texts of the option table, or no option would be listed under
// its menu.
constexpr const char* kSetupMenu = "Setup Menu";
constexpr const char* kMessageSettingsMenu = "Message Settings Menu";

// One section of the documents: the ticked options of one menu, or an empty section.
void documentSection(KeymapContext& ctx, KeyDocumentSink& documents, const char* menu,
                     bool listOptions, const ProcedureReport& report) {
    // Stays true until an option has been written. It tells ConstructKeyDocument that the entry
    // opens the section, and after the loop it tells an empty section from one to be finished.
    bool first = true;
    if (listOptions) {
        // documentMenu may be null, so it is tested before a string_view is made of it. The
        // comparison is by text, since the pointers come from different constants.
        for (const SetupOptionInfo& info : setupOptionTable()) {
            // The transfer settings option has no document token: it is never listed.
            if (!info.documentMenu || std::string_view(info.documentMenu) != menu) {
                continue;
            }
            report.run([&] {
                if (ctx.editor.setupTicked(info.option)) {
                    documents.ConstructKeyDocument(info.documentToken, info.digit, menu, first);
                    first = false;
                }
            });
        }
    }
    report.run([&] {
        if (first) {
            documents.AddEmptySection(menu);
        } else {
            documents.FinishXMLMappingSection();
        }
    });
}

}  // namespace

void SaveSetupInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::withFixedPrefix(ctx.dialogs, "Error ", "SaveSetupInfo",
                                                         Owner::form("frmMain"));
    const std::string path = usableSetupScript(ctx);
    if (path.empty()) {
        return;
    }
    // Unticked options are written as well, so that a digit stored earlier does not survive.
    for (const SetupOptionInfo& info : setupOptionTable()) {
        report.run([&] {
            const std::string digit = ctx.editor.setupTicked(info.option) ? info.digit : "";
            out.scripts.write(path, info.scriptKey, "\"" + digit + "\"");
        });
    }
}

bool SaveSetupMenuKeyInfo(KeymapContext& ctx, KeyDocumentSink* documents) {
    if (!documents) {
        return true;
    }
    const auto report = ProcedureReport::withFixedPrefix(
        ctx.dialogs, "Error ", "SaveSetupMenuKeyInfo", Owner::form("frmMain"));
    // Starts as false, so the two sections are left out when the version query fails.
    bool setupSections = false;
    report.run([&] { setupSections = ctx.host.bIsVersionGreaterThanOrEqualTo(5, 0, 0, 1); });
    if (setupSections) {
        documentSection(ctx, *documents, kSetupMenu, true, report);
        // The message settings options are listed only when "Message Settings" itself is offered.
        documentSection(ctx, *documents, kMessageSettingsMenu,
                        ctx.editor.setupTicked(SetupOption::MainMessageSettings), report);
    }
    // Stands outside the version test, because the document must be ended for older servers too.
    report.run([&] { documents->FinishXMLDocument(); });
    return true;
}

}  // namespace tessary
