// Windows: files and folders on the wide API; our UTF-8 paths are converted at each call.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/files.h"
#include "platform/windows_error.h"
#include "platform/windows_text.h"

namespace tessary {

namespace {

// The reason of the call that failed last; to be called before anything else touches the error.
FileError codeOf(DWORD error) {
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

WriteResult failedWith(DWORD code, const std::string& what) {
    return WriteResult::failure(codeOf(code), what + ": " + windows::errorText(code));
}

WriteResult failed(const std::string& what) {
    return failedWith(::GetLastError(), what);
}

const WriteResult kNotUtf8 =
    WriteResult::failure(FileError::BadName, "the name is no valid UTF-8 text");

// The path for the system; empty when it is empty or cannot be spelled there.
std::wstring systemPath(const std::string& path) {
    auto wide = windows::toWidePath(path);
    return wide ? *wide : std::wstring();
}

DWORD attributesOf(const std::wstring& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path.c_str());
}

DWORD attributesOf(const std::string& path) {
    return attributesOf(systemPath(path));
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A folder's path without the separators at its end, except where they make a root ("C:\", "\").
std::string withoutTrailingSeparators(std::string p) {
    while (p.size() > 1 && isSeparator(p.back()) && !(p.size() == 3 && p[1] == ':')) {
        p.pop_back();
    }
    return p;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// A new, empty file beside `target` with these attributes, opened for writing;
// INVALID_HANDLE_VALUE when none could be made.
HANDLE createTemporaryBeside(const std::string& folder, const std::string& target, DWORD attributes,
                             std::wstring& tmpPath) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        const std::string name = "." + fileNamePart(target) + ".tmp-" + suffix;
        tmpPath = systemPath(folder.empty() ? name : joinPath(folder, name));
        HANDLE file = ::CreateFileW(tmpPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// An existing file's path with its name as spelled on disk, so that writing through a path of
// another letter case does not rename the file.
std::string spellingOnDisk(const std::string& path, const std::wstring& widePath) {
    // Roots, drives, "." and ".." have no entry of their own to take a spelling from.
    const std::string name = fileNamePart(path);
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
        if (n < buffer.size()) {
            return std::wstring(buffer.data(), n);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

const std::string& pathSeparator() {
    static const std::string sep = "\\";
    return sep;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (isSeparator(folder.back())) {
        return folder + name;
    }
    return folder + "\\" + name;
}

std::string fileNamePart(const std::string& path) {
    auto pos = path.find_last_of("\\/");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string folderPart(const std::string& path) {
    auto pos = path.find_last_of("\\/");
    if (pos == std::string::npos) {
        return "";
    }
    if (pos == 0) {
        return path.substr(0, 1);
    }
    if (pos == 2 && path[1] == ':') {
        return path.substr(0, 3);  // "C:\" is the root; "C:" alone would be the drive's folder
    }
    return path.substr(0, pos);
}

// Names are looked up without regard to case by the system itself: the path as given finds the
// file, and the name is given back as spelled on disk.
std::string resolvePath(const std::string& path) {
    const std::wstring wide = systemPath(path);
    return attributesOf(wide) == INVALID_FILE_ATTRIBUTES ? std::string()
                                                         : spellingOnDisk(path, wide);
}

bool fileExists(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool folderExists(const std::string& path) {
    const DWORD attributes = attributesOf(withoutTrailingSeparators(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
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
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(windows::toUtf8(entry.cFileName));
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return names;
}

WriteResult readBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (!fileExists(path)) {
        return WriteResult::failure(FileError::NotFound, "file not found");
    }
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

WriteResult replaceFile(const std::string& path, const std::string& bytes) {
    const std::wstring asked = systemPath(path);
    if (asked.empty()) {
        return path.empty() ? WriteResult::failure(FileError::BadName, "no file name") : kNotUtf8;
    }
    const DWORD attributes = attributesOf(asked);
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    const std::string target = existed ? spellingOnDisk(path, asked) : path;
    const std::wstring wideTarget = systemPath(target);
    const std::string folder = folderPart(target);
    if (existed) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            return WriteResult::failure(FileError::NotAFile, "not a regular file");
        }
        // The system refuses to write a read-only file; so do we, rather than replace it.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            return WriteResult::failure(FileError::Denied, "the file is read-only");
        }
    }
    // The new file starts with the old one's attributes: ReplaceFileW would carry them over on
    // Windows, but not every implementation of it does.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD newAttributes =
        existed && (attributes & kept) ? attributes & kept : FILE_ATTRIBUTE_NORMAL;
    std::wstring tmp;
    HANDLE file = createTemporaryBeside(folder, target, newAttributes, tmp);
    if (file == INVALID_HANDLE_VALUE) {
        return failed("cannot create a file in " + (folder.empty() ? std::string(".") : folder));
    }
    WriteResult result;
    if (!writeAll(file, bytes)) {
        result = failed("cannot write");
    } else if (!::FlushFileBuffers(file)) {
        result = failed("cannot flush");
    }
    if (!::CloseHandle(file) && result.ok) {
        result = failed("cannot close");
    }
    if (!result.ok) {
        ::DeleteFileW(tmp.c_str());
        return result;
    }
    const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!existed) {
        if (!::MoveFileExW(tmp.c_str(), wideTarget.c_str(), moveFlags)) {
            result = failed("cannot replace");
            ::DeleteFileW(tmp.c_str());
        }
        return result;
    }
    // ReplaceFileW keeps the old file's attributes, owner and access rules, which a plain rename
    // of the new file would lose.
    if (::ReplaceFileW(wideTarget.c_str(), tmp.c_str(), nullptr,
                       REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                       nullptr)) {
        return result;
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
        // The old file is gone already and the new bytes exist only in the temporary file: it
        // must reach the name, and must not be removed when it cannot.
        if (::MoveFileExW(tmp.c_str(), wideTarget.c_str(), moveFlags)) {
            return result;
        }
        WriteResult r = failed("cannot replace");
        r.error += "; the new content is in " + windows::toUtf8(tmp);
        return r;
    }
    ::DeleteFileW(tmp.c_str());
    return failedWith(code, "cannot replace");
}

WriteResult copyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    WriteResult r = readBytes(from, bytes);
    if (!r) {
        return r;
    }
    // A read-only copy at the target is refused like any read-only file.
    return replaceFile(to, bytes);
}

WriteResult deleteFile(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const std::wstring wide = systemPath(path);
    if (wide.empty()) {
        return kNotUtf8;
    }
    if (::DeleteFileW(wide.c_str())) {
        return {};
    }
    DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        return {};
    }
    // A forced delete also removes a read-only file.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && (attributes & FILE_ATTRIBUTE_READONLY)) {
        if (::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
            if (::DeleteFileW(wide.c_str())) {
                return {};
            }
            code = ::GetLastError();
            ::SetFileAttributesW(wide.c_str(), attributes);
        } else {
            code = ::GetLastError();
        }
    }
    return failedWith(code, "cannot delete");
}

WriteResult createFolder(const std::string& path) {
    if (folderExists(path)) {
        return {};
    }
    const std::wstring wide = systemPath(withoutTrailingSeparators(path));
    if (wide.empty()) {
        return path.empty() ? WriteResult::failure(FileError::BadName, "no folder name") : kNotUtf8;
    }
    if (!::CreateDirectoryW(wide.c_str(), nullptr)) {
        WriteResult r = failed("cannot create folder");
        // Made by someone else meanwhile: as good as ours. A file of that name is not.
        return folderExists(path) ? WriteResult{} : r;
    }
    return {};
}

std::string programFolder() {
    const std::wstring module = moduleFileName();
    return module.empty() ? std::string(".") : folderPart(windows::toUtf8(module));
}

std::string programFileName() {
    const std::wstring module = moduleFileName();
    if (module.empty()) {
        return "Tessary";
    }
    std::string name = fileNamePart(windows::toUtf8(module));
    auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace tessary
