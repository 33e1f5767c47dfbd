#pragma once
// The rules a menu must pass before a save writes it: no voiced main menu action without a key,
// no key used twice in one grid, the message locator key not the first key of a double key, and,
// on servers below 4.0.2.37, no playback control key as the first key of a double key (such a
// server would wait for a second press and the control would react late).
//
// Each check looks at one grid and gives the refusal a save shows, or nothing when the grid passes.
// The checks never change the grid.

#include <optional>
#include <string>

namespace tessary {

class Dialogs;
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

// Grid 0: per row the missing key (1064) then the duplicate key (1031); then the locator (1147).
MenuCheck checkMainMenuRules(const KeyMapGrid& grid);
// Grid 1, 2 or 3: the duplicate key (1034, 1032, 1033); then, when `playbackConflictRule` (servers
// below 4.0.2.37), the playback control keys against double keys (1065, 1018, 1019 + 1148).
MenuCheck checkPlaybackRules(const KeyMapGrid& grid, int gridIndex, bool playbackConflictRule);
// Grid 4: the duplicate key (1030).
MenuCheck checkAfterMessageRules(const KeyMapGrid& grid);
// Grid 5: the duplicate key (1231).
MenuCheck checkGlobalsRules(const KeyMapGrid& grid);

// Brings the refusal's tab to the front (when it names one), then shows its message.
void showRefusal(const MenuRefusal& refusal, KeyMapEditor& editor, Dialogs& dialogs);

// The seven playback control names whose keys the conflict rule captures, in the order they are
// passed to bKeyConflicts.
inline constexpr const char* kPlaybackControlNames[] = {
    "SPEEDUP",      "SLOWDOWN",        "PAUSE",          "ONEKEY_VOLUME",
    "RESET_VOLUME", "DECREASE_VOLUME", "INCREASE_VOLUME"};

}  // namespace tessary
