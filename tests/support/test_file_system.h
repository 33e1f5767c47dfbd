#pragma once
// A file system for tests in place of the system's: every call goes to the real files (except the
// flushes, which only count for the power loss), and is recorded; any call can be made to fail with
// any error; and the power can be cut after any call, after which the disk under a root folder is
// put back to what a power loss leaves: the contents flushed with sync() and the folder entries
// flushed with syncFolder(), nothing else.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessary {
class HostEnvironment;
}

namespace tessary::test {

class TestFileSystem : public FileSystem {
public:
    struct Call {
        std::string operation;  // "status", "read", "create", "write", "sync", "close", "rename",
                                // "remove", "syncFolder", "createFolder", "list", "lock",
                                // "unlock"
        std::string path;       // the file or folder; for write, sync and close the created file
        bool failed = false;    // made to fail by failCall
    };

    // Files and folders under `root` are kept track of for a power loss; the state on disk now
    // counts as flushed.
    explicit TestFileSystem(std::string root);
    // The same, in place of the file system of `host` until it goes.
    TestFileSystem(std::string root, HostEnvironment& host);
    ~TestFileSystem() override;
    TestFileSystem(const TestFileSystem&) = delete;
    TestFileSystem& operator=(const TestFileSystem&) = delete;

    // Call number `number` (from 1, of every call) fails with `error` and does nothing.
    void failCall(std::size_t number, WriteResult error);
    // Every call for which `when` is true fails with `error` and does nothing.
    void failWhere(std::function<bool(const Call&)> when, WriteResult error);
    // Changes what status() tells of a path after the system answered (an owner of another user,
    // say).
    std::function<void(const std::string& path, FileStatus&)> alterStatus;
    // Once call number `number` (0: before the first) is done the power is off: every later call
    // fails and does nothing.
    void cutPowerAfter(std::size_t number);
    bool powerIsOff() const { return m_calls.size() >= m_cutAfter; }
    // The disk under the root as the power loss leaves it: the flushed state, and of the changes
    // of folder entries made since (creations, renames, removals, each whole) the first `kept`,
    // as a file system that writes its entries in order may have kept them. A folder made by
    // createFolder whose name was not kept goes with all it holds. May be called again with
    // another number; only after the power went off.
    void loseUnflushedData(std::size_t kept = 0);
    // How many changes of folder entries were not flushed.
    std::size_t unflushedChanges() const { return m_unflushed.size(); }
    // Puts the host's file system before this one back in place before this one goes (to start
    // the program again on what the power loss left).
    void detach();

    const std::vector<Call>& calls() const { return m_calls; }

    WriteResult status(const std::string& path, FileStatus& out) override;
    WriteResult read(const std::string& path, std::string& bytes) override;
    WriteResult create(const std::string& path, const FileStatus& like, Handle& handle) override;
    WriteResult write(Handle handle, const std::string& bytes) override;
    WriteResult sync(Handle handle) override;
    WriteResult close(Handle handle) override;
    WriteResult rename(const std::string& from, const std::string& to) override;
    WriteResult remove(const std::string& path) override;
    WriteResult syncFolder(const std::string& folder) override;
    WriteResult createFolder(const std::string& path) override;
    WriteResult list(const std::string& folder, std::vector<std::string>& names) override;
    WriteResult lock(const std::string& path, const std::string& holder, Handle& handle) override;
    WriteResult unlock(Handle handle) override;

private:
    using Entries = std::map<std::string, int>;  // name -> file, or kFolder
    static constexpr int kFolder = -1;

    // Whether the call may run: false (and `result` set) when it fails or the power is off.
    bool begin(const char* operation, const std::string& path, WriteResult& result);
    std::string normal(const std::string& path) const;
    bool tracked(const std::string& normalPath) const;
    Entries& entriesOf(const std::string& folder);

    FileSystem& m_system;
    HostEnvironment* m_host = nullptr;  // whose file system this is, until detach()
    FileSystem* m_before = nullptr;     // the host's before
    std::string m_root;
    std::vector<Call> m_calls;
    std::size_t m_failAt = 0;
    WriteResult m_failure;
    std::function<bool(const Call&)> m_failWhere;
    WriteResult m_failWhereError;
    std::size_t m_cutAfter = static_cast<std::size_t>(-1);
    int m_nextFile = 1;
    std::map<std::string, Entries> m_entries;              // folder -> entries as they are
    std::map<std::string, Entries> m_flushedEntries;       // folder -> entries a power loss keeps
    std::map<int, std::string> m_content;                  // file -> content as written
    std::map<int, std::string> m_flushedContent;           // file -> content a power loss keeps
    std::map<Handle, std::pair<int, std::string>> m_open;  // handle -> file, path
    std::vector<std::string> m_madeFolders;                // by createFolder, as they were made
    // One change of entries (a rename is two steps that go together): folder, name, file (0 for a
    // name that goes, kFolder for a folder made).
    struct Step {
        std::string folder;
        std::string name;
        int file;
    };
    std::vector<std::vector<Step>> m_unflushed;
    void changed(std::vector<Step> steps);
};

}  // namespace tessary::test
