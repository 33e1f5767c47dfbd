#pragma once
// Files and folders. Paths are UTF-8; on Linux they use "/" where the server writes "\".

#include <string>
#include <utility>
#include <vector>

namespace tessary {

// Why a file operation failed, for callers and tests that must tell the faults apart.
enum class FileError {
    None,
    NotFound,  // the file, or the folder it is in, does not exist
    Denied,    // the file is read-only, or the system refuses the access
    NotAFile,  // the name is that of a folder or a device
    BadName,   // no name, or one the system cannot spell
    Refused,   // a profile line that would not read back as the key written
    Exists,    // a file that was to be made new exists already
    Busy,      // another process holds the lock
    Io,        // the system failed the operation; the text says how
};

// A failure that names its file (or folder): what a step that failed hands on past the call that
// failed, so that the message names the right file and callers can still tell the faults apart.
struct FileFailure {
    std::string path;
    std::string reason;
    FileError code = FileError::Io;
    // "<path>: <reason>", as the messages name a file that failed.
    std::string text() const { return path + ": " + reason; }
};

// The outcome of one call on a file the caller holds the name of; `ok` false leaves a file that
// was to be written untouched.
struct WriteResult {
    bool ok = true;
    std::string error;  // the reason, for the message that names the file
    FileError code = FileError::None;
    static WriteResult failure(FileError code, std::string error) {
        return {false, std::move(error), code};
    }
    explicit operator bool() const { return ok; }
    // The failure, named with the file it happened to.
    FileFailure named(std::string path) const { return {std::move(path), error, code}; }
};

// The platform's folder separator as text ("/" on Linux, "\" on Windows).
const std::string& pathSeparator();
// a + separator + b, without doubling a separator that a already ends with.
std::string joinPath(const std::string& folder, const std::string& name);
std::string fileNamePart(const std::string& path);
// A folder's path without the separators ("/" and the platform's) at its end, except where they
// make a root ("/", "C:\"): two spellings of one folder compare equal so.
std::string folderWithoutSeparator(std::string folder);
std::string folderPart(const std::string& path);

// A file the system names (script, template, library, help file) as the Windows host finds it: the
// exact path when it exists, else the one entry of its folder whose name matches without regard to
// letter case. Empty when there is none.
std::string resolvePath(const std::string& path);
bool fileExists(const std::string& path);    // a regular file, by the rule above
bool folderExists(const std::string& path);  // a folder, by the rule above
// Whether we may make files in the folder (always on Windows, where a folder's read-only mark
// does not keep files from being made in it).
bool folderWritable(const std::string& path);

// Names (not paths) of the regular files of a folder, in the platform's enumeration order.
std::vector<std::string> listFolder(const std::string& folder);

// Overwrites. A failure names the side it happened on ("cannot read <from>: ...", or the reason of
// writing `to`), so the caller's message can name the right file.
WriteResult copyFile(const std::string& from, const std::string& to);
WriteResult deleteFile(const std::string& path);  // forced; missing is fine
// Existing is fine. A new folder's name is flushed in the folder holding it, so that it and what
// is put into it survive a power loss; a flush that fails is a failure.
WriteResult createFolder(const std::string& path);

// Whole files as bytes. readBytes fails (ok false) when the file cannot be read.
WriteResult readBytes(const std::string& path, std::string& bytes);
// Replaces the file crash-safely: a temporary file in the same folder, flushed, renamed over the
// old one, the folder flushed; the old file's permissions are kept. A read-only file is refused,
// and so is one whose owner or group a new file could not carry. A symbolic link stays: the file
// it leads to is replaced. On any failure the temporary file is removed and the old file stays as
// it was; a folder that cannot be flushed after the rename is a failure too (the new content may
// not survive a power loss).
WriteResult replaceFile(const std::string& path, const std::string& bytes);
// Each file replaced as replaceFile replaces it, one after the other, but each folder flushed once
// after the last rename into it: files that are replaced at the same time need no flush each.
// One result per file, in order; a folder that cannot be flushed fails every file renamed into it.
struct FileWrite {
    std::string path;
    const std::string* bytes = nullptr;
};
std::vector<WriteResult> replaceEachFile(const std::vector<FileWrite>& files);

// What the system tells of a path, links followed.
struct FileStatus {
    bool exists = false;
    bool regular = false;
    bool readOnly = false;     // the file may not be written by us
    std::string target;        // the file a symbolic link leads to; else the path itself
    unsigned permissions = 0;  // the mode bits (Linux) or the attributes to keep (Windows)
    long long owner = -1;      // Linux: user and group ids; -1 elsewhere
    long long group = -1;
    bool identityKept = true;   // a file we make could carry the same owner and group
    std::string ownerName;      // for the message when it could not
    bool symbolicLink = false;  // the path itself is a link (Linux)
    // A file made like this one may be read and written by its owner alone (Linux: mode 0600),
    // whatever the other fields say.
    bool ownerOnly = false;
};

// The single calls every write of a file is made of. The program uses the system's; the tests put
// one of their own in place to record the calls, fail any of them, or cut the power after one.
class FileSystem {
public:
    using Handle = long long;
    virtual ~FileSystem() = default;
    virtual WriteResult status(const std::string& path, FileStatus& out) = 0;
    virtual WriteResult read(const std::string& path, std::string& bytes) = 0;
    // A new file of that name (an existing one is FileError::Exists), made like `like` when that
    // exists: permissions, owner and group, attributes.
    virtual WriteResult create(const std::string& path, const FileStatus& like, Handle& handle) = 0;
    virtual WriteResult write(Handle handle, const std::string& bytes) = 0;
    virtual WriteResult sync(Handle handle) = 0;
    virtual WriteResult close(Handle handle) = 0;
    // Puts `from` in the place of `to`, atomically; an existing `to` keeps its identity where the
    // system can carry it over.
    virtual WriteResult rename(const std::string& from, const std::string& to) = 0;
    virtual WriteResult remove(const std::string& path) = 0;  // missing is fine
    // Makes the folder's entries (names made, renamed, removed) survive a power loss.
    virtual WriteResult syncFolder(const std::string& folder) = 0;
    // One new folder; a failure when anything of that name is there.
    virtual WriteResult createFolder(const std::string& path) = 0;
    virtual WriteResult list(const std::string& folder, std::vector<std::string>& names) = 0;
    // An advisory lock of the file at `path` (made when missing) that other processes honour,
    // taken at once or refused with FileError::Busy. `holder` goes into the file, where it can,
    // for whoever finds it taken. Held until unlock or the process ends.
    virtual WriteResult lock(const std::string& path, const std::string& holder,
                             Handle& handle) = 0;
    virtual WriteResult unlock(Handle handle) = 0;
};

FileSystem& systemFileSystem();

// The calls above that read or write, through a file system passed in: the program passes the
// system's, a test its own. The forms without one use the system's.
WriteResult readBytes(FileSystem& fs, const std::string& path, std::string& bytes);
WriteResult replaceFile(FileSystem& fs, const std::string& path, const std::string& bytes);
std::vector<WriteResult> replaceEachFile(FileSystem& fs, const std::vector<FileWrite>& files);
WriteResult copyFile(FileSystem& fs, const std::string& from, const std::string& to);
WriteResult deleteFile(FileSystem& fs, const std::string& path);
WriteResult createFolder(FileSystem& fs, const std::string& path);

// Temporary files of our making: ".<name>.tmp-" and six letters or digits, beside the file they
// are to replace.
bool isTemporaryFileName(const std::string& name);
// A new temporary file beside `target`, written and closed; flushed to disk when `durable`.
WriteResult writeTemporaryFile(FileSystem& fs, const std::string& target, const FileStatus& like,
                               const std::string& bytes, bool durable, std::string& tmpPath);
// Why an existing file may not be replaced (a folder, read-only, an owner or group that a new file
// could not carry); ok when it may.
WriteResult replacementRefusal(const FileStatus& status);
// Removes temporary files of our making a save that was cut short left in the folder.
void removeStaleTemporaryFiles(FileSystem& fs, const std::string& folder);

// Text in the machine's single-byte code page (Windows-1252 on Linux) <-> UTF-8.
std::string singleByteToUtf8(const std::string& bytes);
std::string utf8ToSingleByte(const std::string& text);  // unmappable characters become "?"
// UTF-16LE with a byte-order mark <-> UTF-8.
std::string utf8ToUtf16LeWithBom(const std::string& text);
std::string utf16LeToUtf8(const std::string& bytes);  // a leading byte-order mark is dropped
// Text in UTF-16 rather than a single-byte code page: a UTF-16 byte-order mark at its start, or,
// among its first 512 bytes, NUL bytes on one side of the byte pairs only and in at least half of
// them (ASCII text in UTF-16).
bool looksLikeUtf16(const std::string& bytes);

// The running program: its folder and its file name without extension ("Tessary").
std::string programFolder();
std::string programFileName();

}  // namespace tessary
