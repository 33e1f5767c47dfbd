#pragma once
// Files replaced together: after a crash or a power loss at any moment they hold either all their
// old contents or all their new ones.
//
// Every new content is written to a temporary file beside its file and flushed first; then a
// journal naming each temporary file and the file it replaces is written and flushed, the
// temporary files are renamed over the files in one short run, the folders flushed and the
// journal removed. A journal that a crash left behind is completed at the next start (or the next
// replacement): the temporary files it names that still exist are renamed over their files, the
// others were renamed already.
//
// A journal is outside input to whoever finds it: only one that names files of its scope (one
// folder, a few names) and our own temporary files beside them is followed; any other is refused
// whole. The journal is readable by its owner alone. Callers that may run at the same time as
// another process hold the server's lock (server_lock.h) around all of it.

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"  // FileFailure, WriteResult

namespace tessary {

class FileSystem;

struct FileReplacement {
    std::string path;
    std::string bytes;
    // What the file held, to put it back when a later file of the set cannot be renamed; held
    // by the caller until the replacement returns.
    bool existed = false;
    const std::string* before = nullptr;
};

struct FileSetResult {
    bool ok = true;
    // The file (or folder, or the journal) whose step failed, and why.
    FileFailure failure;
    // Files of the set that hold their new content after a failure and could not be put back.
    std::vector<std::string> notRestored;
    // Every file holds its new content (ok), but the folder the failure names could not be flushed
    // after the renames: the new contents may not survive a power loss. The journal stays, so
    // that the next start completes the renames should they be lost.
    bool durable = true;
};

// Where the journal of a replacement is and what it may replace: files of `names` (letter case
// ignored) in `folder` and nothing else. Empty names: the files of the set, in their folder.
struct JournalScope {
    std::string path;
    std::string folder;
    std::vector<std::string> names;
};

// Whether the file could be replaced: not a folder, not read-only, its owner and group kept.
// What replaceFilesTogether checks of every file before it writes anything.
WriteResult checkReplaceable(FileSystem& fs, const std::string& path);

// Every call goes through `fs`.
FileSetResult replaceFilesTogether(FileSystem& fs, const std::vector<FileReplacement>& files,
                                   const JournalScope& journal);

struct JournalRepair {
    bool found = false;                 // a journal was there
    std::string refusal;                // why it was not followed; nothing was renamed
    bool pending = false;               // it names renames still to be done (inspect only)
    std::vector<std::string> replaced;  // files whose new content it put in place now
    // The step that failed; none when the journal was completed and removed.
    std::optional<FileFailure> failure;
};

// Completes what the journal of the scope names; nothing when there is none. A journal refused
// (not ours, not whole, or naming anything outside its scope) renames nothing and stays where it
// is for the administrator to look at; the next replacement's own journal takes its place.
JournalRepair completeInterruptedReplacement(FileSystem& fs, const JournalScope& journal);
// What completing it would do, without doing anything: for commands that only read.
JournalRepair inspectInterruptedReplacement(FileSystem& fs, const JournalScope& journal);

// The journal's text for these pairs of temporary file and file, and back.
std::string journalText(const std::vector<std::pair<std::string, std::string>>& entries);
bool parseJournal(const std::string& text,
                  std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace tessary
