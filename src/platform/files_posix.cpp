/*
 * Carries out file and folder work on Linux with plain system calls, in two groups.
 * PosixFileSystem offers the single steps a write is made of and reports failures as a WriteResult
 * with the errno text and a FileError from codeOf; systemFileSystem hands out its one shared
 * instance. The free functions after it split and join paths and look things up, and report no
 * errors: a failed lookup gives an empty, false or fallback value. resolvePath stands under
 * fileExists, folderExists and listFolder, so a name in another letter case still finds its entry,
 * while the class takes paths exactly as spelled.
 */
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// EEXIST and EWOULDBLOCK have no case here and would come out as Io; create and lock test for them
// before they call failed.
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

// Copies errno first, since building the text may change it. For the same reason it has to be
// called before cleanup such as ::close.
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
        // One call may take fewer bytes than offered: of 100 bytes with 60 taken, the next call
        // offers the 40 from offset 60.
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

bool inOurGroups(gid_t group) {
    // The effective group need not be in the list getgroups gives, so it is checked by itself.
    if (group == ::getegid()) {
        return true;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(NGROUPS_MAX) + 1);
    const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < n; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group) {
            return true;
        }
    }
    return false;
}

// Gives "user:group", with the number in place of a name the system does not know, as in
// "1000:adm".
std::string userName(uid_t uid, gid_t gid) {
    const passwd* user = ::getpwuid(uid);
    const group* grp = ::getgrgid(gid);
    return (user ? std::string(user->pw_name) : std::to_string(uid)) + ":" +
           (grp ? std::string(grp->gr_name) : std::to_string(gid));
}

// Holds no state of its own; a Handle is the file descriptor. One from create goes to write, sync
// and close, one from lock to unlock. Failures are turned into a result before any cleanup that
// could change errno; lock, which closes first, saves and restores it.
class PosixFileSystem : public FileSystem {
public:
    WriteResult status(const std::string& path, FileStatus& out) override {
        out = FileStatus{};
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                return {};  // also a link that leads nowhere: a new file takes its name
            }
            return failed("cannot look at the file");
        }
        out.exists = true;
        out.regular = S_ISREG(st.st_mode);
        out.target = path;
        struct stat link {};
        // stat above has followed any link, so lstat is needed to tell that the path itself is
        // one. rename replaces the very name it is given, so target carries the real file for a
        // caller that must keep the link.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            out.symbolicLink = true;
            char* real = ::realpath(path.c_str(), nullptr);
            if (real == nullptr) {
                return failed("cannot follow the link");
            }
            out.target = real;
            std::free(real);
        }
        out.permissions = st.st_mode & 07777;
        out.owner = st.st_uid;
        out.group = st.st_gid;
        // Root is not stopped by the permission bits, so they count as well.
        if ((st.st_mode & 0222) == 0) {
            out.readOnly = true;
        } else if (::access(out.target.c_str(), W_OK) != 0) {
            // These three say that writing is barred, which is an answer; another errno means that
            // the question itself failed.
            if (errno != EACCES && errno != EROFS && errno != EPERM) {
                return failed("cannot check the file for writing");
            }
            out.readOnly = true;
        }
        const uid_t me = ::geteuid();
        // Root may give a file to anyone. Another user makes files under its own id and can hand
        // them only to a group it belongs to, so both must match.
        out.identityKept = me == 0 || (st.st_uid == me && inOurGroups(st.st_gid));
        if (!out.identityKept) {
            out.ownerName = userName(st.st_uid, st.st_gid);
        }
        return {};
    }

    WriteResult read(const std::string& path, std::string& bytes) override {
        bytes.clear();
        // Without waiting: a pipe under a script's name would otherwise hold the program until
        // something writes to it.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            return failed("cannot open");
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            // A folder passes this test and fails at the first ::read with EISDIR, which codeOf
            // turns into NotAFile. Pipes and devices are refused before anything is read from
            // them.
            if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
                ::close(fd);
                return WriteResult::failure(FileError::NotAFile, "not a regular file");
            }
            // The size the file has now read straight into the bytes, in one call and without a
            // copy through a buffer; whatever it has grown by since comes after, below.
            if (st.st_size > 0) {
                bytes.resize(static_cast<std::size_t>(st.st_size));
                std::size_t have = 0;
                while (have < bytes.size()) {
                    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
                    if (n < 0 && errno == EINTR) {
                        continue;
                    }
                    if (n < 0) {
                        WriteResult r = failed("cannot read");
                        ::close(fd);
                        return r;
                    }
                    if (n == 0) {
                        break;
                    }
                    have += static_cast<std::size_t>(n);
                }
                // Fits the bytes to what was really read: if the file shrank from 100 bytes to 60
                // after fstat, the loop ended at 60 and the 40 zero bytes left by resize must go.
                bytes.resize(have);
            }
        }
        char buf[65536];
        // Goes on from where the first loop stopped to the end of the file. It does all the
        // reading when fstat failed and for files that report size 0 but have content, as many
        // under /proc do.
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

    WriteResult create(const std::string& path, const FileStatus& like, Handle& handle) override {
        // O_EXCL makes a name already taken a failure, even when a link that leads nowhere has it,
        // so no existing file is opened. Mode 0600 keeps other users out until the final mode is
        // set below.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                return WriteResult::failure(FileError::Exists, "exists");
            }
            const std::string folder = folderPart(path);
            return failed("cannot create a file in " + (folder.empty() ? "." : folder));
        }
        mode_t mode = 0;
        if (like.ownerOnly) {
            mode = 0600;
        } else if (like.exists) {
            mode = static_cast<mode_t>(like.permissions);
        } else {
            // The umask can be read here only by setting it, so it is put back at once. fchmod
            // ignores it, which is why it is applied by hand: 0666 with a mask of 022 gives 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        WriteResult r;
        if (::fchmod(fd, mode) != 0) {
            r = failed("cannot set permissions");
        } else if (like.exists && !like.ownerOnly && like.owner >= 0 &&
                   ::fchown(fd, static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) !=
                       0) {
            r = failed("cannot keep the owner");
        }
        // r already holds the reason, so the cleanup may change errno. Unlinking means that a
        // failed create leaves no file behind, and handle stays unset.
        if (!r) {
            ::close(fd);
            ::unlink(path.c_str());
            return r;
        }
        handle = fd;
        return {};
    }

    WriteResult write(Handle handle, const std::string& bytes) override {
        return writeAll(static_cast<int>(handle), bytes) ? WriteResult{} : failed("cannot write");
    }

    WriteResult sync(Handle handle) override {
        return ::fsync(static_cast<int>(handle)) == 0 ? WriteResult{} : failed("cannot flush");
    }

    WriteResult close(Handle handle) override {
        return ::close(static_cast<int>(handle)) == 0 ? WriteResult{} : failed("cannot close");
    }

    WriteResult rename(const std::string& from, const std::string& to) override {
        // Works within one file system; across two it fails with EXDEV, so `from` should lie
        // beside `to`.
        return ::rename(from.c_str(), to.c_str()) == 0 ? WriteResult{} : failed("cannot replace");
    }

    WriteResult remove(const std::string& path) override {
        // unlink asks for write permission on the folder, not on the file, so a read-only file is
        // removed too.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return failed("cannot delete");
        }
        return {};
    }

    WriteResult syncFolder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return failed("cannot flush the folder " + folder);
        }
        WriteResult r;
        // Flushing a file does not surely cover the entry that names it, so names made or renamed
        // need this flush of the folder itself.
        if (::fsync(fd) != 0) {
            r = failed("cannot flush the folder " + folder);
        }
        ::close(fd);
        return r;
    }

    WriteResult createFolder(const std::string& path) override {
        return ::mkdir(path.c_str(), 0777) == 0 ? WriteResult{} : failed("cannot create folder");
    }

    WriteResult list(const std::string& folder, std::vector<std::string>& names) override {
        names.clear();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            return failed("cannot list the folder " + folder);
        }
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // statIs follows links, so a link to a regular file is listed. Unlike listFolder, this
            // method reports a folder that cannot be opened as a failure.
            if (name != "." && name != ".." && statIs(joinPath(folder, name), S_IFREG)) {
                names.push_back(name);
            }
        }
        ::closedir(dir);
        return {};
    }

    // The lock belongs to the open descriptor, not to the file's existence, so a lock file left
    // over from an earlier run can be taken. O_CLOEXEC keeps a program started from here from
    // inheriting the descriptor and the lock with it.
    WriteResult lock(const std::string& path, const std::string& holder, Handle& handle) override {
        // Made writable for everyone the umask lets in; another administrator who may only read
        // it can still lock it.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        const bool writable = fd >= 0;
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd < 0) {
            return failed("cannot open the lock file");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                return WriteResult::failure(FileError::Busy, "held by another process");
            }
            // ::close may have changed errno, which failed reads, so the value from flock is put
            // back.
            errno = error;
            return failed("cannot lock");
        }
        // Truncating waits until the lock is won, so a process refused above leaves the holder's
        // text whole. It also removes the tail of a longer earlier text.
        if (writable && ::ftruncate(fd, 0) == 0) {
            // Only a hint for the message of whoever waits: a failure here is no failure.
            (void)::pwrite(fd, holder.data(), holder.size(), 0);
        }
        handle = fd;
        return {};
    }

    WriteResult unlock(Handle handle) override {
        // Closing the descriptor releases the lock. The file stays: were it removed, two processes
        // could hold locks on different files of the same name.
        return ::close(static_cast<int>(handle)) == 0 ? WriteResult{} : failed("cannot unlock");
    }
};

}  // namespace

FileSystem& systemFileSystem() {
    static PosixFileSystem system;
    return system;
}

const std::string& pathSeparator() {
    static const std::string sep = "/";
    return sep;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Adding "/" to an empty folder would turn a relative name into one at the root.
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
    // "/a.txt" gives "/", since an empty result stands for a path without a folder; "/data/a.txt"
    // gives "/data".
    return pos == 0 ? "/" : path.substr(0, pos);
}

std::string resolvePath(const std::string& path) {
    if (path.empty()) {
        return "";
    }
    struct stat st {};
    // lstat lets a link that leads nowhere count as found under its own name.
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
    // For "data/sub/a.txt" with "Data/Sub/A.TXT" on disk, "data/sub" fails stat and is resolved
    // first, by way of "Data", to "Data/Sub"; then the last name is looked up there. Each call
    // drops one part, so the recursion ends.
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
        // Where entries differ in case alone, the first in enumeration order wins.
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
    // resolvePath looks up what follows the last "/", which is nothing for "data/", so a folder in
    // another case would be missed. A lone "/" is kept.
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    p = resolvePath(p);
    return !p.empty() && statIs(p, S_IFDIR);
}

bool folderWritable(const std::string& path) {
    const std::string p = path.empty() ? std::string(".") : path;
    // Making an entry in a folder takes both write and search permission on it.
    return ::access(p.c_str(), W_OK | X_OK) == 0;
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

std::string programFolder() {
    std::vector<char> buf(4096);
    // /proc/self/exe links to the running program. readlink adds no terminating zero, so the
    // string is built from the count n.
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
    // A dot at the very start does not begin an extension: "tool.bin" becomes "tool", while
    // ".tool" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace tessary
