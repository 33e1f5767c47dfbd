/*
 * Turns command line assignments and key map files into edits of the loaded key map by driving the
 * handlers behind the window's controls. Parsing an assignment only splits and checks its text;
 * keys are then typed into the panel of the current row, so a row has to be selected before its
 * panel is read or set. A whole file goes through the same typing path row by row. The comparison
 * of a file with the editor changes nothing and reports what applying the file would skip or leave
 * as it is.
 */
#include "cli/key_map_edits.h"

#include <algorithm>

#include "cli/cli_texts.h"
#include "i18n/localize.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "keymap/setup_options.h"
#include "keymap/side_panel.h"
#include "platform/text_case.h"

namespace tessary::cli {

namespace {

std::string named(long id, const std::string& detail) {
    return mymyLoadString(id) + ": " + detail;
}

std::string rowName(int tab, const std::string& token) {
    return std::string(kTabNames[tab]) + ":" + token;
}

// Makes the token's row current as a click on it would; its grid row, or -1.
int selectToken(SidePanels& panels, int tab, const std::string& token) {
    const int r = panels.context().editor.grid(tab).findRow(token, true);
    if (r > 0) {
        selectGridRow(panels, tab, r);
    }
    return r;
}

}  // namespace

bool parseAssignment(const std::string& text, Assignment* out, std::string* reason) {
    const auto colon = text.find(':');
    // The search for the equals sign starts at the colon, so one standing before it is not taken
    // as the separator. The first one after the colon ends the token: "main:A=1=2" gives the token
    // A and the value "1=2".
    const auto equals = text.find('=', colon == std::string::npos ? 0 : colon);
    // An empty tab name or token is refused, while an empty value passes. In "main:=5" the equals
    // sign at 5 directly follows the colon at 4, so the token would be empty; "main:A=" is
    // accepted and asks for no keys.
    if (colon == std::string::npos || equals == std::string::npos || colon == 0 ||
        equals == colon + 1) {
        *reason = "\"" + text + "\" is not TAB:TOKEN=KEYS";
        return false;
    }
    const std::string tab = text.substr(0, colon);
    out->token = text.substr(colon + 1, equals - colon - 1);
    out->value = text.substr(equals + 1);
    if (equalsIgnoreCase(tab, "setup")) {
        out->tab = kSetupTab;
        // Upper case is used for the check alone. The value keeps its spelling, so "On" passes
        // here and a caller has to compare it without regard to case.
        const std::string v = toUpperAscii(out->value);
        if (v != "ON" && v != "OFF") {
            *reason = "\"" + text + "\": a setup option is on or off";
            return false;
        }
        return true;
    }
    out->tab = tabFromName(tab);
    if (out->tab < 0) {
        *reason = "\"" + tab +
                  "\" is not a tab (main, header, body, footer, after-message, "
                  "globals, setup)";
        return false;
    }
    return true;
}

bool typeKeys(SidePanels& panels, int tab, const std::string& token, const std::string& keys) {
    KeymapContext& ctx = panels.context();
    // Selecting the row comes first because the limit and the text read below belong to the panel
    // of the current row.
    if (selectToken(panels, tab, token) < 0) {
        ctx.dialogs.inform(named(texts::kUnknownToken, rowName(tab, token)));
        return false;
    }
    // The box takes no more characters than its limit; typing more is not possible in the window.
    const int limit = panels.panel(tab).keyMaxLength;
    // The length is counted in bytes and the limit itself is still allowed: with a limit of 2,
    // "12" passes and "123" is refused.
    if (static_cast<int>(keys.size()) > limit) {
        ctx.dialogs.inform(named(texts::kKeysTooLong, rowName(tab, token) + "=" + keys + " (" +
                                                          std::to_string(limit) + ")"));
        return false;
    }
    // Keys that already stand in the box count as accepted without running the handlers, so an
    // unchanged row is neither edited nor validated again.
    if (panels.panel(tab).keyText == keys) {
        return true;
    }
    // The text must be in the box before the two handlers run, since they take no keys as an
    // argument. The verdict of the validation becomes the result.
    panels.setKeyText(tab, keys);
    txtKeyAssignment_KeyPress(panels, tab);
    return txtKeyAssignment_Validate(panels, tab);
}

bool setSetupOption(SidePanels& panels, const std::string& scriptKey, bool ticked) {
    KeymapContext& ctx = panels.context();
    for (const SetupOptionInfo& info : setupOptionTable()) {
        if (equalsIgnoreCase(info.scriptKey, scriptKey) && ctx.editor.tabOffered(kSetupTab)) {
            // The click handler runs only when the tick would change; asking for the state already
            // set succeeds without an edit.
            if (ctx.editor.setupTicked(info.option) != ticked) {
                setupCheckBox_Click(ctx, info.option, ticked);
            }
            return true;
        }
    }
    // Reached for an unknown key, and also for a known one when the server has no Setup tab, since
    // the loop tests both.
    ctx.dialogs.inform(named(texts::kUnknownSetupOption, scriptKey));
    return false;
}

std::vector<std::string> mismatches(const KeyMapFile& file, const KeyMapEditor& editor) {
    std::vector<std::string> found;
    std::vector<bool> tabInFile(kGridCount, false);
    for (const KeyMapFileTab& tab : file.tabs) {
        tabInFile[static_cast<std::size_t>(tab.tab)] = true;
        const KeyMapGrid& grid = editor.grid(tab.tab);
        // On a tab the server does not offer, each row of the file is reported as unknown, and the
        // grid's own rows are left out of the comparison.
        if (!editor.tabOffered(tab.tab)) {
            for (const KeyMapFileRow& row : tab.rows) {
                found.push_back(named(texts::kUnknownToken, rowName(tab.tab, row.token)));
            }
            continue;
        }
        for (const KeyMapFileRow& row : tab.rows) {
            if (grid.findRow(row.token, true) < 0) {
                found.push_back(named(texts::kUnknownToken, rowName(tab.tab, row.token)));
            }
        }
        // The opposite direction: rows the server has and the file does not. Applying the file
        // would leave these untouched.
        for (const KeyMapRow& row : grid.dataRows()) {
            const bool inFile = std::any_of(tab.rows.begin(), tab.rows.end(), [&](const auto& r) {
                return equalsIgnoreCase(r.token, row.ActionToken);
            });
            if (!inFile) {
                found.push_back(named(texts::kRowMissingInFile, rowName(tab.tab, row.ActionToken)));
            }
        }
    }
    // Tabs the file does not list were not visited above, so their rows are reported here. A tab
    // listed with no rows was already handled by the loop above, and tabInFile keeps it from being
    // reported twice.
    for (int t = 0; t < kGridCount; ++t) {
        if (editor.tabOffered(t) && !tabInFile[static_cast<std::size_t>(t)]) {
            for (const KeyMapRow& row : editor.grid(t).dataRows()) {
                found.push_back(named(texts::kRowMissingInFile, rowName(t, row.ActionToken)));
            }
        }
    }
    if (editor.tabOffered(kSetupTab)) {
        for (const SetupOptionInfo& info : setupOptionTable()) {
            const bool inFile =
                std::any_of(file.setup.begin(), file.setup.end(),
                            [&](const auto& s) { return equalsIgnoreCase(s.key, info.scriptKey); });
            if (!inFile) {
                found.push_back(
                    named(texts::kRowMissingInFile, std::string("setup:") + info.scriptKey));
            }
        }
    }
    for (const KeyMapFileSetup& option : file.setup) {
        const bool known = editor.tabOffered(kSetupTab) &&
                           std::any_of(setupOptionTable().begin(), setupOptionTable().end(),
                                       [&](const auto& info) {
                                           return equalsIgnoreCase(info.scriptKey, option.key);
                                       });
        if (!known) {
            found.push_back(named(texts::kUnknownSetupOption, option.key));
        }
    }
    return found;
}

bool applyKeyMapFile(SidePanels& panels, const KeyMapFile& file) {
    KeymapContext& ctx = panels.context();
    bool accepted = true;
    for (const KeyMapFileTab& tab : file.tabs) {
        if (!ctx.editor.tabOffered(tab.tab)) {
            continue;
        }
        KeyMapGrid& grid = ctx.editor.grid(tab.tab);
        for (const KeyMapFileRow& row : tab.rows) {
            if (grid.findRow(row.token, true) < 0) {
                continue;
            }
            // The call stands to the left of && so that it runs even after an earlier refusal;
            // with the operands swapped, the first refused key would stop the typing for the
            // remaining rows.
            accepted = typeKeys(panels, tab.tab, row.token, row.keys) && accepted;
            // The box is disabled for actions that are never spoken.
            if (selectToken(panels, tab.tab, row.token) > 0 &&
                panels.panel(tab.tab).dontVoiceEnabled) {
                // Set after the keys, because an empty key can unvoice the action and the file's
                // flag should have the last word. The box means the opposite of voiced, hence the
                // negation.
                panels.setDontVoiceTicked(tab.tab, !row.voiced);
            }
        }
        // The spoken order: each voiced row takes its place from the file, then the menu is
        // numbered again as the spinner leaves it.
        if (isMenuGrid(tab.tab)) {
            // Places are written in a second pass, once keys and voicing are settled for the whole
            // tab. A cell that still marks its action as unvoiced keeps that mark, even if the
            // file calls the row voiced.
            for (const KeyMapFileRow& row : tab.rows) {
                const int r = grid.findRow(row.token, true);
                if (r > 0 && row.voiced && !isUnvoicedOrder(grid.text(r, Column::Order))) {
                    grid.setText(r, Column::Order, std::to_string(row.order));
                }
            }
            grid.sortByOrder();
            SortGrid(ctx, tab.tab);
        }
    }
    for (const KeyMapFileSetup& option : file.setup) {
        if (ctx.editor.tabOffered(kSetupTab)) {
            for (const SetupOptionInfo& info : setupOptionTable()) {
                if (equalsIgnoreCase(info.scriptKey, option.key) &&
                    ctx.editor.setupTicked(info.option) != option.ticked) {
                    setupCheckBox_Click(ctx, info.option, option.ticked);
                }
            }
        }
    }
    // Marked as changed even when each value was already in place or some keys were refused.
    ctx.editor.markChanged();
    return accepted;
}

}  // namespace tessary::cli
