#pragma once
// The backup copies of the scripts a save wrote, and their restore.

#include <string>

namespace tessary {

struct FormContext;
class ScriptEdits;

// The program folder's "Backup" folder, with a separator at its end.
std::string backupFolder(const FormContext& ctx);

// Copies the menu and message scripts, and the setup script when it exists, into the backup
// folder under their own names (overwriting the copies of the last save), taking the bytes a save
// just wrote from `written` rather than reading the scripts again. A copy that fails is reported,
// naming the script that could not be read or the copy that could not be written, and the next one
// is still made; false then. Temporary files a cut-short save left in the folder are removed.
bool BackupScriptFiles(FormContext& ctx, const ScriptEdits* written = nullptr);

// Whether a file of the backup folder is a script of a custom conversation, which the restore
// copies back: exactly one of their names, letter case ignored.
bool isRestorableScriptName(const std::string& name);

// Copies every backed-up script of the three custom conversations into the server's script
// folder, the scripts of each conversation replaced together (after a crash or a script that
// cannot be replaced, a conversation holds all its old scripts or all its backups), and tells how
// many were copied, naming those that could not be and, for each such conversation, the file that
// kept it from its backups and why. False when there is nothing to restore from (no backup folder,
// or no script paths).
bool RestoreScriptfiles(FormContext& ctx);

// File > "Restore backed up conversation scripts". With changes pending the user is asked first
// (2000) and nothing happens on No. A restore reloads every tab and leaves Save enabled, as a
// reset does, so that a save can stamp and back up the restored scripts again.
void mnuRestoreScripts_Click(FormContext& ctx);

}  // namespace tessary
