#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/process.h"

namespace tessary {

namespace {

bool readFull(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The started program is not our child, so its process number may be reused once it ends. A
// process file descriptor taken right after the start keeps naming that very process.
std::map<ProcessLauncher::Handle, int>& processDescriptors() {
    static std::map<ProcessLauncher::Handle, int> fds;
    return fds;
}

int openProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

}  // namespace

// The program is started as a grandchild, so it is never a zombie of ours and never waited for;
// a pipe closed by a successful exec tells start() whether the program really runs.
ProcessLauncher::Handle SystemProcessLauncher::start(const StartRequest& request,
                                                     std::string* error) {
    if (request.argv.empty() || request.argv[0].empty()) {
        if (error) {
            *error = "no program given";
        }
        return 0;
    }
    std::vector<char*> argv;
    for (const auto& a : request.argv) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const char* folder = request.workingFolder.empty() ? nullptr : request.workingFolder.c_str();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) {
            *error = std::strerror(errno);
        }
        return 0;
    }
    pid_t child = ::fork();
    if (child < 0) {
        int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        if (error) {
            *error = std::strerror(e);
        }
        return 0;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            int e = 0;
            if (folder && ::chdir(folder) != 0) {
                e = errno;
            } else {
                ::execvp(argv[0], argv.data());
                e = errno;
            }
            [[maybe_unused]] ssize_t w = ::write(fds[1], &e, sizeof e);
            ::_exit(127);
        }
        [[maybe_unused]] ssize_t w = ::write(fds[1], &grandchild, sizeof grandchild);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    pid_t pid = -1;
    int execError = 0;
    bool gotPid = readFull(fds[0], &pid, sizeof pid);
    bool execFailed = gotPid && pid > 0 && readFull(fds[0], &execError, sizeof execError);
    ::close(fds[0]);
    if (!gotPid || pid <= 0 || execFailed) {
        if (error) {
            *error = execFailed ? std::strerror(execError) : "cannot start the program";
        }
        return 0;
    }
    int fd = openProcessDescriptor(pid);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        auto& fds = processDescriptors();
        if (auto old = fds.find(pid); old != fds.end()) {
            ::close(old->second);
        }
        fds[pid] = fd;
    }
    return static_cast<Handle>(pid);
}

bool SystemProcessLauncher::requestClose(Handle handle) {
    if (handle <= 0) {
        return false;
    }
    auto& fds = processDescriptors();
    auto it = fds.find(handle);
    if (it == fds.end()) {
        // Without a descriptor the number may already name another program: leave it alone.
        return false;
    }
    int fd = it->second;
    fds.erase(it);
#ifdef SYS_pidfd_send_signal
    bool sent = ::syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0;
#else
    bool sent = false;
#endif
    ::close(fd);
    return sent;
}

const char* classPathSeparator() { return ":"; }

std::vector<std::string> desktopOpenCommand(const std::string& path) { return {"xdg-open", path}; }

}  // namespace tessary
