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

#include <string>
#include <vector>

#include "platform/profile.h"  // WriteResult

namespace tessary {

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
    std::string path;  // the file (or folder, or the journal) whose step failed
    WriteResult failure;
    // Files of the set that hold their new content after a failure and could not be put back.
    std::vector<std::string> notRestored;
};

// Whether the file could be replaced: not a folder, not read-only, its owner and group kept.
// What replaceFilesTogether checks of every file before it writes anything.
WriteResult checkReplaceable(const std::string& path);

FileSetResult replaceFilesTogether(const std::vector<FileReplacement>& files,
                                   const std::string& journalPath);

struct JournalRepair {
    bool found = false;                 // a journal was there
    std::vector<std::string> replaced;  // files whose new content it put in place now
    std::string failedPath;             // empty when the journal was completed and removed
    WriteResult failure;
};

// Completes what the journal at that path names; nothing when there is none. A journal that does
// not read as one of ours is removed, since nothing was renamed before it was whole.
JournalRepair completeInterruptedReplacement(const std::string& journalPath);

// The journal's text for these pairs of temporary file and file, and back.
std::string journalText(const std::vector<std::pair<std::string, std::string>>& entries);
bool parseJournal(const std::string& text,
                  std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace tessary
