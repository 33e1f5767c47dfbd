// Windows: files and folders on the wide API; our UTF-8 paths are converted at each call.

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/windows_error.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

// The reason of the call that failed last; to be called before anything else touches the error.
FileError codeOf(DWORD error) {
    // A file that another program has open without sharing counts as Denied, like one without
    // access rights. The codes for a file that exists and for a lock that is held have no case;
    // create and lock test for them before they come here.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FileError::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
            return FileError::Denied;
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
            return FileError::BadName;
        default:
            return FileError::Io;
    }
}

// Takes a code saved earlier, for places where other calls come between the failure and the
// message and could overwrite the thread's last error.
WriteResult failedWith(DWORD code, const std::string& what) {
    return WriteResult::failure(codeOf(code), what + ": " + windows::errorText(code));
}

// Reads the last error itself, so it has to follow the failed call directly, before any
// CloseHandle.
WriteResult failed(const std::string& what) {
    return failedWith(::GetLastError(), what);
}

// The answer where systemPath gave nothing for a path. Since an empty path gives nothing as well,
// status, remove and createFolder test path.empty() to tell the two apart.
const WriteResult kNotUtf8 =
    WriteResult::failure(FileError::BadName, "the name is no valid UTF-8 text");

// The path for the system; empty when it is empty or cannot be spelled there.
std::wstring systemPath(const std::string& path) {
    auto wide = windows::toWidePath(path);
    return wide ? *wide : std::wstring();
}

DWORD attributesOf(const std::wstring& path) {
    // For an empty path no system call is made and the last error is not set; status therefore
    // deals with an empty path before it reads the error.
    return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
}

DWORD attributesOf(const std::string& path) {
    return attributesOf(systemPath(path));
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // WriteFile takes a 32-bit count, so the bytes go out in pieces of at most 1 MiB:
        // 2,500,000 bytes are written as 1,048,576, 1,048,576 and 402,848.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        // A call that succeeds but writes nothing counts as a failure; otherwise the loop could go
        // round forever.
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// An existing file's path with its name as spelled on disk, so that writing through a path of
// another letter case does not rename the file.
std::string spellingOnDisk(const std::string& path, const std::wstring& widePath) {
    // Roots, drives, "." and ".." have no entry of their own to take a spelling from.
    const std::string name = fileNamePart(path);
    // A name with a colon is a drive, as in "C:notes.txt", or a stream of a file. FindFirstFileW
    // takes "*" and "?" as wildcards and could answer with the name of some other file.
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos ||
        widePath.find_first_of(L"*?") != std::wstring::npos) {
        return path;
    }
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW(widePath.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return path;
    }
    ::FindClose(find);
    // The entry holds the name alone, so the folder stays as the caller spelled it and just the
    // last part is corrected: "data/main.TXT" with Main.txt on disk gives "data\Main.txt".
    const std::string folder = folderPart(path);
    const std::string onDisk = windows::toUtf8(entry.cFileName);
    return folder.empty() ? onDisk : joinPath(folder, onDisk);
}

std::wstring moduleFileName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        // A path that does not fit is cut off and n equals the buffer size, so only a smaller n
        // means the whole name. The buffer then doubles, from 260 to 520 to 1040 characters, until
        // it fits.
        if (n < buffer.size()) {
            return std::wstring(buffer.data(), n);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The attributes a replacement carries over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Undoes the cast by which create and lock put a HANDLE into the integer Handle.
HANDLE handleOf(FileSystem::Handle handle) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(handle));
}

// Holds no state of its own; a Handle is the Win32 HANDLE as an integer. One from create goes to
// write, sync and close and must be closed before rename, because create shares the file with
// nobody. One from lock goes to unlock, which closes it as well. Owner and group stay at their
// defaults in status, since keeping them is left to ReplaceFileW in rename.
class WindowsFileSystem : public FileSystem {
public:
    WriteResult status(const std::string& path, FileStatus& out) override {
        out = FileStatus{};
        const std::wstring wide = systemPath(path);
        if (wide.empty()) {
            return path.empty() ? WriteResult::failure(FileError::BadName, "no file name")
                                : kNotUtf8;
        }
        const DWORD attributes = attributesOf(wide);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD code = ::GetLastError();
            // A missing file is a success with exists false, so that a caller can go on to make
            // it; other codes leave the question open and are failures.
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
                return {};
            }
            return failedWith(code, "cannot look at the file");
        }
        out.exists = true;
        out.regular = (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        out.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        out.target = spellingOnDisk(path, wide);
        // The read-only mark is reported in readOnly and left out here, so a file made from this
        // status does not start read-only. Hidden, archive and read-only (0x23) gives 0x22; a
        // plain file (0x80) gives 0, which create turns back into FILE_ATTRIBUTE_NORMAL.
        out.permissions = attributes & kKeptAttributes;
        return {};
    }

    WriteResult read(const std::string& path, std::string& bytes) override {
        bytes.clear();
        // Sharing everything lets other programs go on writing, renaming or deleting the file
        // while it is read, and lets this open succeed beside those that already write to it.
        HANDLE file = ::CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return failed("cannot open");
        }
        std::vector<char> buffer(65536);
        for (;;) {
            DWORD n = 0;
            if (!::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
                // The error is taken before CloseHandle can change it, and the bytes are emptied
                // so that a failure does not pass on half a file.
                WriteResult r = failed("cannot read");
                ::CloseHandle(file);
                bytes.clear();
                return r;
            }
            if (n == 0) {
                break;
            }
            bytes.append(buffer.data(), n);
        }
        ::CloseHandle(file);
        return {};
    }

    WriteResult create(const std::string& path, const FileStatus& like, Handle& handle) override {
        const std::wstring wide = systemPath(path);
        if (wide.empty()) {
            return kNotUtf8;
        }
        // The new file starts with the old one's attributes: ReplaceFileW would carry them over
        // on Windows, but not every implementation of it does.
        const DWORD attributes =
            like.exists && like.permissions != 0 ? like.permissions : FILE_ATTRIBUTE_NORMAL;
        // CREATE_NEW fails on a name already taken, so no existing file is opened. With a share
        // mode of 0 nobody else can open, rename or delete the file until it is closed.
        HANDLE file =
            ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Saved at once, because the text for the message is built before the code is used.
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) {
                return WriteResult::failure(FileError::Exists, "exists");
            }
            const std::string folder = folderPart(path);
            return failedWith(code, "cannot create a file in " + (folder.empty() ? "." : folder));
        }
        handle = static_cast<Handle>(reinterpret_cast<INT_PTR>(file));
        return {};
    }

    WriteResult write(Handle handle, const std::string& bytes) override {
        return writeAll(handleOf(handle), bytes) ? WriteResult{} : failed("cannot write");
    }

    WriteResult sync(Handle handle) override {
        // FlushFileBuffers needs a handle open for writing, as create gives it.
        return ::FlushFileBuffers(handleOf(handle)) ? WriteResult{} : failed("cannot flush");
    }

    WriteResult close(Handle handle) override {
        return ::CloseHandle(handleOf(handle)) ? WriteResult{} : failed("cannot close");
    }

    WriteResult rename(const std::string& from, const std::string& to) override {
        const std::wstring source = systemPath(from);
        const std::wstring target = systemPath(to);
        if (source.empty() || target.empty()) {
            return kNotUtf8;
        }
        // Write-through makes the call return only once the move is on disk, which syncFolder
        // relies on. Replacing is allowed in case a file of that name appears after the check
        // below.
        const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        // ReplaceFileW needs a file to replace, so a name not yet in use is reached with a plain
        // move.
        if (attributesOf(target) == INVALID_FILE_ATTRIBUTES) {
            return ::MoveFileExW(source.c_str(), target.c_str(), moveFlags)
                       ? WriteResult{}
                       : failed("cannot replace");
        }
        // ReplaceFileW keeps the old file's attributes, owner and access rules, which a plain
        // rename of the new file would lose.
        if (::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                           nullptr)) {
            return {};
        }
        // Both the test and the final message use this saved code; after the second move the last
        // error would be that of the move.
        const DWORD code = ::GetLastError();
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            // The old file is gone already and the new bytes exist only in the temporary file:
            // it must reach the name.
            if (::MoveFileExW(source.c_str(), target.c_str(), moveFlags)) {
                return {};
            }
            WriteResult r = failed("cannot replace");
            r.error += "; the new content is in " + from;
            return r;
        }
        return failedWith(code, "cannot replace");
    }

    WriteResult remove(const std::string& path) override {
        const std::wstring wide = systemPath(path);
        if (wide.empty()) {
            // An empty path names nothing that could be deleted, which counts the same as a
            // missing file.
            return path.empty() ? WriteResult{} : kNotUtf8;
        }
        if (::DeleteFileW(wide.c_str())) {
            return {};
        }
        // Saved before GetFileAttributesW below, which sets the last error anew when it fails.
        DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return {};
        }
        // A forced delete also removes a read-only file.
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        // The second try is for a file that is refused and carries the read-only mark. A folder,
        // or a file refused for other reasons, keeps its attributes and fails with the first code.
        if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            (attributes & FILE_ATTRIBUTE_READONLY)) {
            if (::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
                if (::DeleteFileW(wide.c_str())) {
                    return {};
                }
                // Taken before the old attributes are put back, since that call may change the
                // last error. A file that still cannot be deleted is thus left with its read-only
                // mark.
                code = ::GetLastError();
                ::SetFileAttributesW(wide.c_str(), attributes);
            } else {
                code = ::GetLastError();
            }
        }
        return failedWith(code, "cannot delete");
    }

    // The renames are written through (MOVEFILE_WRITE_THROUGH, ReplaceFileW on a journaling file
    // system); a folder cannot be flushed on its own there.
    WriteResult syncFolder(const std::string&) override { return {}; }

    WriteResult createFolder(const std::string& path) override {
        // Separators at the end are dropped first, so "C:\Data\" is made as "C:\Data".
        const std::wstring wide = systemPath(folderWithoutSeparator(path));
        if (wide.empty()) {
            return path.empty() ? WriteResult::failure(FileError::BadName, "no folder name")
                                : kNotUtf8;
        }
        return ::CreateDirectoryW(wide.c_str(), nullptr) ? WriteResult{}
                                                         : failed("cannot create folder");
    }

    WriteResult list(const std::string& folder, std::vector<std::string>& names) override {
        names = listFolder(folder);
        return {};
    }

    WriteResult lock(const std::string& path, const std::string& holder, Handle& handle) override {
        const std::wstring wide = systemPath(path);
        if (wide.empty()) {
            return kNotUtf8;
        }
        // OPEN_ALWAYS makes the file when it is missing. The sharing lets a second process open it
        // too, so that it fails at the lock, with Busy, and can still read the holder's text.
        HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return failed("cannot open the lock file");
        }
        // The byte locked lies beyond anything written, so that the holder's text stays readable
        // to whoever finds the lock taken (a lock on Windows also bars reading what it covers).
        OVERLAPPED at{};
        // With the low half at 0 this is byte 4,294,967,296. A range past the end may be locked
        // and does not make the file grow. unlock has to name the same byte.
        at.OffsetHigh = 1;
        if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &at)) {
            const DWORD code = ::GetLastError();
            ::CloseHandle(file);
            if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
                return WriteResult::failure(FileError::Busy, "held by another process");
            }
            return failedWith(code, "cannot lock");
        }
        // Emptied after the lock is won, so that a process refused above does not wipe the
        // holder's text, and so that a shorter text leaves no tail of the one before. The lock
        // holds even if the text cannot be written.
        if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
            ::SetEndOfFile(file)) {
            (void)writeAll(file, holder);
        }
        handle = static_cast<Handle>(reinterpret_cast<INT_PTR>(file));
        return {};
    }

    // Closing would release the lock too, but possibly some time later; the explicit unlock frees
    // it at once for a process that is waiting to try again.
    WriteResult unlock(Handle handle) override {
        OVERLAPPED at{};
        at.OffsetHigh = 1;
        ::UnlockFileEx(handleOf(handle), 0, 1, 0, &at);
        return ::CloseHandle(handleOf(handle)) ? WriteResult{} : failed("cannot unlock");
    }
};

}  // namespace

FileSystem& systemFileSystem() {
    // Made on the first call and shared from then on.
    static WindowsFileSystem system;
    return system;
}

const std::string& pathSeparator() {
    static const std::string sep = "\\";
    return sep;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    // Either separator at the end will do: "C:\" and "a.txt" give "C:\a.txt", and "data/" and
    // "a.txt" give "data/a.txt".
    if (isSeparator(folder.back())) {
        return folder + name;
    }
    return folder + "\\" + name;
}

std::string fileNamePart(const std::string& path) {
    auto pos = path.find_last_of("\\/");
    // Without a separator the whole text comes back, a drive included: "C:notes.txt" stays as it
    // is, which is why spellingOnDisk looks for a colon.
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string folderPart(const std::string& path) {
    auto pos = path.find_last_of("\\/");
    if (pos == std::string::npos) {
        return "";
    }
    // "\a.txt" lies in the root of the current drive, so its separator is kept; an empty result
    // would mean that the path has no folder.
    if (pos == 0) {
        return path.substr(0, 1);
    }
    if (pos == 2 && path[1] == ':') {
        return path.substr(0, 3);  // "C:\" is the root; "C:" alone would be the drive's folder
    }
    // "C:\Data\a.txt" has its last separator at 7 and gives "C:\Data", without the separator.
    return path.substr(0, pos);
}

// Names are looked up without regard to case by the system itself: the path as given finds the
// file, and the name is given back as spelled on disk.
std::string resolvePath(const std::string& path) {
    const std::wstring wide = systemPath(path);
    // An empty path, or one that cannot be spelled, comes to attributesOf as empty text and so
    // gives an empty result like a missing file.
    return attributesOf(wide) == INVALID_FILE_ATTRIBUTES ? std::string()
                                                         : spellingOnDisk(path, wide);
}

bool fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool folderExists(const std::string& path) {
    // Separators at the end are dropped, except in a root such as "C:\", so both spellings of a
    // folder give the same answer.
    const DWORD attributes = attributesOf(folderWithoutSeparator(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool folderWritable(const std::string&) {
    return true;
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    // Joined with "*", an empty folder would give the pattern "*" and list the current folder
    // instead.
    if (folder.empty()) {
        return names;
    }
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = systemPath(joinPath(folder, "*"));
    if (pattern.empty()) {
        return names;
    }
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    // FindFirstFileW has already delivered the first entry, so it is handled before FindNextFileW
    // is asked for another. The entries "." and ".." are folders and drop out by the attribute
    // test.
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(windows::toUtf8(entry.cFileName));
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return names;
}

std::string programFolder() {
    const std::wstring module = moduleFileName();
    // Without a module name the current folder stands in, so the result can still be joined with a
    // file name.
    return module.empty() ? std::string(".") : folderPart(windows::toUtf8(module));
}

std::string programFileName() {
    const std::wstring module = moduleFileName();
    if (module.empty()) {
        return "Tessary";
    }
    std::string name = fileNamePart(windows::toUtf8(module));
    auto dot = name.find_last_of('.');
    // Cuts at the last dot, so "tool.v2.exe" gives "tool.v2"; a name whose last dot is its first
    // character stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace tessary
