#pragma once
// What keeps two writers of one server apart and a save from overwriting what it did not read:
// the server's lock, the journal of a save in the server's own script folder (and what a journal
// may name), and the scripts as they were loaded.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/script_set.h"
#include "platform/file_set.h"
#include "platform/server_lock.h"

namespace tessary {

struct FormContext;
class ScriptEdits;

inline constexpr const char* kJournalName = "Tessary.journal";

// The server's script folder, ending with its separator; empty when it cannot be told (the
// reason shown).
std::string serverScriptFolder(FormContext& ctx);

// The journal of a save or a restore of this server: beside the scripts, naming only the scripts
// of the three custom conversations there.
JournalScope serverJournal(const std::string& scriptFolder);
// Where earlier versions kept it: the program folder, which the command line shares between the
// servers of a loop. It is completed only for the server whose scripts it names.
JournalScope legacyJournal(const FormContext& ctx, const std::string& scriptFolder);
// The journal path of the save of the current server.
std::string saveJournalPath(FormContext& ctx);

// Takes the server's lock, waiting as long as the context says; false, with the message naming
// the folder and who holds it, when another process kept it all that time or it cannot be made.
bool lockServer(FormContext& ctx, ServerLock& lock, const std::string& scriptFolder);
// The server's lock, then the program folder's (documents and backups of all the servers a
// command line loop shares it between), in that order for every writer.
bool lockServerAndProgramFolder(FormContext& ctx, ServerLock& server, ServerLock& program,
                                const std::string& scriptFolder);

// Whether a journal of this server is there (its own, or one an earlier version left in the
// program folder).
bool interruptedSaveLeft(FormContext& ctx);

// Completes a save that a crash or a power loss cut short (its journal is still there), saying
// which scripts it completed; false, the failure shown naming the file, when it cannot. A journal
// that is refused is named with why, and nothing of it is done. In a read-only context nothing is
// completed: a pending journal is reported with the way to finish it, and the context marked.
// The caller holds the server's lock, unless the context is read-only.
bool completeInterruptedSave(FormContext& ctx);

// The digests of the scripts of the set as a load read them: `read` gives the bytes read of a
// path, or null when it was not read.
std::vector<ScriptDigest> scriptDigests(
    const ScriptSet& set, const std::function<const std::string*(const std::string&)>& read);
// The scripts whose bytes, as this save read them, are not those `expected` (someone else saved
// since). A script the load could not read counts as unchanged: nothing of it is shown.
std::vector<std::string> changedSince(const std::vector<ScriptDigest>& expected,
                                      const ScriptEdits& edits);
// The same against the disk as it is now, for the review of a save; a script `held` names (read
// since the load) is not read again.
std::vector<std::string> changedOnDiskSinceLoad(
    const FormContext& ctx,
    const std::vector<std::pair<std::string, const std::string*>>& held = {});

// Paths for a message, one after the other.
std::string joinedPaths(const std::vector<std::string>& paths);

// The text of a refusal because the scripts changed since the load.
std::string changedSinceLoadText(const std::vector<std::string>& paths);

}  // namespace tessary
