#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

FileError codeOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileError::Denied;
        case EISDIR:
            return FileError::NotAFile;
        case ENAMETOOLONG:
            return FileError::BadName;
        default:
            return FileError::Io;
    }
}

WriteResult failed(const std::string& what) {
    const int error = errno;
    return WriteResult::failure(codeOf(error), what + ": " + std::strerror(error));
}

bool statIs(const std::string& path, mode_t type) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// Writes all bytes to fd; false on any short or failed write.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

const std::string& pathSeparator() {
    static const std::string sep = "/";
    return sep;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string fileNamePart(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string folderPart(const std::string& path) {
    auto pos = path.find_last_of('/');
    if (pos == std::string::npos) {
        return "";
    }
    return pos == 0 ? "/" : path.substr(0, pos);
}

std::string resolvePath(const std::string& path) {
    if (path.empty()) {
        return "";
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        return path;
    }
    // Only the last part is looked up without case; the folders above it must exist as spelled,
    // unless they resolve the same way in turn.
    std::string folder = folderPart(path);
    std::string name = fileNamePart(path);
    if (name.empty()) {
        return "";
    }
    std::string realFolder = folder.empty() ? std::string(".") : folder;
    if (!folder.empty() && folder != "/" && ::stat(folder.c_str(), &st) != 0) {
        realFolder = resolvePath(folder);
        if (realFolder.empty()) {
            return "";
        }
    }
    DIR* dir = ::opendir(realFolder.c_str());
    if (!dir) {
        return "";
    }
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        if (equalsIgnoreCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (found.empty()) {
        return "";
    }
    return folder.empty() ? found : joinPath(realFolder, found);
}

bool fileExists(const std::string& path) {
    // The name as spelled is the usual case: one call. Else the name without regard to case.
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
        return S_ISREG(st.st_mode);
    }
    std::string p = resolvePath(path);
    return !p.empty() && statIs(p, S_IFREG);
}

bool folderExists(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    p = resolvePath(p);
    return !p.empty() && statIs(p, S_IFDIR);
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::string real = resolvePath(folder);
    DIR* dir = ::opendir((real.empty() ? folder : real).c_str());
    if (!dir) {
        return names;
    }
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (statIs(joinPath(real.empty() ? folder : real, name), S_IFREG)) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

WriteResult readBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    // The name as spelled is opened at once; only a missing one is looked up without case.
    int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (path.empty() || errno == ENOENT)) {
        const std::string real = resolvePath(path);
        if (real.empty()) {
            return WriteResult::failure(FileError::NotFound, "file not found");
        }
        fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return failed("cannot open");
    }
    // Room for the whole file at once, so a large script is not copied as it grows.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            WriteResult r = failed("cannot read");
            ::close(fd);
            return r;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {};
}

WriteResult replaceFile(const std::string& path, const std::string& bytes) {
    std::string target = resolvePath(path);
    if (target.empty()) {
        target = path;
    }
    std::string folder = folderPart(target);
    if (folder.empty()) {
        folder = ".";
    }
    mode_t mode = 0644;
    struct stat st {};
    bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed) {
        if (!S_ISREG(st.st_mode)) {
            return WriteResult::failure(FileError::NotAFile, "not a regular file");
        }
        mode = st.st_mode & 07777;
        // A read-only file is refused as the server's own system refuses it; root would not be
        // stopped by the permission bits, so they are checked as well.
        if (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
            return WriteResult::failure(FileError::Denied, "the file is read-only");
        }
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string tmpl = joinPath(folder, "." + fileNamePart(target) + ".tmp-XXXXXX");
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return failed("cannot create a file in " + folder);
    }
    std::string tmp(name.data());
    WriteResult result;
    if (!writeAll(fd, bytes)) {
        result = failed("cannot write");
    } else if (::fchmod(fd, mode) != 0) {
        result = failed("cannot set permissions");
    } else if (existed && ::fchown(fd, st.st_uid, st.st_gid) != 0 && errno != EPERM) {
        result = failed("cannot set owner");
    } else if (::fsync(fd) != 0) {
        result = failed("cannot flush");
    }
    if (::close(fd) != 0 && result.ok) {
        result = failed("cannot close");
    }
    if (result.ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        result = failed("cannot replace");
    }
    if (!result.ok) {
        ::unlink(tmp.c_str());
        return result;
    }
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return result;
}

WriteResult copyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    WriteResult r = readBytes(from, bytes);
    if (!r) {
        return r;
    }
    // A read-only copy at the target is refused like any read-only file.
    std::string target = resolvePath(to);
    return replaceFile(target.empty() ? to : target, bytes);
}

WriteResult deleteFile(const std::string& path) {
    std::string real = resolvePath(path);
    if (real.empty()) {
        return {};
    }
    if (::unlink(real.c_str()) != 0 && errno != ENOENT) {
        return failed("cannot delete");
    }
    return {};
}

WriteResult createFolder(const std::string& path) {
    if (folderExists(path)) {
        return {};
    }
    // Made by someone else meanwhile is as good as ours; a file of that name is not.
    if (::mkdir(path.c_str(), 0777) != 0 && (errno != EEXIST || !folderExists(path))) {
        return failed("cannot create folder");
    }
    return {};
}

std::string programFolder() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) {
        return ".";
    }
    return folderPart(std::string(buf.data(), static_cast<std::size_t>(n)));
}

std::string programFileName() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) {
        return "Tessary";
    }
    std::string name = fileNamePart(std::string(buf.data(), static_cast<std::size_t>(n)));
    auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace tessary
