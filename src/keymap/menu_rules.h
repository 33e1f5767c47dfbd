#pragma once
// The rules a menu must pass before a save writes it: no voiced main menu action without a key,
// no key used twice in one grid, the message locator key not the first key of a double key, and,
// on servers below 4.0.2.37, no playback control key as the first key of a double key (such a
// server would wait for a second press and the control would react late).
//
// Each grid's rules give every place where the grid breaks them, in the order a save meets them;
// the save refuses with the first one, the editor shows them all. The rules never change the grid.

#include <optional>
#include <string>
#include <vector>

#include "keymap/key_map_rules.h"

namespace tessary {

class Dialogs;
class HostEnvironment;
class KeyMapEditor;
class KeyMapGrid;

// A tab index that leaves the current tab as it is.
inline constexpr int kKeepCurrentTab = -1;

struct MenuRefusal {
    std::string message;        // shown with an OK button
    int tab = kKeepCurrentTab;  // brought to the front before the message
    bool operator==(const MenuRefusal&) const = default;
};
using MenuCheck = std::optional<MenuRefusal>;

// One place where a grid breaks a rule.
struct RuleBreach {
    KeyMapRule rule;
    // The duplicated key, or the locator or control key that starts a double key; "" for a
    // missing key.
    std::string key;
    // The data rows involved. For the double-key rules the locator or control row comes first,
    // then the double keys it starts, in grid order; otherwise in grid order.
    std::vector<int> rows;
    // What a save shows for it: the rule's message, then the actions involved.
    MenuRefusal refusal;
    bool operator==(const RuleBreach&) const = default;
};
using RuleBreaches = std::vector<RuleBreach>;

// Grid 0: per row the missing key (ids::kVoicedWithoutKeyRefusal) then the duplicate key
// (ids::kDuplicateMainMenu); then the locator (ids::kLocatorStartsRefusal).
RuleBreaches mainMenuBreaches(const KeyMapGrid& grid);
// Grid 1, 2 or 3: the duplicate key (ids::kDuplicateHeaderMenu, kDuplicateBodyMenu,
// kDuplicateFooterMenu); then, when `playbackConflictRule` (servers below 4.0.2.37), each playback
// control key that starts a double key (ids::kInvalidHeaderMenu, kConflictBodyMenu,
// kConflictFooterMenu, each followed by ids::kControlStartsRefusal).
RuleBreaches playbackBreaches(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule);
// Grid 4: the duplicate key (ids::kDuplicateAfterMessageMenu).
RuleBreaches afterMessageBreaches(const KeyMapGrid& grid);
// Grid 5: the duplicate key (ids::kDuplicateGlobals).
RuleBreaches globalsBreaches(const KeyMapGrid& grid);
// The breaches of any of the six grids.
RuleBreaches gridBreaches(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule);

// The first breach's refusal: what a save of that grid shows.
MenuCheck checkMainMenuRules(const KeyMapGrid& grid);
MenuCheck checkPlaybackRules(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule);
MenuCheck checkAfterMessageRules(const KeyMapGrid& grid);
MenuCheck checkGlobalsRules(const KeyMapGrid& grid);

// The rows whose key no double key of the grid may start with: the message locator on the main
// menu, and on the playback grids, while the playback conflict rule holds, each control action.
// Only a one-key row counts (the rules compare the first key of a double key with a whole key).
std::vector<int> doubleKeyLeadBarredRows(const KeyMapGrid& grid, int gridIndex,
                                         bool playbackConflictRule);

// Servers from 4.0.2.37 on tell a control key from the start of a double key themselves.
bool playbackConflictRuleApplies(const HostEnvironment& host);

// Brings the refusal's tab to the front (when it names one), then shows its message.
void showRefusal(const MenuRefusal& refusal, KeyMapEditor& editor, Dialogs& dialogs);

// The seven playback control names whose keys the conflict rule captures, in the order they are
// passed to bKeyConflicts.
inline constexpr const char* kPlaybackControlNames[] = {
    "SPEEDUP",      "SLOWDOWN",        "PAUSE",          "ONEKEY_VOLUME",
    "RESET_VOLUME", "DECREASE_VOLUME", "INCREASE_VOLUME"};

}  // namespace tessary
