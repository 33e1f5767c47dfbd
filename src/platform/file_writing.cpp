// The writing of files on top of the single calls of the file system in use, so that every write
// of the program is made of calls a test can watch, fail or cut short.

#include <cctype>
#include <random>

#include "platform/files.h"

namespace tessary {

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;

std::string temporarySuffix() {
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffix; ++i) {
        suffix += letters[pick(random)];
    }
    return suffix;
}

WriteResult withContext(WriteResult r, const std::string& prefix) {
    if (!r.ok) {
        r.error = prefix + r.error;
    }
    return r;
}

}  // namespace

std::string folderWithoutSeparator(std::string folder) {
    const auto separator = [](char c) { return c == '/' || c == pathSeparator().back(); };
    while (folder.size() > 1 && separator(folder.back()) &&
           !(folder.size() == 3 && folder[1] == ':')) {
        folder.pop_back();
    }
    return folder;
}

bool isTemporaryFileName(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) {
        return false;
    }
    // Six letters or digits; eight hexadecimal digits were written by earlier Windows builds.
    const std::size_t suffix = name.size() - mark - 5;
    if (suffix != kTemporarySuffix && suffix != 8) {
        return false;
    }
    for (std::size_t i = mark + 5; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

WriteResult writeTemporaryFile(FileSystem& fs, const std::string& target, const FileStatus& like,
                               const std::string& bytes, bool durable, std::string& tmpPath) {
    const std::string folder = folderPart(target);
    FileSystem::Handle handle = 0;
    WriteResult r;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + fileNamePart(target) + kTemporaryMark + temporarySuffix();
        tmpPath = folder.empty() ? name : joinPath(folder, name);
        r = fs.create(tmpPath, like, handle);
        if (r.ok || r.code != FileError::Exists) {
            break;
        }
    }
    if (!r) {
        tmpPath.clear();
        return r;
    }
    r = fs.write(handle, bytes);
    if (r && durable) {
        r = fs.sync(handle);
    }
    const WriteResult closed = fs.close(handle);
    if (r && !closed) {
        r = closed;
    }
    if (!r) {
        fs.remove(tmpPath);
        tmpPath.clear();
    }
    return r;
}

WriteResult createFolder(const std::string& path) {
    return createFolder(systemFileSystem(), path);
}

WriteResult createFolder(FileSystem& fs, const std::string& path) {
    if (folderExists(path)) {
        return {};
    }
    if (WriteResult r = fs.createFolder(path); !r) {
        // Made by someone else meanwhile is as good as ours; a file of that name is not.
        return folderExists(path) ? WriteResult{} : r;
    }
    // Unflushed, the new name may be gone after a power loss, and with it every file written
    // into the folder, flushed or not.
    std::string folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == pathSeparator().back())) {
        folder.pop_back();
    }
    const std::string parent = folderPart(folder);
    return fs.syncFolder(parent.empty() ? "." : parent);
}

void removeStaleTemporaryFiles(FileSystem& fs, const std::string& folder) {
    std::vector<std::string> names;
    if (!fs.list(folder.empty() ? "." : folder, names)) {
        return;  // the save itself will say what is wrong with the folder
    }
    for (const std::string& name : names) {
        if (isTemporaryFileName(name)) {
            fs.remove(joinPath(folder, name));
        }
    }
}

WriteResult replacementRefusal(const FileStatus& status) {
    if (!status.exists) {
        return {};
    }
    if (!status.regular) {
        return WriteResult::failure(FileError::NotAFile, "not a regular file");
    }
    // A read-only file is refused as the server's own system refuses it.
    if (status.readOnly) {
        return WriteResult::failure(FileError::Denied, "the file is read-only");
    }
    // A new file of another owner or group could lock the server's service out of its script.
    if (!status.identityKept) {
        return WriteResult::failure(FileError::Denied,
                                    "the file belongs to " + status.ownerName +
                                        ", which a file written by this user cannot keep");
    }
    return {};
}

WriteResult readBytes(const std::string& path, std::string& bytes) {
    return readBytes(systemFileSystem(), path, bytes);
}

WriteResult readBytes(FileSystem& fs, const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) {
        return WriteResult::failure(FileError::NotFound, "file not found");
    }
    // The name as spelled is read at once; only a missing one is looked up without case.
    WriteResult r = fs.read(path, bytes);
    if (r || r.code != FileError::NotFound) {
        return r;
    }
    const std::string real = resolvePath(path);
    if (real.empty() || real == path) {
        return WriteResult::failure(FileError::NotFound, "file not found");
    }
    r = fs.read(real, bytes);
    if (!r) {
        bytes.clear();
    }
    return r;
}

namespace {

// replaceFile up to the flush of the folder, which is named in `folder`.
WriteResult replaceUnflushed(FileSystem& fs, const std::string& path, const std::string& bytes,
                             std::string& folder) {
    if (path.empty()) {
        return WriteResult::failure(FileError::BadName, "no file name");
    }
    const std::string resolved = resolvePath(path);
    const std::string asked = resolved.empty() ? path : resolved;
    FileStatus status;
    if (WriteResult r = fs.status(asked, status); !r) {
        return r;
    }
    if (WriteResult r = replacementRefusal(status); !r) {
        return r;
    }
    const std::string target = status.exists ? status.target : asked;
    std::string tmp;
    if (WriteResult r = writeTemporaryFile(fs, target, status, bytes, true, tmp); !r) {
        return r;
    }
    if (WriteResult r = fs.rename(tmp, target); !r) {
        fs.remove(tmp);
        return r;
    }
    folder = folderPart(target);
    if (folder.empty()) {
        folder = ".";
    }
    return {};
}

}  // namespace

WriteResult replaceFile(const std::string& path, const std::string& bytes) {
    return replaceFile(systemFileSystem(), path, bytes);
}

WriteResult replaceFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
    std::string folder;
    if (WriteResult r = replaceUnflushed(fs, path, bytes, folder); !r) {
        return r;
    }
    return fs.syncFolder(folder);
}

std::vector<WriteResult> replaceEachFile(const std::vector<FileWrite>& files) {
    return replaceEachFile(systemFileSystem(), files);
}

std::vector<WriteResult> replaceEachFile(FileSystem& fs, const std::vector<FileWrite>& files) {
    std::vector<WriteResult> results(files.size());
    std::vector<std::string> folders(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        static const std::string kNothing;
        results[i] = replaceUnflushed(fs, files[i].path,
                                      files[i].bytes ? *files[i].bytes : kNothing, folders[i]);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!results[i] || folders[i].empty()) {
            continue;
        }
        const std::string folder = folders[i];
        const WriteResult synced = fs.syncFolder(folder);
        for (std::size_t j = i; j < files.size(); ++j) {
            if (results[j] && folders[j] == folder) {
                results[j] = synced;
                folders[j].clear();
            }
        }
    }
    return results;
}

WriteResult copyFile(const std::string& from, const std::string& to) {
    return copyFile(systemFileSystem(), from, to);
}

WriteResult copyFile(FileSystem& fs, const std::string& from, const std::string& to) {
    std::string bytes;
    if (WriteResult r = readBytes(fs, from, bytes); !r) {
        return withContext(r, "cannot read " + from + ": ");
    }
    // A read-only copy at the target is refused like any read-only file.
    return replaceFile(fs, to, bytes);
}

WriteResult deleteFile(const std::string& path) {
    return deleteFile(systemFileSystem(), path);
}

WriteResult deleteFile(FileSystem& fs, const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const std::string real = resolvePath(path);
    if (real.empty()) {
        return {};
    }
    return fs.remove(real);
}

}  // namespace tessary
