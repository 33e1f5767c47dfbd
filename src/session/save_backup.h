#pragma once
// The backup copies of the scripts a save wrote, and their restore.

#include <string>
#include <utility>
#include <vector>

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

// The manifest of a conversation's backup set: the server's script folder, the conversation and
// the digest of each copy, written after the copies, so that a restore can tell a whole set made
// for this server and conversation from a mixed, damaged or foreign one.
std::string backupManifestPath(const std::string& backupFolder, int conversation);
// The manifest's text for copies of these names and bytes.
std::string backupManifest(const std::string& scriptFolder, int conversation,
                           const std::vector<std::pair<std::string, std::string>>& copies);
// The backups a restore would put back now: those of whole sets made for this server.
std::vector<std::string> restorableBackups(FormContext& ctx);

// Whether a file of the backup folder is a script of a custom conversation, which the restore
// copies back: exactly one of their names, letter case ignored.
bool isRestorableScriptName(const std::string& name);

// Copies every backed-up script of the three custom conversations into the server's script
// folder, the scripts of each conversation replaced together (after a crash or a script that
// cannot be replaced, a conversation holds all its old scripts or all its backups), and tells how
// many were copied, naming those that could not be and, for each such conversation, the file that
// kept it from its backups and why. A set is put back only when its manifest names this server's
// script folder and the conversation, and every copy matches it. Holds the server's lock. False
// when there is nothing to restore from (no backup folder, or no script paths) or another process
// holds the lock.
bool RestoreScriptfiles(FormContext& ctx);

// File > "Restore backed up conversation scripts". With changes pending the user is asked first
// (ids::kDiscardAndRestore) and nothing happens on No. A restore reloads every tab and leaves
// nothing pending: the edits before it were discarded, as the question said.
void mnuRestoreScripts_Click(FormContext& ctx);

}  // namespace tessary
