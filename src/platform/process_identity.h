#pragma once
// Who this process is, as a lock file names its holder for whoever finds it taken.

#include <string>

namespace tessary {

struct ProcessIdentity {
    long long pid = 0;
    std::string user;
    std::string host;
};

ProcessIdentity thisProcess();
// Whether a process of that id runs on this machine; true when that cannot be told.
bool processRunning(long long pid);
// The user the files made by this process belong to (Linux: the effective user id); -1 where
// files carry no such number.
long long fileOwnerOfThisProcess();

}  // namespace tessary
