// Grids 0 (main menu) and 5 (global commands), both kept in the menu script.

#include <algorithm>
#include <iterator>

#include "keymap/action_catalogue.h"
#include "keymap/key_rules.h"
#include "keymap/keymap_context.h"
#include "keymap/writers_common.h"

namespace tessary {

namespace {

// Each is written with its key, then "ORDINAL_" + token with its order.
constexpr const char* kMainMenuTokens[] = {
    "MENU_NEW",
    "MENU_SEND",
    "MENU_SAVED",
    "MENU_SETUP",
    "MENU_MSG_LOCATOR",
    "MENU_HELP",
    "MENU_REPEAT",
    "MENU_EXIT",
    "MENU_DISABLE_TOUCH_OR_SAY",
    "MENU_SUBSCRIBER_SYSTEM_TRANSFER",
    "MENU_GREETINGS_ADMINISTRATOR",
    "MENU_BROADCAST_MESSAGE_ADMIN",
    "MENU_FOLLOW_ME_HERE",
    "MENU_FOLLOW_ME_HOME",
    "MENU_FOLLOW_ME_MOBILE",
    "MENU_FOLLOW_ME_CANCEL",
};

// Written with their key only; the globals have no spoken order.
constexpr const char* kGlobalsTokens[] = {
    "GLOBAL_SPEED_INCREASE",
    "GLOBAL_SPEED_DECREASE",
};

// Each name labels the entries of its grid and also the empty section written when the grid has no
// rows, so both uses have to stay the same.
constexpr const char* kMainMenuDocument = "Main Menu";
constexpr const char* kGlobalsDocument = "Globals";

// N is deduced from the array, so a token added to a table needs no count updated. The text is
// compared, not the pointers, and case matters: callers pass the upper-case token from writeRows.
template <std::size_t N>
bool isOneOf(const std::string& token, const char* const (&tokens)[N]) {
    return std::any_of(std::begin(tokens), std::end(tokens),
                       [&](const char* t) { return token == t; });
}

}  // namespace

bool checkMainMenuKeyInfo(KeymapContext& ctx) {
    return checkGrid(ctx, "SaveMainMenuKeyInfo", checkMainMenuRules, kMainMenuTab);
}

// Writes the rows, then the lists derived from their keys, then ends the document section. The
// lists have to wait for the row loop, which fills rows.keys.
void writeMainMenuKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "SaveMainMenuKeyInfo");
    const KeyMapGrid& grid = ctx.editor.grid(kMainMenuTab);
    const std::string script = ctx.editor.scriptSet().menuScript;
    const RowsWritten rows =
        writeRows(grid, kMainMenuDocument, out, report,
                  [&](const KeyMapRow& row, const std::string& token, const std::string& key) {
                      // Rows with other tokens stay out of the script, though their keys still
                      // enter the derived lists and their entries the documents.
                      if (isOneOf(token, kMainMenuTokens)) {
                          out.scripts.write(script, token, key);
                          // For MENU_NEW with key 1 and order 2, the line above writes a blank and
                          // "1" in quotes under MENU_NEW, and this one a blank and 2 under the
                          // prefixed name.
                          out.scripts.write(script, kOrdinalPrefix + token, orderValue(row.Order));
                      }
                  });
    report.run([&] {
        const std::string keyList = buildKeyList(rows.keys);
        const bool legacy = ctx.host.legacyHost();
        // Both lists are computed for either kind of host, but only a legacy one receives them. If
        // the inactive keys were "79", its ignore list would hold "79ABCD".
        const std::string inactive = strGetInactiveKeys(keyList);
        const std::string extended = strGetExtendedDoubleKeys(keyList);
        out.scripts.write(script, "MENU_INACTIVE_KEYS", legacy ? quoted(inactive) : kEmptyKeyValue);
        out.scripts.write(script, "MENU_SHORTCUT_IGNORE_KEYS",
                          legacy ? quoted(inactive + kReservedKeys) : kEmptyKeyValue);
        out.scripts.write(script, "MENU_EXTENDED_DOUBLE_TT_KEYS",
                          legacy ? quoted(extended) : kEmptyKeyValue);
    });
    endDocumentSection(out, kMainMenuDocument, rows, report);
}

bool SaveMainMenuKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    if (!checkMainMenuKeyInfo(ctx)) {
        return false;
    }
    writeMainMenuKeyInfo(ctx, out);
    return true;
}

// Passes without running the rules when the tab is not offered; the write phase still runs then
// and puts the loaded keys back.
bool checkGlobalsKeyInfo(KeymapContext& ctx) {
    return checkGrid(ctx, "SaveGlobalsKeyInfo", checkGlobalsRules, kGlobalsTab);
}

// Globals have neither orders nor derived lists, so of the rows' result only sectionOpened matters
// here. The edits go to the same menu script path as the main menu's and therefore share its edit
// session within one save.
void writeGlobalsKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "SaveGlobalsKeyInfo");
    const KeyMapGrid& grid = ctx.editor.grid(kGlobalsTab);
    const std::string script = ctx.editor.scriptSet().menuScript;
    const RowsWritten rows =
        writeRows(grid, kGlobalsDocument, out, report,
                  [&](const KeyMapRow&, const std::string& token, const std::string& key) {
                      if (isOneOf(token, kGlobalsTokens)) {
                          out.scripts.write(script, token, key);
                      }
                  });
    endDocumentSection(out, kGlobalsDocument, rows, report);
}

bool SaveGlobalsKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    if (!checkGlobalsKeyInfo(ctx)) {
        return false;
    }
    writeGlobalsKeyInfo(ctx, out);
    return true;
}

}  // namespace tessary
