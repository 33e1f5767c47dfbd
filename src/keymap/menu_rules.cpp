/*
 * Checks each grid against the menu's key rules and turns every breach into the message a save
 * would show. The breach functions walk the data rows from row 1, using KeyGroups for duplicates
 * and bKeyConflicts for keys that start a double key, and append breaches in the order a save
 * meets them. The check functions run the same walk and keep only the first refusal, so reordering
 * the appends changes which message the user sees. Nothing is kept between calls, and the grid is
 * only read.
 */
#include "keymap/menu_rules.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/host_environment.h"
#include "i18n/localize.h"
#include "keymap/action_catalogue.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "keymap/key_rules.h"
#include "platform/dialogs.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr long kVoicedWithoutKey = 1064;
constexpr long kLocatorConflict = 1147;
constexpr long kPlaybackConflictDetail = 1148;
constexpr long kDuplicateMainMenu = 1031;
constexpr long kDuplicateAfterMessage = 1030;
constexpr long kDuplicateGlobals = 1231;

// The message numbers of one playback grid; the table below is indexed by grid number minus one.
struct PlaybackMessages {
    long duplicate;
    long conflict;
};
// Grids 1, 2 and 3.
constexpr std::array<PlaybackMessages, 3> kPlaybackMessages{{
    {1034, 1065},  // message header
    {1032, 1018},  // message body
    {1033, 1019},  // message footer
}};

constexpr const char* kLocatorToken = "MENU_MSG_LOCATOR";

// An order of five characters or more is "99999": the action is not spoken.
constexpr std::size_t kNotVoicedOrderLength = 5;

std::string trimmedKey(const KeyMapGrid& grid, int r) {
    return trimBlanks(grid.text(r, Column::KeyAssignment));
}

MenuRefusal refusalNaming(std::string message, int tab, const KeyMapGrid& grid,
                          const std::vector<int>& rows) {
    return {message + "\r\n" + involvedActionsText(grid, rows), tab};
}

// The rows of the grid holding each trimmed key (letter case ignored, as all comparisons of the
// rules are). A key held by two rows or more is a duplicate; its breach is met at its first row.
class KeyGroups {
public:
    // Groups all rows before the breach walk starts, so that a breach met at the first row can
    // already name the later ones. Rows are added in ascending order, which makes front() the
    // first holder. Rows without a key are grouped under "" too and filtered out in addDuplicate.
    explicit KeyGroups(const KeyMapGrid& grid) {
        for (int r = 1; r < grid.rows(); ++r) {
            m_rows[toUpperAscii(trimmedKey(grid, r))].push_back(r);
        }
    }
    // The duplicate breach of row r's key when r is the first row that holds it.
    void addDuplicate(RuleBreaches& out, const KeyMapGrid& grid, int r, long messageId,
                      int tab) const {
        const std::string key = trimmedKey(grid, r);
        if (key.empty()) {
            return;
        }
        // at() finds the key because the groups came from the same grid; the grid must not change
        // between the constructor and this call.
        const std::vector<int>& rows = m_rows.at(toUpperAscii(key));
        // Gives one breach per key instead of one per row: with "5" in rows 2, 4 and 7, row 2
        // reports {2, 4, 7} and rows 4 and 7 report nothing.
        if (rows.size() < 2 || rows.front() != r) {
            return;
        }
        out.push_back({MenuRule::DuplicateKey, key, rows,
                       refusalNaming(mymyLoadString(messageId) + key, tab, grid, rows)});
    }

private:
    std::unordered_map<std::string, std::vector<int>> m_rows;
};

// `leadKey` (the key of row `leadRow`) starts at least one double key of the grid: the breach
// names that row and the double keys it starts.
RuleBreach doubleKeyBreach(MenuRule rule, const KeyMapGrid& grid, int leadRow,
                           const std::string& leadKey, std::string message) {
    std::vector<int> rows{leadRow};
    for (int r = 1; r < grid.rows(); ++r) {
        // Asks about a list of one key, so the rule that found the breach also picks its rows.
        // With lead key "8", a row on "81" is added, but "8" and "812" are not, as only
        // two-character sequences count; the lead row is therefore not listed twice.
        if (bKeyConflicts(buildKeyList({trimmedKey(grid, r)}), leadKey, "", "", "", "", "", "")) {
            rows.push_back(r);
        }
    }
    return {rule, leadKey, rows, refusalNaming(std::move(message), kKeepCurrentTab, grid, rows)};
}

RuleBreaches duplicatesOnly(const KeyMapGrid& grid, long messageId, int tab) {
    const KeyGroups groups(grid);
    RuleBreaches out;
    for (int r = 1; r < grid.rows(); ++r) {
        groups.addDuplicate(out, grid, r, messageId, tab);
    }
    return out;
}

MenuCheck firstRefusal(const RuleBreaches& breaches) {
    if (breaches.empty()) {
        return std::nullopt;
    }
    return breaches.front().refusal;
}

}  // namespace

RuleBreaches mainMenuBreaches(const KeyMapGrid& grid) {
    const KeyGroups groups(grid);
    RuleBreaches out;
    std::vector<std::string> keys;
    // Stays "" when no row is the locator. An empty key never matches in bKeyConflicts, so the row
    // number 0 below is then not used.
    std::string locatorKey;
    int locatorRow = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimmedKey(grid, r);
        if (equalsIgnoreCase(trimBlanks(grid.text(r, Column::ActionToken)), kLocatorToken)) {
            locatorKey = key;
            locatorRow = r;
        }
        const std::string order = trimBlanks(grid.text(r, Column::Order));
        // Only the length of the order is looked at: "12" without a key is a breach, "99999" is
        // not. An empty order is shorter than five as well and counts as voiced.
        if (key.empty() && order.size() < kNotVoicedOrderLength) {
            out.push_back(
                {MenuRule::VoicedWithoutKey,
                 "",
                 {r},
                 refusalNaming(mymyLoadString(kVoicedWithoutKey), kKeepCurrentTab, grid, {r})});
        }
        keys.push_back(key);
        groups.addDuplicate(out, grid, r, kDuplicateMainMenu, kMainMenuTab);
    }
    // Waits until all keys are collected, because the locator may stand above or below the double
    // keys it starts.
    if (bKeyConflicts(buildKeyList(keys), locatorKey, "", "", "", "", "", "")) {
        out.push_back(doubleKeyBreach(MenuRule::LocatorStartsDoubleKey, grid, locatorRow,
                                      locatorKey, mymyLoadString(kLocatorConflict)));
    }
    return out;
}

RuleBreaches playbackBreaches(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule) {
    // Also guards the table lookup below, which has entries for grids 1 to 3 only.
    if (gridIndex < kHeaderTab || gridIndex > kFooterTab) {
        return {};
    }
    const PlaybackMessages& messages = kPlaybackMessages[static_cast<std::size_t>(gridIndex - 1)];
    const std::string prefix = playbackPrefix(gridIndex);
    const KeyGroups groups(grid);
    RuleBreaches out;
    std::vector<std::string> keys;
    // These three arrays run in step: index i is the same control in each. A control missing from
    // the grid keeps key "" and row 0, and the empty key never raises a breach.
    std::array<std::string, std::size(kPlaybackControlNames)> controlKeys;
    std::array<int, std::size(kPlaybackControlNames)> controlRows{};
    std::array<std::string, std::size(kPlaybackControlNames)> controlTokens;
    for (std::size_t i = 0; i < controlTokens.size(); ++i) {
        controlTokens[i] = prefix + kPlaybackControlNames[i];
    }
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimmedKey(grid, r);
        keys.push_back(key);
        groups.addDuplicate(out, grid, r, messages.duplicate, gridIndex);
        const std::string token = toUpperAscii(grid.text(r, Column::ActionToken));
        for (std::size_t i = 0; i < controlKeys.size(); ++i) {
            if (token == controlTokens[i]) {
                controlKeys[i] = key;
                controlRows[i] = r;
            }
        }
    }
    // Duplicates are reported whether or not the conflict rule holds; only the control check is
    // left out.
    if (!playbackConflictRule) {
        return out;
    }
    // The save asks bKeyConflicts about all seven keys at once; one at a time gives the same
    // answer and tells which control is at fault.
    const std::string keyList = buildKeyList(keys);
    // Breaches come in the order of kPlaybackControlNames, not of the rows, and each control at
    // fault gets its own.
    for (std::size_t i = 0; i < controlKeys.size(); ++i) {
        if (bKeyConflicts(keyList, controlKeys[i], "", "", "", "", "", "")) {
            out.push_back(doubleKeyBreach(MenuRule::ControlStartsDoubleKey, grid, controlRows[i],
                                          controlKeys[i],
                                          mymyLoadString(messages.conflict) + "\r\n" +
                                              mymyLoadString(kPlaybackConflictDetail)));
        }
    }
    return out;
}

RuleBreaches afterMessageBreaches(const KeyMapGrid& grid) {
    return duplicatesOnly(grid, kDuplicateAfterMessage, kAfterMessageTab);
}

RuleBreaches globalsBreaches(const KeyMapGrid& grid) {
    return duplicatesOnly(grid, kDuplicateGlobals, kGlobalsTab);
}

RuleBreaches gridBreaches(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule) {
    switch (gridIndex) {
        case kMainMenuTab:
            return mainMenuBreaches(grid);
        case kHeaderTab:
        case kBodyTab:
        case kFooterTab:
            return playbackBreaches(grid, gridIndex, playbackConflictRule);
        case kAfterMessageTab:
            return afterMessageBreaches(grid);
        case kGlobalsTab:
            return globalsBreaches(grid);
        // A tab without key rules has no breaches; it is not treated as an error.
        default:
            return {};
    }
}

MenuCheck checkMainMenuRules(const KeyMapGrid& grid) {
    return firstRefusal(mainMenuBreaches(grid));
}

MenuCheck checkPlaybackRules(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule) {
    return firstRefusal(playbackBreaches(grid, gridIndex, playbackConflictRule));
}

MenuCheck checkAfterMessageRules(const KeyMapGrid& grid) {
    return firstRefusal(afterMessageBreaches(grid));
}

MenuCheck checkGlobalsRules(const KeyMapGrid& grid) {
    return firstRefusal(globalsBreaches(grid));
}

std::vector<int> doubleKeyLeadBarredRows(const KeyMapGrid& grid, int gridIndex,
                                         bool playbackConflictRule) {
    // Stays empty for the after-message and globals grids, and for playback grids while the
    // conflict rule is off; no row is then barred.
    std::vector<std::string> tokens;
    if (gridIndex == kMainMenuTab) {
        tokens.emplace_back(kLocatorToken);
    } else if (gridIndex >= kHeaderTab && gridIndex <= kFooterTab && playbackConflictRule) {
        for (const char* name : kPlaybackControlNames) {
            tokens.push_back(playbackPrefix(gridIndex) + std::string(name));
        }
    }
    std::vector<int> rows;
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string token = trimBlanks(grid.text(r, Column::ActionToken));
        const bool barred = std::any_of(tokens.begin(), tokens.end(), [&](const std::string& t) {
            return equalsIgnoreCase(token, t);
        });
        // A locator or control without a key, or on a longer one such as "12", cannot equal the
        // first key of a double key and bars nothing.
        if (barred && trimmedKey(grid, r).size() == 1) {
            rows.push_back(r);
        }
    }
    return rows;
}

bool playbackConflictRuleApplies(const HostEnvironment& host) {
    return !host.bIsVersionGreaterThanOrEqualTo(4, 0, 2, 37);
}

void showRefusal(const MenuRefusal& refusal, KeyMapEditor& editor, Dialogs& dialogs) {
    // Double-key and missing-key refusals carry kKeepCurrentTab, so only duplicates switch tabs.
    if (refusal.tab != kKeepCurrentTab) {
        editor.setCurrentTab(refusal.tab);
    }
    dialogs.warn(refusal.message);
}

}  // namespace tessary
