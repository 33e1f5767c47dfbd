#pragma once
// The Save button: every tab into the scripts of the selected custom conversation, the key map
// documents when asked for, a fresh checksum line in each script, the backup copies, and the
// closing message with the offer to view the HTML document.
//
// Every menu is checked before anything is written, so a refused save leaves the scripts as they
// were and the changes still pending. The scripts are stamped in memory and replaced together,
// each once (see file_set.h): after a crash they are all old or all new. A script that cannot be
// written is reported by name and stops the save before the documents and the backup.
//
// From the first read of the scripts to the last backup the save holds the server's lock, and it
// writes only over the scripts it loaded: when someone else saved since, the window asks
// (reload, overwrite, cancel) and the command line refuses.

#include <string>

#include "docs/document_context.h"
#include "platform/files.h"  // FileFailure, WriteResult
#include "session/script_guard.h"

namespace tessary {

struct FormContext;
class BusyIndicator;
class Clock;
class FileSystem;
class KeyDocumentWriter;
class ProcessLauncher;
class ProcedureReport;
class ScriptChecksum;
struct SaveOutput;

// What the save needs from the program besides the main window's state.
struct SaveServices {
    ScriptChecksum& checksum;   // the server's checksum component
    Clock& clock;               // seeds the checksum requests
    BusyIndicator& busy;        // the wait cursor
    ProcessLauncher& launcher;  // the HTML viewer and the user guide generator
};

enum class SaveOutcome {
    Saved,        // written and stamped; the closing message names what else failed
    Refused,      // a menu rule refused; nothing written
    WriteFailed,  // a script could not be written; reported by name, changes still pending
    // Written and stamped, backed up and documented, but the disk did not confirm the renames
    // (the script folder could not be flushed): they may not survive a power loss.
    Unconfirmed,
    Locked,  // another process was writing the server's scripts all the while; nothing written
    // The scripts changed on disk since they were loaded, and the save was not told to
    // overwrite them; nothing written (the changes pending, or lost by a reload the user chose).
    ChangedOnDisk,
};

// Whether the scripts hold the saved key map after a save of that outcome.
inline bool savedScripts(SaveOutcome outcome) {
    return outcome == SaveOutcome::Saved || outcome == SaveOutcome::Unconfirmed;
}

// The documents' view of the main window's state.
DocumentContext makeDocumentContext(const FormContext& ctx, ProcessLauncher* launcher);

// The Save button: no changes count as pending from here on (a save that does not complete marks
// them pending again), the XML document of the last save goes, the HTML document starts again
// from its template, then SaveKeyMapInfo.
SaveOutcome cmdSave_Click(FormContext& ctx, SaveServices& services);

// Checks every menu, writes every tab (and the documents when `documentsWanted`), stamps,
// backs up and reports. `documents` is the writer cmdSave_Click started.
SaveOutcome SaveKeyMapInfo(FormContext& ctx, SaveServices& services, KeyDocumentWriter& documents,
                           bool documentsWanted);

// The two halves of the writing: every menu's rules in the save's order (false, the refusal shown,
// at the first that refuses), then every tab into `out`, each writer a statement of `report`.
// Nothing reaches the disk; the review of a save runs them too.
bool checkKeyMapInfo(FormContext& ctx);
void writeKeyMapInfo(FormContext& ctx, SaveOutput& out, const ProcedureReport& report);

// The text of the report of a script that could not be written, with a line of advice in the
// current language where the cause is one the user can mend (a file or folder that may not be
// written).
std::string scriptWriteFailureText(const FileFailure& failure);

// Why the save could not replace the script: it may not be written, or its folder may not; ok
// when it could (also when it does not exist yet).
WriteResult scriptReplaceable(FileSystem& fs, const std::string& path);

// A warning naming the first script of the key map loaded that the save could not replace, with
// the advice; nothing when every one could be.
void warnUnwritableScripts(FormContext& ctx);

}  // namespace tessary
