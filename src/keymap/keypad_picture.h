#pragma once
// A menu as the subscriber's telephone keypad shows it: for each of the twelve keys, after the
// keys already pressed, whether it is free, starts an action, leads on to longer keys, collides
// (as the conflict finder has it) or is a key the menu's rules never take there.

#include <array>
#include <string>
#include <vector>

#include "keymap/conflicts.h"

namespace tessary {

class KeyMapGrid;

// The keys as a telephone lays them out, row by row: 1 2 3 / 4 5 6 / 7 8 9 / * 0 #.
inline constexpr const char* kKeypadLayout = "123456789*0#";
inline constexpr int kKeypadColumns = 3;

enum class KeypadState {
    Free,      // no action starts with it
    Taken,     // one action is on exactly these keys
    LeadsOn,   // longer keys start with it, none is on exactly these keys
    Conflict,  // an action on exactly these keys collides with another
    Reserved,  // free, but the menu's rules take no action here
};

struct KeypadKey {
    char key = '1';
    std::string sequence;  // the keys pressed before, then this one
    KeypadState state = KeypadState::Free;
    bool warning = false;     // a conflict the save lets pass
    std::vector<int> rows;    // data rows on exactly `sequence`, in grid order
    std::vector<int> longer;  // data rows whose keys start with `sequence` and go on
    std::string label;        // what the key shows under its digit
    std::string hover;        // more words for a pointer resting on it

    // A click shows the next level; otherwise it selects `rows.front()`, if any.
    bool leadsOn() const { return !longer.empty(); }
};

struct KeypadLevel {
    std::string prefix;                // the keys pressed before ("" for the first key)
    std::string title;                 // "Keypad", "Keys after 8", "Keys after 8 (Follow-Me)"
    std::array<KeypadKey, 12> keys{};  // in kKeypadLayout order
};

// The keypad of one grid after `prefix`. `conflicts` are those the finder gave for the editor
// (only those of `tab` count); `playbackConflictRule` as for the save.
KeypadLevel keypadLevel(const KeyMapGrid& grid, int tab, const std::vector<Conflict>& conflicts,
                        bool playbackConflictRule, const std::string& prefix);

// A short word for the state, as a screen reader says it: "Free", "Taken", "Leads on: 2",
// "Conflict", "Warning", "Reserved".
std::string keypadStateText(const KeypadKey& key);

}  // namespace tessary
