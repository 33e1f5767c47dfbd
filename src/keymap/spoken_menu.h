#pragma once
// A menu as the subscriber hears it: the voiced actions in their spoken order, each with its
// keys, then the actions that answer a key but are not announced.

#include <string>
#include <vector>

namespace tessary {

class KeyMapGrid;

// The menus the server announces with a spoken order: the main menu and the after message menu.
// (The globals grid sorts by order too, but the server never speaks it.)
bool hasSpokenMenu(int tab);

struct SpokenMenu {
    std::vector<int> announced;     // data rows, in spoken order
    std::vector<int> notAnnounced;  // data rows with a key but not voiced, in grid order
};

// A voiced row is spoken only when it has a key: without one the action is off.
SpokenMenu spokenMenu(const KeyMapGrid& grid);
// One line per announced action, then the line of those not announced, in the current language.
std::string spokenMenuText(const KeyMapGrid& grid);

}  // namespace tessary
