/*
 * Describes this process by its effective user and probes others through POSIX calls.
 */
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_identity.h"

namespace tessary {

ProcessIdentity thisProcess() {
    ProcessIdentity me;
    me.pid = ::getpid();
    const passwd* user = ::getpwuid(::geteuid());
    me.user = user ? user->pw_name : std::to_string(::geteuid());
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) {
        me.host = host;
    }
    return me;
}

bool processRunning(long long pid) {
    // kill() takes zero and negative numbers as process groups.
    if (pid <= 0) {
        return false;
    }
    // Signal 0 sends nothing; EPERM still proves the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

long long fileOwnerOfThisProcess() {
    return ::geteuid();
}

}  // namespace tessary
