// Grids 1 to 3: the key maps of message playback (header, body, footer), in the message script.

#include <algorithm>
#include <array>
#include <iterator>

#include "keymap/action_catalogue.h"
#include "keymap/key_rules.h"
#include "keymap/keymap_context.h"
#include "keymap/writers_common.h"

namespace tessary {

namespace {

// The actions a playback section writes: prefix + name, with the row's key.
constexpr const char* kPlaybackNames[] = {
    "ONEKEY_VOLUME",
    "RESET_VOLUME",
    "DECREASE_VOLUME",
    "INCREASE_VOLUME",
    "SLOWDOWN",
    "SPEEDUP",
    "SPEED_NORMAL",
    "REWIND",
    "PAUSE",
    "FORWARD",
    "SKIP_MARK_ASIS",
    "SKIP_MARK_NEW",
    "SKIP_MARK_SAVED",
    "DELETE",
    "REPLY",
    "FORWARD_MSG",
    "SKIP_TO_START_OF_HEADER",
    "SKIP_TO_START_OF_FOOTER",
    "SKIP_TO_START_OF_MESSAGE",
    "SKIP_TO_AFTER_MSG_MENU",
    "PROPERTIES",
    "OPERATOR",
    "RETURN_CALL",
    "REPLY_ALL",
    "EXIT",
    "GOTO_ENABLE",
    "GOTO_JUMPBACK",
    "GOTO_JUMPFORWARD",
    "FF_TO_END",
    "FF_TO_START",
    "GOTO_FIRST",
    "GOTO_LAST",
    "TOGGLE_URGENCY",
    "TRANSCRIBE_MESSAGE",
    "FORWARD_MSG_NO_INTROS",
};

// The help action has no row; writing the operator switches the section's help key off.
constexpr const char* kOperatorName = "OPERATOR";
constexpr const char* kHelpName = "HELP";

// grid is both the index of the grid in the editor and the value from which playbackPrefix gets
// the section's token prefix.
struct Section {
    int grid;
    const char* documentName;
};
// Sections are checked and written in this order, so a refusal in the header is shown before the
// body is looked at.
constexpr std::array<Section, 3> kSections{{
    {kHeaderTab, "Message Header"},
    {kBodyTab, "Message Body"},
    {kFooterTab, "Message Footer"},
}};

constexpr const char* kProcedure = "SaveVCRKeyInfo";

// Rows go first: writeRows calls the callback with a row's token and key, which writes the key and
// extends the terminate list, and gives back the keys for the lists. The combined keys are built
// from both results, so they cannot move ahead of the rows.
void writeSection(KeymapContext& ctx, SaveOutput& out, const Section& section,
                  const ProcedureReport& report) {
    const KeyMapGrid& grid = ctx.editor.grid(section.grid);
    const std::string script = ctx.editor.scriptSet().messageScript;
    const std::string prefix = playbackPrefix(section.grid);
    std::string terminate = kReservedKeys;
    const RowsWritten rows = writeRows(
        grid, section.documentName, out, report,
        [&](const KeyMapRow&, const std::string& token, const std::string& key) {
            // Tokens are compared whole, so a row whose token is not the prefix plus a listed name
            // writes no script key here; its key still reaches the terminate list below.
            const auto name = std::find_if(std::begin(kPlaybackNames), std::end(kPlaybackNames),
                                           [&](const char* n) { return token == prefix + n; });
            if (name != std::end(kPlaybackNames)) {
                out.scripts.write(script, token, key);
                if (std::string_view(*name) == kOperatorName) {
                    out.scripts.write(script, prefix + kHelpName, kDisabledKey);
                }
            }
            terminate = strAddToTerminatePlaybackKeys(terminate, key, token);
        });
    // One run covers these keys together: when a list cannot be built, the writes after it are
    // skipped, the failure is reported and the document section is still ended.
    report.run([&] {
        const std::string keyList = buildKeyList(rows.keys);
        // Only a legacy host gets the computed lists; otherwise both double key entries are
        // written empty and the terminate entry as disabled, so the entries are written either
        // way.
        const bool legacy = ctx.host.legacyHost();
        const std::string inactive = strGetInactiveKeys(keyList);
        out.scripts.write(script, prefix + "DOUBLE_KEYS",
                          legacy ? quoted(strGetDoubleKeys(keyList)) : kEmptyKeyValue);
        out.scripts.write(script, prefix + "EXTENDED_DOUBLE_KEYS",
                          legacy ? quoted(strGetExtendedDoubleKeys(keyList)) : kEmptyKeyValue);
        out.scripts.write(script, prefix + "IGNORE_KEYS", kEmptyKeyValue);
        out.scripts.write(script, prefix + "INVALID_KEYS", kEmptyKeyValue);
        // The server reads this one without a blank before the quote.
        out.scripts.write(script, prefix + "TERMINATE_PLAYBACK_KEYS",
                          legacy ? "\"" + terminate + inactive + "\"" : kDisabledKey);
    });
    endDocumentSection(out, section.documentName, rows, report);
}

}  // namespace

bool checkVCRKeyInfo(KeymapContext& ctx) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, kProcedure);
    // Stays false when asking the host fails, so the sections are then checked without the
    // conflict rule.
    bool conflictRule = false;
    report.run([&] { conflictRule = playbackConflictRuleApplies(ctx.host); });
    for (const Section& section : kSections) {
        MenuCheck refusal;
        report.run([&] {
            refusal = checkPlaybackRules(ctx.editor.grid(section.grid), section.grid, conflictRule);
        });
        if (refusal) {
            showRefusal(*refusal, ctx.editor, ctx.dialogs);
            return false;
        }
    }
    return true;
}

// Checks nothing itself; a caller that needs the rules kept runs checkVCRKeyInfo first.
void writeVCRKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, kProcedure);
    for (const Section& section : kSections) {
        writeSection(ctx, out, section, report);
    }
}

// All three sections are checked before the first write, so a refusal in the footer leaves no
// header or body keys in out.
bool SaveVCRKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    if (!checkVCRKeyInfo(ctx)) {
        return false;
    }
    writeVCRKeyInfo(ctx, out);
    return true;
}

}  // namespace tessary
