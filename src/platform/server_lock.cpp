/*
 * Takes and gives up one lock file per folder, shared within the process through a map from lock
 * path to handle and count. Acquiring looks in that map first and asks the file system only when
 * the path is absent, trying again while the answer is Busy. The text handed over with the lock
 * names this process; read back and parsed, such a text tells a refused caller who the holder is.
 */
#include "platform/server_lock.h"

#include <ctime>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "platform/process_identity.h"

namespace tessary {

namespace {

struct Held {
    FileSystem* fs = nullptr;  // the one that took it, and unlocks it
    FileSystem::Handle handle = 0;
    // ServerLock objects sharing the handle; the entry is erased when this reaches 0.
    int count = 0;
};

std::mutex g_mutex;
std::map<std::string, Held>& heldLocks() {
    static std::map<std::string, Held> held;
    return held;
}

constexpr std::chrono::milliseconds kRetry{5};

}  // namespace

std::string lockHolderText() {
    const ProcessIdentity me = thisProcess();
    const std::time_t now = std::time(nullptr);
    char since[32] = {};
    std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    return "Tessary lock 1\npid " + std::to_string(me.pid) + "\nuser " + me.user + "\nhost " +
           me.host + "\nsince " + since + "\n";
}

// Splits each line at its first blank, so the blank between day and time stays in the value of
// "since". The first line must match what lockHolderText writes, or the result is empty.
std::string describeLockHolder(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "Tessary lock 1") {
        return {};
    }
    std::map<std::string, std::string> fields;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos) {
            fields[line.substr(0, blank)] = line.substr(blank + 1);
        }
    }
    // A missing or non-numeric pid becomes 0 and is refused below. A pid means something only on
    // its own host, so one from elsewhere is not looked up.
    const long long pid = std::atoll(fields["pid"].c_str());
    // A holder that wrote its text and ended no longer holds anything: whoever holds the lock
    // now could not write the file, and saying a wrong name is worse than none.
    if (pid <= 0 || (fields["host"] == thisProcess().host && !processRunning(pid))) {
        return {};
    }
    return "process " + fields["pid"] + " of " + fields["user"] + " on " + fields["host"] +
           " since " + fields["since"];
}

ServerLock::ServerLock() : m_files(&systemFileSystem()) {}

WriteResult ServerLock::acquire(const std::string& folder, std::chrono::milliseconds wait) {
    // Must come before the guard: release locks the same mutex, which is not recursive.
    release();
    m_holder.clear();
    m_lockPath = joinPath(folder.empty() ? "." : folder, kLockFileName);
    std::lock_guard<std::mutex> guard(g_mutex);
    auto& held = heldLocks();
    if (auto it = held.find(m_lockPath); it != held.end()) {
        ++it->second.count;
        m_path = m_lockPath;
        return {};
    }
    FileSystem& fs = *m_files;
    const std::string text = lockHolderText();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        FileSystem::Handle handle = 0;
        WriteResult r = fs.lock(m_lockPath, text, handle);
        if (r) {
            held[m_lockPath] = {&fs, handle, 1};
            m_path = m_lockPath;
            return r;
        }
        // Only Busy is worth another try; a wait of 0 still makes one attempt.
        if (r.code != FileError::Busy || std::chrono::steady_clock::now() >= deadline) {
            if (r.code == FileError::Busy) {
                std::string holderText;
                if (fs.read(m_lockPath, holderText)) {
                    m_holder = describeLockHolder(holderText);
                }
            }
            return r;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

void ServerLock::release() {
    if (m_path.empty()) {
        return;
    }
    std::lock_guard<std::mutex> guard(g_mutex);
    auto& held = heldLocks();
    // Only the last holder unlocks: with a count of 2, the first release leaves 1 and the file
    // stays locked.
    if (auto it = held.find(m_path); it != held.end() && --it->second.count == 0) {
        it->second.fs->unlock(it->second.handle);
        held.erase(it);
    }
    m_path.clear();
}

}  // namespace tessary
