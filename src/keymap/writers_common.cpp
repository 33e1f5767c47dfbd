/*
 * Builds script values, runs a grid's menu rules and closes a grid's document section for the key
 * map writers. The rows go through writeRows first, whose RowsWritten result tells
 * endDocumentSection how to close. An unread script is recorded in the save's output, while
 * refusals and a missing setup script go to the dialogs.
 */
#include "keymap/writers_common.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/keymap_context.h"
#include "platform/files.h"

namespace tessary {

void withholdUnreadScripts(KeymapContext& ctx, SaveOutput& out) {
    for (const std::string& path : ctx.editor.unreadScripts()) {
        // Only the first problem is kept, so later paths do not replace it; once one is set,
        // commit returns before replacing any script.
        out.scripts.withhold(path, mymyLoadString(ids::kUnreadAtLoad));
    }
}

std::string keyValue(const std::string& keyCell) {
    return " \"" + keyCell + "\"";
}

std::string orderValue(const std::string& orderCell) {
    return " " + orderCell;
}

std::string quoted(const std::string& text) {
    return " \"" + text + "\"";
}

bool checkGrid(KeymapContext& ctx, const char* procedure, MenuCheck (*check)(const KeyMapGrid&),
               int gridIndex) {
    // A grid the window does not offer (Globals on the second edition) still holds what was
    // loaded and is written back as it is; a refusal there would block every save with nothing
    // the administrator could change.
    if (!ctx.editor.tabOffered(gridIndex)) {
        return true;
    }
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, procedure);
    MenuCheck refusal;
    // The refusal lives outside the statement so that it can be shown afterwards; empty means
    // accepted.
    report.run([&] { refusal = check(ctx.editor.grid(gridIndex)); });
    if (refusal) {
        showRefusal(*refusal, ctx.editor, ctx.dialogs);
        return false;
    }
    return true;
}

void endDocumentSection(SaveOutput& out, const char* documentName, const RowsWritten& rows,
                        const ProcedureReport& report) {
    if (!out.documents) {
        return;
    }
    report.run([&] {
        // A grid holding only row 0 gives writeRows nothing to visit, so the flag is still false
        // here.
        if (rows.sectionOpened) {
            out.documents->FinishXMLMappingSection();
        } else {
            out.documents->AddEmptySection(documentName);
        }
    });
}

std::string usableSetupScript(KeymapContext& ctx) {
    const std::string path = ctx.editor.scriptSet().setupScript;
    // Tested before the file lookup, so a server without the tab or without a script path gets no
    // message about a missing script.
    if (!ctx.editor.tabOffered(kSetupTab) || path.empty()) {
        return {};
    }
    if (!fileExists(path)) {
        reportMissingSetupScript(ctx, path);
        return {};
    }
    return path;
}

void reportMissingSetupScript(KeymapContext& ctx, const std::string& path) {
    ctx.dialogs.fail("Error - could not find stup menu definition file=" + path);
}

}  // namespace tessary
