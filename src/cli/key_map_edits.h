#pragma once
// Edits of the loaded key map from the command line, made the way the window makes them: a key
// goes through the key box of its tab (its length limit, the character rule and its message, an
// empty key unvoicing the action), voicing through the don't-voice box, the setup options through
// their check boxes. Only what differs from the loaded key map is edited, so that a row left as it
// is comes out of the save as a save without edits leaves it. Nothing here writes a file; the save
// does.

#include <string>
#include <vector>

#include "cli/cli_dialogs.h"
#include "cli/command_result.h"
#include "cli/key_map_file.h"

namespace tessary {
class SidePanels;
}

namespace tessary::cli {

// Where the edits put what they refuse or warn of: each is shown as a message and kept.
struct EditReport {
    std::vector<Finding>& findings;
    std::string file;                      // the key map file being applied; "" for `set`
    const StreamDialogs* shown = nullptr;  // for the key box's own message
};

// One `set` argument: TAB:TOKEN=KEYS, or setup:OPTION=on|off.
struct Assignment {
    int tab = 0;  // 0-5, or kSetupTab
    std::string token;
    std::string value;
};
// The assignment of an argument, or the reason it is not one (a usage error).
bool parseAssignment(const std::string& text, Assignment* out, std::string* reason);

// Types `keys` into the key box of the token's row of `tab` and leaves it, as a user would; keys
// equal to the row's own are left alone, even where the box would not take them. False, with the
// message shown, when the server does not offer the tab, the token has no row on it, the keys are
// longer than the box takes, or the box refuses them. `line`: the row's line in the file.
bool typeKeys(SidePanels& panels, int tab, const std::string& token, const std::string& keys,
              EditReport& report, int line = 0);

// Ticks or clears a setup option by its script key; false (message shown) for an unknown one.
bool setSetupOption(SidePanels& panels, const std::string& scriptKey, bool ticked,
                    EditReport& report);

// What a key map file leaves out or names in vain on this server, not yet shown.
std::vector<Finding> mismatches(const KeyMapFile& file, const KeyMapEditor& editor,
                                const std::string& fileName);

// Sets every row of the file that this server has and that differs from it, by token: keys,
// voicing, then the spoken order of each menu whose order differs. False when a key was refused
// (messages shown); the others are set all the same.
bool applyKeyMapFile(SidePanels& panels, const KeyMapFile& file, EditReport& report);

}  // namespace tessary::cli
