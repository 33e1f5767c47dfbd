#pragma once
// Every conflict of the loaded conversation: each place where a save would refuse the key map
// (found by the save's own rules), and each prefix collision, a warning the save lets pass: in one
// menu a key sequence that is the start of another ("8" and "81"), so that a subscriber who
// presses 8 cannot be told apart from one who is about to press 81 and the server has to wait.
//
// The window finds them again for a grid when it changes; nothing here is kept between calls.

#include <string>
#include <vector>

#include "keymap/key_map_rules.h"
#include "keymap/menu_rules.h"

namespace tessary {

class HostEnvironment;
class KeyMapEditor;
class KeyMapGrid;

struct Conflict {
    int tab = 0;
    KeyMapRule rule = KeyMapRule::DuplicateKey;
    // The duplicated key, or the shorter key that starts the others; "" for a missing key.
    std::string key;
    // The data rows of the tab's grid involved. For the rules of a key starting others, the row
    // of the shorter key first, then the rows it starts; otherwise in grid order.
    std::vector<int> rows;
    // What a save shows for it; no message for a warning.
    MenuRefusal refusal;

    bool isWarning() const { return keyMapRule(rule).warning; }
    bool operator==(const Conflict&) const = default;
};

// One grid: its refusals in the order the save meets them, then its prefix collisions by row of
// the shorter key. A pair that a refusal already names as starting a double key is not warned of
// again.
std::vector<Conflict> gridConflicts(const KeyMapGrid& grid, int tab, bool playbackConflictRule);

// All six grids: every refusal in the order the save checks them (the first is the one a save
// shows), then every warning, tab by tab.
std::vector<Conflict> findConflicts(const KeyMapEditor& editor, bool playbackConflictRule);
std::vector<Conflict> findConflicts(const KeyMapEditor& editor, const HostEnvironment& host);
// The same without the tabs the window does not offer (Globals on the second edition): their
// grids go back as they were loaded, so nothing there can be changed or is checked at save.
std::vector<Conflict> offeredTabConflicts(const KeyMapEditor& editor, const HostEnvironment& host);

// How many conflicts and warnings name the tab.
int conflictCount(const std::vector<Conflict>& conflicts, int tab);

// One line naming what a row collides with.
struct CollisionNote {
    bool warning = false;
    std::string text;
    bool operator==(const CollisionNote&) const = default;
};

// What row `row` of tab `tab` collides with, by the conflicts found for that tab: the other
// actions on its key ("Also on 3: Review old messages"), the keys it starts or that start it
// ("8 starts 81 (Follow-Me Here), 82 (Follow-Me Home)"), a voiced action without a key.
std::vector<CollisionNote> rowCollisions(const std::vector<Conflict>& conflicts,
                                         const KeyMapGrid& grid, int tab, int row);

// The same for every row of the grid at once (index: grid row), in one pass over the conflicts.
std::vector<std::vector<CollisionNote>> everyRowCollisions(const std::vector<Conflict>& conflicts,
                                                           const KeyMapGrid& grid, int tab);

// The same for a key text typed into row `row` of tab `tab` but not yet stored: the grid is
// judged as if the row held the trimmed text. A text the key box would refuse, or an empty one
// (leaving the box unvoices the action), collides with nothing. The editor is not changed.
std::vector<CollisionNote> typedKeyCollisions(const KeyMapEditor& editor, bool playbackConflictRule,
                                              int tab, int row, const std::string& typed);

// The notes in one line, refusals first.
std::string collisionLine(const std::vector<CollisionNote>& notes);

// For a list of conflicts: the keys of the rows involved, each once ("8, 81, 82"), their actions,
// and the rule in a few words.
std::string conflictKeys(const Conflict& conflict, const KeyMapGrid& grid);
std::string conflictActions(const Conflict& conflict, const KeyMapGrid& grid);
std::string conflictRuleText(KeyMapRule rule);
// "Conflict" or "Warning".
std::string conflictSeverityText(const Conflict& conflict);

}  // namespace tessary
