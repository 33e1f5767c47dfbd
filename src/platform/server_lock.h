#pragma once
// One writer at a time per server: a save, a restore or the completion of an interrupted save
// holds the lock file of the server's script folder from its first read of the scripts to its
// last write, so that two processes (a window and the command line, or two loops over servers)
// never interleave their replacements of one conversation.
//
// The lock is advisory (flock on Linux, LockFileEx on Windows) and ends with the process, so a
// crash never leaves a server locked. Within one process it may be taken again while held: the
// save of a command that holds it already goes on.

#include <chrono>
#include <string>

#include "platform/files.h"  // WriteResult

namespace tessary {

class FileSystem;

inline constexpr const char* kLockFileName = "Tessary.lock";
// How long a second writer waits for the first before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{5000};

class ServerLock {
public:
    ServerLock();  // through the system's file system
    explicit ServerLock(FileSystem& files) : m_files(&files) {}
    ~ServerLock() { release(); }
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

    // Takes the lock of `folder` (its lock file made when missing), trying again until `wait`
    // has passed. Refused with FileError::Busy when another process held it all that time;
    // holder() then says who, where it can be told.
    WriteResult acquire(const std::string& folder, std::chrono::milliseconds wait = kLockWait);
    void release();
    bool held() const { return !m_path.empty(); }
    // "process 4711 of alice on server1 since 12:03:05", or empty.
    const std::string& holder() const { return m_holder; }
    const std::string& lockPath() const { return m_lockPath; }

private:
    FileSystem* m_files;
    std::string m_path;  // of the lock held
    std::string m_lockPath;
    std::string m_holder;
};

// The lock file's text for this process, and the words for a holder's text.
std::string lockHolderText();
std::string describeLockHolder(const std::string& text);

}  // namespace tessary
