#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The program as an absolute path, found as the shell finds it but from our own current folder:
// a lookup after the change into the working folder would let an empty or relative PATH entry run
// a program planted there. 0 or the reason it was not found.
int locateProgram(const std::string& name, std::string& path) {
    auto absolute = [](const std::string& p) {
        if (!p.empty() && p[0] == '/') {
            return p;
        }
        const std::string here = currentFolder();
        return here.empty() ? p : here + "/" + p;
    };
    if (name.find('/') != std::string::npos) {
        path = absolute(name);
        return 0;  // exec tells why it cannot run
    }
    std::string search;
    if (const char* env = std::getenv("PATH")) {
        search = env;
    } else {
        const std::size_t n = ::confstr(_CS_PATH, nullptr, 0);
        if (n > 0) {
            search.resize(n);
            ::confstr(_CS_PATH, search.data(), n);
            search.resize(n - 1);
        }
    }
    std::size_t start = 0;
    while (start <= search.size()) {
        std::size_t end = search.find(':', start);
        if (end == std::string::npos) {
            end = search.size();
        }
        const std::string folder = search.substr(start, end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isExecutableFile(candidate)) {
            path = absolute(candidate);
            return 0;
        }
        start = end + 1;
    }
    return ENOENT;
}

// In the child: into `folder` when given, then the program; what failed is written to `errorPipe`
// for the parent to tell.
[[noreturn]] void execInChild(const std::string& program, std::vector<char*>& argv,
                              const char* folder, int errorPipe) {
    int e = 0;
    if (folder && ::chdir(folder) != 0) {
        e = errno;
    } else {
        ::execv(program.c_str(), argv.data());
        e = errno;
    }
    [[maybe_unused]] ssize_t w = ::write(errorPipe, &e, sizeof e);
    ::_exit(127);
}

// The watched programs: our own children, so that their exit status can be had; each is reaped
// by pollEnded() once it has ended.
std::map<pid_t, std::function<void(int)>>& watchedPrograms() {
    static std::map<pid_t, std::function<void(int)>> watched;
    return watched;
}

int openProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void keepDescriptor(pid_t pid) {
    int fd = openProcessDescriptor(pid);
    if (fd < 0) {
        return;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto& fds = processDescriptors();
    if (auto old = fds.find(pid); old != fds.end()) {
        ::close(old->second);
    }
    fds[pid] = fd;
}

void forgetDescriptor(pid_t pid) {
    auto& fds = processDescriptors();
    if (auto it = fds.find(pid); it != fds.end()) {
        ::close(it->second);
        fds.erase(it);
    }
}

// A watched program is our child, so that its exit status can be had; the pipe closed by a
// successful exec tells whether it runs, as below.
ProcessLauncher::Handle startWatched(const StartRequest& request, const std::string& program,
                                     std::vector<char*>& argv, std::string* error) {
    int execPipe[2];
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        if (error) {
            *error = std::strerror(errno);
        }
        return 0;
    }
    const char* folder = request.workingFolder.empty() ? nullptr : request.workingFolder.c_str();
    pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        ::close(execPipe[0]);
        ::close(execPipe[1]);
        if (error) {
            *error = std::strerror(e);
        }
        return 0;
    }
    if (child == 0) {
        ::close(execPipe[0]);
        ::setsid();
        execInChild(program, argv, folder, execPipe[1]);
    }
    ::close(execPipe[1]);
    int execError = 0;
    const bool execFailed = readFull(execPipe[0], &execError, sizeof execError);
    ::close(execPipe[0]);
    if (execFailed) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (error) {
            *error = std::strerror(execError);
        }
        return 0;
    }
    keepDescriptor(child);
    watchedPrograms()[child] = request.whenEnded;
    return static_cast<ProcessLauncher::Handle>(child);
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
    std::string program;
    if (int e = locateProgram(request.argv[0], program); e != 0) {
        if (error) {
            *error = std::strerror(e);
        }
        return 0;
    }
    if (request.whenEnded) {
        return startWatched(request, program, argv, error);
    }

    // Two channels, so that the middle child's process number and the grandchild's exec error
    // never interleave: each is read whole from a pipe of its own.
    int pidPipe[2];
    int execPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
        if (error) {
            *error = std::strerror(errno);
        }
        return 0;
    }
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        const int e = errno;
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        if (error) {
            *error = std::strerror(e);
        }
        return 0;
    }
    pid_t child = ::fork();
    if (child < 0) {
        int e = errno;
        for (int fd : {pidPipe[0], pidPipe[1], execPipe[0], execPipe[1]}) {
            ::close(fd);
        }
        if (error) {
            *error = std::strerror(e);
        }
        return 0;
    }
    if (child == 0) {
        ::close(pidPipe[0]);
        ::close(execPipe[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::close(pidPipe[1]);
            execInChild(program, argv, folder, execPipe[1]);
        }
        [[maybe_unused]] ssize_t w = ::write(pidPipe[1], &grandchild, sizeof grandchild);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pidPipe[1]);
    ::close(execPipe[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    pid_t pid = -1;
    int execError = 0;
    const bool gotPid = readFull(pidPipe[0], &pid, sizeof pid);
    ::close(pidPipe[0]);
    // Closed without a word by a successful exec; the error number when it failed.
    const bool execFailed =
        gotPid && pid > 0 && readFull(execPipe[0], &execError, sizeof execError);
    ::close(execPipe[0]);
    if (!gotPid || pid <= 0 || execFailed) {
        if (error) {
            *error = execFailed ? std::strerror(execError) : "cannot start the program";
        }
        return 0;
    }
    keepDescriptor(pid);
    return static_cast<Handle>(pid);
}

std::size_t SystemProcessLauncher::pollEnded() {
    // Told only after the list is brought up to date: a handler may start another program.
    std::vector<std::pair<std::function<void(int)>, int>> ended;
    auto& watched = watchedPrograms();
    for (auto it = watched.begin(); it != watched.end();) {
        int status = 0;
        pid_t done = ::waitpid(it->first, &status, WNOHANG);
        while (done < 0 && errno == EINTR) {
            done = ::waitpid(it->first, &status, WNOHANG);
        }
        if (done == 0) {
            ++it;
            continue;
        }
        forgetDescriptor(it->first);
        // Reaped by someone else (done < 0): how it ended is not known, so nothing is told.
        if (done > 0) {
            const int code = WIFEXITED(status)     ? WEXITSTATUS(status)
                             : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                   : 0;
            ended.emplace_back(std::move(it->second), code);
        }
        it = watched.erase(it);
    }
    for (auto& [handler, code] : ended) {
        if (handler) {
            handler(code);
        }
    }
    return watched.size();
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
    // An end asked for is no failure to tell.
    if (auto watched = watchedPrograms().find(static_cast<pid_t>(handle));
        watched != watchedPrograms().end()) {
        watched->second = nullptr;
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

// As start() looks: a name with a "/" is a file of that path, a bare name an executable file
// along PATH.
bool ProcessLauncher::programFound(const std::string& program) {
    if (program.empty()) {
        return false;
    }
    if (program.find('/') != std::string::npos) {
        struct stat st {};
        return ::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    std::string path;
    return locateProgram(program, path) == 0;
}

const char* classPathSeparator() {
    return ":";
}

std::vector<std::string> desktopOpenCommand(const std::string& path) {
    return {"xdg-open", path};
}

bool desktopOpenerExitTells() {
    return true;
}

}  // namespace tessary
