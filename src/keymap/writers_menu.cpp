// Grids 0 (main menu) and 5 (global commands), both kept in the menu script.

#include <algorithm>
#include <iterator>
#include <vector>

#include "keymap/keymap_context.h"
#include "host/procedure_report.h"
#include "keymap/action_catalogue.h"
#include "keymap/key_rules.h"
#include "keymap/menu_rules.h"
#include "keymap/writers.h"
#include "platform/text_case.h"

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

constexpr const char* kMainMenuDocument = "Main Menu";
constexpr const char* kGlobalsDocument = "Globals";
// Keys the server's menus reserve for their own use; a legacy server needs them in its list of
// keys to ignore.
constexpr const char* kReservedKeys = "ABCD";

template <std::size_t N>
bool isOneOf(const std::string& token, const char* const (&tokens)[N]) {
    return std::any_of(std::begin(tokens), std::end(tokens),
                       [&](const char* t) { return token == t; });
}

std::string quoted(const std::string& text) {
    return " \"" + text + "\"";
}

bool runCheck(KeymapContext& ctx, const char* procedure, MenuCheck (*check)(const KeyMapGrid&),
              int gridIndex) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, procedure);
    MenuCheck refusal;
    report.run([&] { refusal = check(ctx.editor.grid(gridIndex)); });
    if (refusal) {
        showRefusal(*refusal, ctx.editor, ctx.dialogs);
        return false;
    }
    return true;
}

}  // namespace

std::string keyValue(const std::string& keyCell) {
    return " \"" + keyCell + "\"";
}

std::string orderValue(const std::string& orderCell) {
    return " " + orderCell;
}

bool checkMainMenuKeyInfo(KeymapContext& ctx) {
    return runCheck(ctx, "SaveMainMenuKeyInfo", checkMainMenuRules, kMainMenuTab);
}

void writeMainMenuKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "SaveMainMenuKeyInfo");
    const KeyMapGrid& grid = ctx.editor.grid(kMainMenuTab);
    const std::string script = ctx.editor.scriptSet().menuScript;
    bool firstInSection = true;
    std::vector<std::string> keys;
    for (int r = 1; r < grid.rows(); ++r) {
        report.run([&] {
            const KeyMapRow& row = grid.row(r);
            keys.push_back(trimBlanks(row.KeyAssignment));
            const std::string token = toUpperAscii(row.ActionToken);
            const std::string key = keyValue(row.KeyAssignment);
            if (out.documents) {
                out.documents->ConstructKeyDocument(token, key, kMainMenuDocument, firstInSection);
                firstInSection = false;
            }
            if (isOneOf(token, kMainMenuTokens)) {
                out.scripts.write(script, token, key);
                out.scripts.write(script, kOrdinalPrefix + token, orderValue(row.Order));
            }
        });
    }
    report.run([&] {
        const std::string keyList = buildKeyList(keys);
        const bool legacy = ctx.host.legacyHost();
        const std::string inactive = strGetInactiveKeys(keyList);
        const std::string extended = strGetExtendedDoubleKeys(keyList);
        out.scripts.write(script, "MENU_INACTIVE_KEYS", legacy ? quoted(inactive) : kEmptyKeyValue);
        out.scripts.write(script, "MENU_SHORTCUT_IGNORE_KEYS",
                          legacy ? quoted(inactive + kReservedKeys) : kEmptyKeyValue);
        out.scripts.write(script, "MENU_EXTENDED_DOUBLE_TT_KEYS",
                          legacy ? quoted(extended) : kEmptyKeyValue);
    });
    if (out.documents) {
        report.run([&] { endDocumentSection(*out.documents, kMainMenuDocument, !firstInSection); });
    }
}

bool SaveMainMenuKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    if (!checkMainMenuKeyInfo(ctx)) {
        return false;
    }
    writeMainMenuKeyInfo(ctx, out);
    return true;
}

bool checkGlobalsKeyInfo(KeymapContext& ctx) {
    return runCheck(ctx, "SaveGlobalsKeyInfo", checkGlobalsRules, kGlobalsTab);
}

void writeGlobalsKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "SaveGlobalsKeyInfo");
    const KeyMapGrid& grid = ctx.editor.grid(kGlobalsTab);
    const std::string script = ctx.editor.scriptSet().menuScript;
    bool firstInSection = true;
    for (int r = 1; r < grid.rows(); ++r) {
        report.run([&] {
            const KeyMapRow& row = grid.row(r);
            const std::string token = toUpperAscii(row.ActionToken);
            const std::string key = keyValue(row.KeyAssignment);
            if (out.documents) {
                out.documents->ConstructKeyDocument(token, key, kGlobalsDocument, firstInSection);
                firstInSection = false;
            }
            if (isOneOf(token, kGlobalsTokens)) {
                out.scripts.write(script, token, key);
            }
        });
    }
    if (out.documents) {
        report.run([&] { endDocumentSection(*out.documents, kGlobalsDocument, !firstInSection); });
    }
}

bool SaveGlobalsKeyInfo(KeymapContext& ctx, SaveOutput& out) {
    if (!checkGlobalsKeyInfo(ctx)) {
        return false;
    }
    writeGlobalsKeyInfo(ctx, out);
    return true;
}

}  // namespace tessary
