#pragma once
// The writers of the key map tabs. Each one has a check phase, which runs the menu rules on its
// grids and shows the refusal (bringing the grid's tab to the front where the rule says so), and a
// write phase, which puts every key of its grids, in the order and value form the server reads,
// into the save's script edits and, when documents are wanted, its sections into the documents.
// A save runs every check before any write, so a refused save changes nothing.
//
// Failures inside a phase are reported as the main window reports them, under the procedure's
// name, and the phase goes on with its next step.

#include <string>

#include "keymap/writers_output.h"

namespace tessary {

struct KeymapContext;

// Value forms of the scripts.
// A key sequence: a blank, then the cell unchanged in double quotes (an empty one disables it).
std::string keyValue(const std::string& keyCell);
// A place in the spoken menu: a blank, then the cell unchanged.
std::string orderValue(const std::string& orderCell);
inline constexpr const char* kEmptyKeyValue = " \"\"";   // a derived list that the server keeps
inline constexpr const char* kDisabledKey = "\"\"";      // no blank: a key switched off
inline constexpr const char* kNotVoicedOrder = "99999";  // no blank: never spoken

// Before the writers: the scripts the last load could not read take no part in the save, which
// names the first of them.
void withholdUnreadScripts(KeymapContext& ctx, SaveOutput& out);

// Grid 0 (main menu) into the menu script.
bool checkMainMenuKeyInfo(KeymapContext& ctx);
void writeMainMenuKeyInfo(KeymapContext& ctx, SaveOutput& out);
bool SaveMainMenuKeyInfo(KeymapContext& ctx, SaveOutput& out);  // check, then write

// Grid 5 (global commands) into the menu script. Where the window does not offer the tab, the grid
// is not checked and goes back as it was loaded.
bool checkGlobalsKeyInfo(KeymapContext& ctx);
void writeGlobalsKeyInfo(KeymapContext& ctx, SaveOutput& out);
bool SaveGlobalsKeyInfo(KeymapContext& ctx, SaveOutput& out);

// Grids 1 to 3 (message header, body, footer) into the message script.
bool checkVCRKeyInfo(KeymapContext& ctx);
void writeVCRKeyInfo(KeymapContext& ctx, SaveOutput& out);
bool SaveVCRKeyInfo(KeymapContext& ctx, SaveOutput& out);

// Grid 4 (after message menu) into the message script.
bool checkAfterMessageKeyInfo(KeymapContext& ctx);
void writeAfterMessageKeyInfo(KeymapContext& ctx, SaveOutput& out);
bool SaveAfterMessageKeyInfo(KeymapContext& ctx, SaveOutput& out);

}  // namespace tessary
