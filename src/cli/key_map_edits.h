#pragma once
// Edits of the loaded key map from the command line, made the way the window makes them: a key
// goes through the key box of its tab (its length limit, the character rule and its message, an
// empty key unvoicing the action), voicing through the don't-voice box, the setup options through
// their check boxes. Nothing here writes a file; the save does.

#include <string>
#include <vector>

#include "cli/key_map_file.h"

namespace tessary {
class SidePanels;
}

namespace tessary::cli {

// One `set` argument: TAB:TOKEN=KEYS, or setup:OPTION=on|off.
struct Assignment {
    int tab = 0;  // 0-5, or kSetupTab
    std::string token;
    std::string value;
};
// The assignment of an argument, or the reason it is not one (a usage error).
bool parseAssignment(const std::string& text, Assignment* out, std::string* reason);

// Types `keys` into the key box of the token's row of `tab` and leaves it, as a user would. False,
// with the message shown, when the token has no row on the tab, the keys are longer than the box
// takes, or the box refuses them.
bool typeKeys(SidePanels& panels, int tab, const std::string& token, const std::string& keys);

// Ticks or clears a setup option by its script key; false (message shown) for an unknown one.
bool setSetupOption(SidePanels& panels, const std::string& scriptKey, bool ticked);

// What a key map file leaves out or names in vain on this server, each as the message shown.
std::vector<std::string> mismatches(const KeyMapFile& file, const KeyMapEditor& editor);

// Sets every row of the file that this server has, by token: keys, voicing, then the spoken order
// of each menu. False when a key was refused (messages shown); the others are set all the same.
bool applyKeyMapFile(SidePanels& panels, const KeyMapFile& file);

}  // namespace tessary::cli
