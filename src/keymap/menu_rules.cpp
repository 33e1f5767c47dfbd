/*
 * Checks the grids against the key map rules and words the refusals a save shows. The breach
 * functions walk the data rows from row 1 and collect what they find in a fixed order; the check
 * functions return the refusal of the first breach, so that order decides which message the user
 * sees. Duplicates are met row by row, while the double key rules come last because they need the
 * key list of the whole grid. The barred rows at the end give the same lead keys before a double
 * key exists.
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

// refusalText indexes the ids by grid, so a new grid needs a message column in the rules first.
static_assert(std::tuple_size_v<decltype(KeyMapRuleInfo::refusalIds)> == kGridCount);

// The message a save of grid `gridIndex` refuses with for a breach of `rule`.
std::string refusalText(KeyMapRule rule, int gridIndex) {
    // Call it only for a grid where the rule holds, as the id is 0 elsewhere; `at` throws for an
    // index outside the six grids.
    const KeyMapRuleInfo info = keyMapRule(rule);
    std::string message = mymyLoadString(info.refusalIds.at(static_cast<std::size_t>(gridIndex)));
    if (info.refusalDetailId != 0) {
        message += "\r\n" + mymyLoadString(info.refusalDetailId);
    }
    return message;
}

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
    // Rows are added in ascending order, so the front of a group is the first row on that key.
    // Rows without a key gather under the empty text, which addDuplicate skips.
    explicit KeyGroups(const KeyMapGrid& grid) {
        for (int r = 1; r < grid.rows(); ++r) {
            m_rows[toUpperAscii(trimmedKey(grid, r))].push_back(r);
        }
    }
    // The duplicate breach of row r's key when r is the first row that holds it.
    void addDuplicate(RuleBreaches& out, const KeyMapGrid& grid, int r, int tab) const {
        const std::string key = trimmedKey(grid, r);
        if (key.empty()) {
            return;
        }
        // `at` relies on the grid being the one the groups were built from, with its keys
        // unchanged. Rows 2, 5 and 7 on key 77 give one breach, at row 2, naming all three; rows 5
        // and 7 add nothing.
        const std::vector<int>& rows = m_rows.at(toUpperAscii(key));
        if (rows.size() < 2 || rows.front() != r) {
            return;
        }
        // The key is put straight after the message, before the line break and the action names.
        // Unlike the other breaches, this one carries its tab, so showing it brings that grid
        // forward.
        out.push_back(
            {KeyMapRule::DuplicateKey, key, rows,
             refusalNaming(refusalText(KeyMapRule::DuplicateKey, tab) + key, tab, grid, rows)});
    }

private:
    std::unordered_map<std::string, std::vector<int>> m_rows;
};

// `leadKey` (the key of row `leadRow`) starts at least one double key of the grid: the breach
// names that row and the double keys it starts.
RuleBreach doubleKeyBreach(KeyMapRule rule, const KeyMapGrid& grid, int gridIndex, int leadRow,
                           const std::string& leadKey) {
    // The lead row goes first, as RuleRows::StartsOthers promises. Each row is then tested through
    // a key list of its own, which tells which rows are hit and not just that one is. With lead 8,
    // a row on 81 is named, but those on 8 and 812 are not, since only two-character keys count.
    std::vector<int> rows{leadRow};
    for (int r = 1; r < grid.rows(); ++r) {
        if (bKeyConflicts(buildKeyList({trimmedKey(grid, r)}), leadKey, "", "", "", "", "", "")) {
            rows.push_back(r);
        }
    }
    return {rule, leadKey, rows,
            refusalNaming(refusalText(rule, gridIndex), kKeepCurrentTab, grid, rows)};
}

RuleBreaches duplicatesOnly(const KeyMapGrid& grid, int tab) {
    const KeyGroups groups(grid);
    RuleBreaches out;
    for (int r = 1; r < grid.rows(); ++r) {
        groups.addDuplicate(out, grid, r, tab);
    }
    return out;
}

// Relies on the breaches being in the order they were met; no breach means the grid may be saved.
MenuCheck firstRefusal(const RuleBreaches& breaches) {
    if (breaches.empty()) {
        return std::nullopt;
    }
    return breaches.front().refusal;
}

}  // namespace

RuleBreaches mainMenuBreaches(const KeyMapGrid& grid) {
    // The groups must be complete before the walk, because a duplicate is reported at its first
    // row, ahead of the rows that share its key.
    const KeyGroups groups(grid);
    RuleBreaches out;
    std::vector<std::string> keys;
    std::string locatorKey;
    int locatorRow = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimmedKey(grid, r);
        // Should several rows carry this token, the last one counts. With none, the key stays
        // empty, which never matches a double key, so row 0 is never named.
        if (equalsIgnoreCase(trimBlanks(grid.text(r, Column::ActionToken)), kLocatorToken)) {
            locatorKey = key;
            locatorRow = r;
        }
        const std::string order = trimBlanks(grid.text(r, Column::Order));
        // Only the length of the order is looked at: an empty one or 9999 counts as voiced and
        // needs a key, 99999 does not.
        if (key.empty() && order.size() < kNotVoicedOrderLength) {
            out.push_back({KeyMapRule::VoicedWithoutKey,
                           "",
                           {r},
                           refusalNaming(refusalText(KeyMapRule::VoicedWithoutKey, kMainMenuTab),
                                         kKeepCurrentTab, grid, {r})});
        }
        keys.push_back(key);
        groups.addDuplicate(out, grid, r, kMainMenuTab);
    }
    // Runs after the loop because the double keys may stand in rows below the locator. This breach
    // therefore comes last, and a missing or duplicate key is refused before it.
    if (bKeyConflicts(buildKeyList(keys), locatorKey, "", "", "", "", "", "")) {
        out.push_back(doubleKeyBreach(KeyMapRule::LocatorStartsDoubleKey, grid, kMainMenuTab,
                                      locatorRow, locatorKey));
    }
    return out;
}

RuleBreaches playbackBreaches(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule) {
    // Outside these three grids the control rule has no refusal message, so they give no breaches
    // here.
    if (gridIndex < kHeaderTab || gridIndex > kFooterTab) {
        return {};
    }
    const std::string prefix = playbackPrefix(gridIndex);
    const KeyGroups groups(grid);
    RuleBreaches out;
    std::vector<std::string> keys;
    // The three arrays share one index, the control's place in kPlaybackControlNames.
    std::array<std::string, std::size(kPlaybackControlNames)> controlKeys;
    std::array<int, std::size(kPlaybackControlNames)> controlRows{};
    std::array<std::string, std::size(kPlaybackControlNames)> controlTokens;
    for (std::size_t i = 0; i < controlTokens.size(); ++i) {
        controlTokens[i] = prefix + kPlaybackControlNames[i];
    }
    for (int r = 1; r < grid.rows(); ++r) {
        const std::string key = trimmedKey(grid, r);
        keys.push_back(key);
        groups.addDuplicate(out, grid, r, gridIndex);
        // Only the grid's token is raised to upper case, so the prefix and the control names must
        // be in upper case already.
        const std::string token = toUpperAscii(grid.text(r, Column::ActionToken));
        for (std::size_t i = 0; i < controlKeys.size(); ++i) {
            if (token == controlTokens[i]) {
                controlKeys[i] = key;
                controlRows[i] = r;
            }
        }
    }
    // Duplicates are refused on every host; only the control keys depend on the rule.
    if (!playbackConflictRule) {
        return out;
    }
    // The save asks bKeyConflicts about all seven keys at once; one at a time gives the same
    // answer and tells which control is at fault.
    const std::string keyList = buildKeyList(keys);
    // A control without a row or a key has an empty text here and never matches. Two controls that
    // both start a double key give two breaches, in the order of the control names.
    for (std::size_t i = 0; i < controlKeys.size(); ++i) {
        if (bKeyConflicts(keyList, controlKeys[i], "", "", "", "", "", "")) {
            out.push_back(doubleKeyBreach(KeyMapRule::ControlStartsDoubleKey, grid, gridIndex,
                                          controlRows[i], controlKeys[i]));
        }
    }
    return out;
}

RuleBreaches afterMessageBreaches(const KeyMapGrid& grid) {
    return duplicatesOnly(grid, kAfterMessageTab);
}

RuleBreaches globalsBreaches(const KeyMapGrid& grid) {
    return duplicatesOnly(grid, kGlobalsTab);
}

// The grid index picks the rules; `playbackConflictRule` matters to the three playback grids only,
// and an unknown index gives no breaches.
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
    // Stays empty for the after message and globals grids, and for the playback grids when the
    // rule is off; no row is barred then. The main menu's locator is barred whatever the flag
    // says.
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
        // An empty key or one of two characters cannot be the lead of a double key, so such a row
        // bars nothing.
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
    // The tab is changed before the message is shown, so the grid it speaks of is already the
    // current one.
    if (refusal.tab != kKeepCurrentTab) {
        editor.setCurrentTab(refusal.tab);
    }
    dialogs.warn(refusal.message);
}

}  // namespace tessary
