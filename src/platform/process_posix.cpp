#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    return static_cast<Handle>(pid);
}

bool SystemProcessLauncher::requestClose(Handle handle) {
    return handle > 0 && ::kill(static_cast<pid_t>(handle), SIGTERM) == 0;
}

const char* classPathSeparator() { return ":"; }

std::vector<std::string> desktopOpenCommand(const std::string& path) { return {"xdg-open", path}; }

}  // namespace tessary
