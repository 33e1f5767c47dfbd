#include "cli/key_map_edits.h"

#include <algorithm>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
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
    return std::string(tabInfo(tab).name) + ":" + token;
}

Finding finding(const char* code, int tab, const std::string& token, const std::string& file,
                int line, std::string message, bool warning = false) {
    Finding f;
    f.code = code;
    f.warning = warning;
    f.tab = tabInfo(tab).name;
    f.token = token;
    f.file = file;
    f.line = line;
    f.message = (file.empty() ? "" : fileLocation(file, line, 0)) + std::move(message);
    return f;
}

void note(KeymapContext& ctx, EditReport& report, Finding f) {
    ctx.dialogs.inform(f.message);
    report.findings.push_back(std::move(f));
}

int orderNumber(const std::string& cell) {
    try {
        return std::stoi(cell);
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

bool parseAssignment(const std::string& text, Assignment* out, std::string* reason) {
    const auto colon = text.find(':');
    const auto equals = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos || colon == 0 ||
        equals == colon + 1) {
        *reason = "\"" + text + "\" is not TAB:TOKEN=KEYS";
        return false;
    }
    const std::string tab = text.substr(0, colon);
    out->token = text.substr(colon + 1, equals - colon - 1);
    out->value = text.substr(equals + 1);
    if (equalsIgnoreCase(tab, tabInfo(kSetupTab).name)) {
        out->tab = kSetupTab;
        const std::string v = toUpperAscii(out->value);
        if (v != "ON" && v != "OFF") {
            *reason = "\"" + text + "\": a setup option is on or off";
            return false;
        }
        return true;
    }
    out->tab = tabFromName(tab);
    if (out->tab < 0) {
        std::string names;
        for (const TabInfo& t : kTabs) {
            names += (names.empty() ? "" : ", ") + std::string(t.name);
        }
        *reason = "\"" + tab + "\" is not a tab (" + names + ")";
        return false;
    }
    return true;
}

bool typeKeys(SidePanels& panels, int tab, const std::string& token, const std::string& keys,
              EditReport& report, int line) {
    KeymapContext& ctx = panels.context();
    // A tab the window does not show goes back to the scripts as loaded: nothing there is edited.
    if (!ctx.editor.tabOffered(tab)) {
        note(ctx, report,
             finding(code::kTabNotOffered, tab, token, report.file, line,
                     named(ids::kTabNotOffered, rowName(tab, token))));
        return false;
    }
    const KeyMapGrid& grid = ctx.editor.grid(tab);
    const int r = grid.findRow(token, true);
    if (r < 0) {
        note(ctx, report,
             finding(code::kUnknownToken, tab, token, report.file, line,
                     named(ids::kUnknownToken, rowName(tab, token))));
        return false;
    }
    // The key box's rules are for keys being typed: a stored key stays as the window keeps it.
    if (grid.text(r, Column::KeyAssignment) == keys) {
        return true;
    }
    selectGridRow(panels, tab, r);
    // The box takes no more characters than its limit; typing more is not possible in the window.
    const int limit = panels.panel(tab).keyMaxLength;
    if (static_cast<int>(keys.size()) > limit) {
        Finding f = finding(code::kKeyTooLong, tab, token, report.file, line,
                            named(ids::kKeysTooLong, rowName(tab, token) + "=" + keys + " (" +
                                                         std::to_string(limit) + ")"));
        f.keys = keys;
        note(ctx, report, std::move(f));
        return false;
    }
    if (panels.panel(tab).keyText == keys) {
        return true;
    }
    panels.setKeyText(tab, keys);
    txtKeyAssignment_KeyPress(panels, tab);
    if (txtKeyAssignment_Validate(panels, tab)) {
        return true;
    }
    // The box said why; which row and file it was is said after it.
    std::string message = named(ids::kKeyRefusedInRow, rowName(tab, token) + "=" + keys);
    if (report.shown != nullptr && !report.shown->lastMessage().empty()) {
        message += ": " + report.shown->lastMessage();
    }
    Finding f = finding(code::kKeyRefused, tab, token, report.file, line, message);
    f.keys = keys;
    note(ctx, report, std::move(f));
    return false;
}
bool setSetupOption(SidePanels& panels, const std::string& scriptKey, bool ticked,
                    EditReport& report) {
    KeymapContext& ctx = panels.context();
    for (const SetupOptionInfo& info : setupOptionTable()) {
        if (equalsIgnoreCase(info.scriptKey, scriptKey) && ctx.editor.tabOffered(kSetupTab)) {
            if (ctx.editor.setupTicked(info.option) != ticked) {
                setupCheckBox_Click(ctx, info.option, ticked);
            }
            return true;
        }
    }
    note(ctx, report,
         finding(code::kUnknownSetupOption, kSetupTab, scriptKey, report.file, 0,
                 named(ids::kUnknownSetupOption, scriptKey)));
    return false;
}

std::vector<Finding> mismatches(const KeyMapFile& file, const KeyMapEditor& editor,
                                const std::string& fileName) {
    std::vector<Finding> found;
    const auto add = [&](const char* code, long id, int tab, const std::string& token, int line) {
        found.push_back(finding(code, tab, token, fileName, line, named(id, rowName(tab, token))));
    };
    std::vector<bool> tabInFile(kGridCount, false);
    for (const KeyMapFileTab& tab : file.tabs) {
        tabInFile[static_cast<std::size_t>(tab.tab)] = true;
        const KeyMapGrid& grid = editor.grid(tab.tab);
        if (!editor.tabOffered(tab.tab)) {
            for (const KeyMapFileRow& row : tab.rows) {
                add(code::kTabNotOffered, ids::kTabNotOffered, tab.tab, row.token, row.line);
            }
            continue;
        }
        for (const KeyMapFileRow& row : tab.rows) {
            if (grid.findRow(row.token, true) < 0) {
                add(code::kUnknownToken, ids::kUnknownToken, tab.tab, row.token, row.line);
            }
        }
        for (const KeyMapRow& row : grid.dataRowsView()) {
            const bool inFile = std::any_of(tab.rows.begin(), tab.rows.end(), [&](const auto& r) {
                return equalsIgnoreCase(r.token, row.ActionToken);
            });
            if (!inFile) {
                add(code::kRowMissing, ids::kRowMissingInFile, tab.tab, row.ActionToken, 0);
            }
        }
    }
    for (int t = 0; t < kGridCount; ++t) {
        if (editor.tabOffered(t) && !tabInFile[static_cast<std::size_t>(t)]) {
            for (const KeyMapRow& row : editor.grid(t).dataRowsView()) {
                add(code::kRowMissing, ids::kRowMissingInFile, t, row.ActionToken, 0);
            }
        }
    }
    if (editor.tabOffered(kSetupTab)) {
        for (const SetupOptionInfo& info : setupOptionTable()) {
            const bool inFile =
                std::any_of(file.setup.begin(), file.setup.end(),
                            [&](const auto& s) { return equalsIgnoreCase(s.key, info.scriptKey); });
            if (!inFile) {
                add(code::kRowMissing, ids::kRowMissingInFile, kSetupTab, info.scriptKey, 0);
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
            found.push_back(finding(code::kUnknownSetupOption, kSetupTab, option.key, fileName, 0,
                                    named(ids::kUnknownSetupOption, option.key)));
        }
    }
    return found;
}

bool applyKeyMapFile(SidePanels& panels, const KeyMapFile& file, EditReport& report) {
    KeymapContext& ctx = panels.context();
    bool accepted = true;
    bool edited = false;
    for (const KeyMapFileTab& tab : file.tabs) {
        if (!ctx.editor.tabOffered(tab.tab)) {
            continue;
        }
        KeyMapGrid& grid = ctx.editor.grid(tab.tab);
        for (const KeyMapFileRow& row : tab.rows) {
            const int r = grid.findRow(row.token, true);
            if (r < 0) {
                continue;
            }
            if (grid.text(r, Column::KeyAssignment) != row.keys) {
                accepted =
                    typeKeys(panels, tab.tab, row.token, row.keys, report, row.line) && accepted;
                edited = true;
            }
            const int now = grid.findRow(row.token, true);
            const bool voiced = !isUnvoicedOrder(grid.text(now, Column::Order));
            if (voiced == row.voiced) {
                continue;
            }
            // The box is disabled for actions that are never spoken: the file cannot voice them.
            selectGridRow(panels, tab.tab, now);
            if (panels.panel(tab.tab).dontVoiceEnabled) {
                panels.setDontVoiceTicked(tab.tab, !row.voiced);
                edited = true;
            } else if (row.voiced) {
                note(ctx, report,
                     finding(code::kNeverVoiced, tab.tab, row.token, report.file, row.line,
                             named(ids::kNeverVoiced, rowName(tab.tab, row.token)), true));
            }
        }
        // The spoken order: each voiced row whose place differs takes it from the file, then the
        // menu is numbered again as the spinner leaves it. A menu in the file's order is left
        // alone.
        if (isMenuGrid(tab.tab)) {
            bool reordered = false;
            for (const KeyMapFileRow& row : tab.rows) {
                const int r = grid.findRow(row.token, true);
                if (r > 0 && row.voiced && !isUnvoicedOrder(grid.text(r, Column::Order)) &&
                    orderNumber(grid.text(r, Column::Order)) != row.order) {
                    grid.setText(r, Column::Order, std::to_string(row.order));
                    reordered = true;
                }
            }
            if (reordered) {
                grid.sortByOrder();
                SortGrid(ctx, tab.tab);
                edited = true;
            }
        }
    }
    for (const KeyMapFileSetup& option : file.setup) {
        if (ctx.editor.tabOffered(kSetupTab)) {
            for (const SetupOptionInfo& info : setupOptionTable()) {
                if (equalsIgnoreCase(info.scriptKey, option.key) &&
                    ctx.editor.setupTicked(info.option) != option.ticked) {
                    setupCheckBox_Click(ctx, info.option, option.ticked);
                    edited = true;
                }
            }
        }
    }
    if (edited) {
        ctx.editor.markChanged();
    }
    return accepted;
}

}  // namespace tessary::cli
