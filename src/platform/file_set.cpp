#include "platform/file_set.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/process_identity.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr const char* kJournalHeader = "Tessary replacement journal 1";
constexpr const char* kJournalEnd = "end";

// The journal separates paths by a tab and ends lines with LF, so those characters must not appear
// raw. The percent sign is escaped as well, or a path holding the text %09 would come back with a
// tab.
std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '\t':
                out += "%09";
                break;
            case '\n':
                out += "%0A";
                break;
            case '\r':
                out += "%0D";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Accepts just the four codes that escaped writes, in upper case; another code or a cut one
// refuses the whole text and leaves out partly filled.
bool unescaped(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the sign: in "a%2" i is 1, and 1 + 2 reaches the size 3, so
        // the text is refused.
        if (i + 2 >= text.size()) {
            return false;
        }
        const std::string code = text.substr(i + 1, 2);
        if (code == "25") {
            out += '%';
        } else if (code == "09") {
            out += '\t';
        } else if (code == "0A") {
            out += '\n';
        } else if (code == "0D") {
            out += '\r';
        } else {
            return false;
        }
        i += 2;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::string folder = folderPart(path);
    return folder.empty() ? "." : folder;
}

void addFolder(std::vector<std::string>& folders, const std::string& path) {
    const std::string folder = folderOf(path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

FileSetResult failedAt(FileFailure failure) {
    FileSetResult result;
    result.ok = false;
    result.failure = std::move(failure);
    return result;
}

FileSetResult failedAt(const std::string& path, const WriteResult& failure) {
    return failedAt(failure.named(path));
}

struct Planned {
    const FileReplacement* file = nullptr;
    FileStatus status;
    std::string asked;   // the file as named, found as the host finds it
    std::string target;  // the file itself: a symbolic link stays and leads to the new content
    std::string tmp;
};

void removeTemporaries(FileSystem& fs, std::vector<Planned>& planned, std::size_t from = 0) {
    for (std::size_t i = from; i < planned.size(); ++i) {
        if (!planned[i].tmp.empty()) {
            fs.remove(planned[i].tmp);
            planned[i].tmp.clear();
        }
    }
}

// The files before `failed` were renamed already: their old contents go back, each crash-safely.
std::vector<std::string> rollBack(FileSystem& fs, std::vector<Planned>& planned, std::size_t failed,
                                  const std::vector<std::string>& folders) {
    std::vector<std::string> notRestored;
    removeTemporaries(fs, planned, failed);
    for (std::size_t j = 0; j < failed; ++j) {
        const Planned& p = planned[j];
        WriteResult r;
        if (p.file->existed) {
            static const std::string kNothing;
            std::string tmp;
            r = writeTemporaryFile(fs, p.target, p.status,
                                   p.file->before ? *p.file->before : kNothing, true, tmp);
            if (r) {
                r = fs.rename(tmp, p.target);
                if (!r) {
                    fs.remove(tmp);
                }
            }
        } else {
            r = fs.remove(p.target);
        }
        if (!r) {
            notRestored.push_back(p.file->path);
        }
    }
    for (const std::string& folder : folders) {
        if (fs.syncFolder(folder)) {
            continue;
        }
        // Put back, but perhaps not for good: named with the others.
        for (std::size_t j = 0; j < failed; ++j) {
            const std::string& path = planned[j].file->path;
            if (folderOf(planned[j].target) == folder &&
                std::find(notRestored.begin(), notRestored.end(), path) == notRestored.end()) {
                notRestored.push_back(path);
            }
        }
    }
    return notRestored;
}

}  // namespace

WriteResult checkReplaceable(FileSystem& fs, const std::string& path) {
    const std::string resolved = resolvePath(path);
    FileStatus status;
    if (WriteResult r = fs.status(resolved.empty() ? path : resolved, status); !r) {
        return r;
    }
    return replacementRefusal(status);
}

// Gives a header line, one line per file with temporary name, tab and target, and a closing end
// line. The end line lets parseJournal tell a whole journal from a cut one.
std::string journalText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = std::string(kJournalHeader) + "\n";
    for (const auto& [tmp, target] : entries) {
        text += escaped(tmp) + "\t" + escaped(target) + "\n";
    }
    return text + kJournalEnd + "\n";
}

// On false, entries may hold the lines read before the bad one, so callers must not use it. A
// header and an end line alone are valid and give no entries.
bool parseJournal(const std::string& text,
                  std::vector<std::pair<std::string, std::string>>& entries) {
    entries.clear();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            return false;  // every line of a whole journal ends
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.front() != kJournalHeader || lines.back() != kJournalEnd) {
        return false;
    }
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        std::string tmp;
        std::string target;
        if (tab == std::string::npos || !unescaped(lines[i].substr(0, tab), tmp) ||
            !unescaped(lines[i].substr(tab + 1), target) || tmp.empty() || target.empty()) {
            return false;
        }
        entries.emplace_back(tmp, target);
    }
    return true;
}

namespace {

bool ownedByUs(const FileStatus& status) {
    const long long me = fileOwnerOfThisProcess();
    return me < 0 || status.owner < 0 || status.owner == me;
}

struct Rename {
    std::string tmp;
    std::string target;  // the file itself, a symbolic link followed
    std::string named;   // as the journal names it, for the message
};

// Why this entry may not be followed, empty when it may; `rename` is what following it means,
// its `tmp` empty when the rename was done before the crash.
std::string entryRefusal(FileSystem& fs, const JournalScope& scope, const std::string& tmp,
                         const std::string& target, Rename& rename) {
    const std::string name = fileNamePart(target);
    if (folderWithoutSeparator(folderPart(target)) != folderWithoutSeparator(scope.folder)) {
        return target + " is not in " + scope.folder;
    }
    if (std::none_of(scope.names.begin(), scope.names.end(),
                     [&](const std::string& allowed) { return equalsIgnoreCase(name, allowed); })) {
        return target + " is no file this journal may replace";
    }
    FileStatus targetStatus;
    if (WriteResult r = fs.status(target, targetStatus); !r) {
        return r.named(target).text();
    }
    if (targetStatus.exists && !targetStatus.regular) {
        return target + " is not a regular file";
    }
    rename.target = targetStatus.exists ? targetStatus.target : target;
    rename.named = target;
    // Our temporary files are named after the file they replace and lie beside it.
    const std::string tmpName = fileNamePart(tmp);
    const std::string prefix = "." + fileNamePart(rename.target) + ".tmp-";
    if (folderPart(tmp) != folderPart(rename.target) || tmpName.rfind(prefix, 0) != 0 ||
        !isTemporaryFileName(tmpName)) {
        return tmp + " is no temporary file of ours for " + target;
    }
    FileStatus tmpStatus;
    if (WriteResult r = fs.status(tmp, tmpStatus); !r) {
        return r.named(tmp).text();
    }
    if (!tmpStatus.exists) {
        return {};  // renamed before the crash
    }
    if (!tmpStatus.regular || tmpStatus.symbolicLink) {
        return tmp + " is not a regular file";
    }
    if (!ownedByUs(tmpStatus)) {
        return tmp + " belongs to another user";
    }
    rename.tmp = tmp;
    return {};
}

// The journal read and checked whole: every rename it asks for, or why none may be done.
JournalRepair readJournal(FileSystem& fs, const JournalScope& scope, std::vector<Rename>& renames) {
    JournalRepair repair;
    FileStatus journal;
    if (WriteResult r = fs.status(scope.path, journal); !r) {
        repair.failure = r.named(scope.path);
        return repair;
    }
    if (!journal.exists) {
        return repair;
    }
    repair.found = true;
    if (!journal.regular || journal.symbolicLink) {
        repair.refusal = "not a regular file";
        return repair;
    }
    if (!ownedByUs(journal)) {
        repair.refusal = "it belongs to another user";
        return repair;
    }
    std::string text;
    if (WriteResult r = fs.read(scope.path, text); !r) {
        repair.refusal = r.error;
        return repair;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    if (!parseJournal(text, entries)) {
        repair.refusal = "not a whole journal of ours";
        return repair;
    }
    for (const auto& [tmp, target] : entries) {
        Rename rename;
        if (std::string why = entryRefusal(fs, scope, tmp, target, rename); !why.empty()) {
            repair.refusal = why;
            renames.clear();
            return repair;
        }
        if (!rename.tmp.empty()) {
            renames.push_back(rename);
        }
    }
    repair.pending = !renames.empty();
    return repair;
}

}  // namespace

JournalRepair inspectInterruptedReplacement(FileSystem& fs, const JournalScope& scope) {
    std::vector<Rename> renames;
    return readJournal(fs, scope, renames);
}

JournalRepair completeInterruptedReplacement(FileSystem& fs, const JournalScope& scope) {
    std::vector<Rename> renames;
    JournalRepair repair = readJournal(fs, scope, renames);
    if (!repair.found || !repair.refusal.empty() || repair.failure) {
        return repair;
    }
    repair.pending = false;
    std::vector<std::string> folders;
    for (const Rename& rename : renames) {
        if (WriteResult r = fs.rename(rename.tmp, rename.target); !r) {
            repair.failure = r.named(rename.target);
            return repair;
        }
        repair.replaced.push_back(rename.named);
        addFolder(folders, rename.target);
    }
    for (const std::string& folder : folders) {
        if (WriteResult r = fs.syncFolder(folder); !r) {
            repair.failure = r.named(folder);
            return repair;
        }
    }
    if (WriteResult r = fs.remove(scope.path); !r) {
        repair.failure = r.named(scope.path);
        return repair;
    }
    fs.syncFolder(folderOf(scope.path));
    return repair;
}

FileSetResult replaceFilesTogether(FileSystem& fs, const std::vector<FileReplacement>& files,
                                   const JournalScope& journal) {
    if (files.empty()) {
        return {};
    }
    JournalScope scope = journal;
    if (scope.names.empty()) {
        scope.folder = folderOf(files.front().path);
        for (const FileReplacement& file : files) {
            scope.names.push_back(fileNamePart(file.path));
        }
    }
    const std::string& journalPath = scope.path;
    // A journal left by a crash is completed first: its files must be whole before they are read
    // or replaced again, and a new journal must not take its place unfinished. One refused is
    // none of ours: this replacement's own journal takes its place.
    if (JournalRepair repair = completeInterruptedReplacement(fs, scope); repair.failure) {
        return failedAt(std::move(*repair.failure));
    }

    // Everything that would refuse a file is looked at before anything is written.
    std::vector<Planned> planned(files.size());
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Planned& p = planned[i];
        p.file = &files[i];
        const std::string resolved = resolvePath(files[i].path);
        const std::string asked = resolved.empty() ? files[i].path : resolved;
        p.asked = asked;
        if (WriteResult r = fs.status(asked, p.status); !r) {
            return failedAt(files[i].path, r);
        }
        if (WriteResult r = replacementRefusal(p.status); !r) {
            return failedAt(files[i].path, r);
        }
        p.target = p.status.exists ? p.status.target : asked;
        addFolder(folders, p.target);
    }
    std::vector<std::string> cleaned = folders;
    addFolder(cleaned, journalPath);
    for (const std::string& folder : cleaned) {
        removeStaleTemporaryFiles(fs, folder);
    }

    for (Planned& p : planned) {
        if (WriteResult r = writeTemporaryFile(fs, p.target, p.status, p.file->bytes, true, p.tmp);
            !r) {
            removeTemporaries(fs, planned);
            return failedAt(p.file->path, r);
        }
    }
    // The temporary files must be found after a power loss once the journal names them.
    for (const std::string& folder : folders) {
        if (WriteResult r = fs.syncFolder(folder); !r) {
            removeTemporaries(fs, planned);
            return failedAt(folder, r);
        }
    }
    // Each entry names the file as the scope knows it (a symbolic link stays a link): the
    // completion follows the link again and finds the temporary file beside what it leads to.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Planned& p : planned) {
        entries.emplace_back(p.tmp, p.asked);
    }
    FileStatus ownerOnly;
    ownerOnly.ownerOnly = true;
    std::string journalTmp;
    WriteResult r =
        writeTemporaryFile(fs, journalPath, ownerOnly, journalText(entries), true, journalTmp);
    if (r) {
        r = fs.rename(journalTmp, journalPath);
        if (!r) {
            fs.remove(journalTmp);
        }
    }
    if (r) {
        r = fs.syncFolder(folderOf(journalPath));
        if (!r) {
            fs.remove(journalPath);
        }
    }
    if (!r) {
        removeTemporaries(fs, planned);
        return failedAt(journalPath, r);
    }

    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (WriteResult renamed = fs.rename(planned[i].tmp, planned[i].target); !renamed) {
            FileSetResult result = failedAt(planned[i].file->path, renamed);
            result.notRestored = rollBack(fs, planned, i, folders);
            fs.remove(journalPath);
            return result;
        }
        planned[i].tmp.clear();
    }
    for (const std::string& folder : folders) {
        // The new contents are in place but may not survive a power loss; the journal stays, so
        // that the next start completes the renames should they be lost.
        if (WriteResult synced = fs.syncFolder(folder); !synced) {
            FileSetResult result;
            result.durable = false;
            result.failure = synced.named(folder);
            return result;
        }
    }
    // A journal that cannot be removed only names files renamed already: harmless at the next
    // start.
    fs.remove(journalPath);
    return {};
}

}  // namespace tessary
