/*
 * Carries out file operations on a real folder while keeping in memory what a power loss would
 * leave of it. Each operation first passes begin, which records it and may make it fail; after a
 * success the model follows. Folders map names to file numbers and contents are kept by number, so
 * names and bytes can be flushed separately: sync keeps the bytes, syncFolder the names. Number 0
 * in a step means that the name goes away. loseUnflushedData then rewrites the real folder from
 * the flushed state.
 */
#include "support/test_file_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/host_environment.h"

namespace tessary::test {

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TestFileSystem::TestFileSystem(std::string root)
    : m_system(systemFileSystem()), m_root(normal(root)) {
    // This gives the root a list of entries even when the folder is empty.
    m_entries[m_root];
    for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
        const std::string path = normal(entry.path().string());
        if (entry.is_directory()) {
            // A subfolder gets its own list, even if empty, besides its mark in the parent's list.
            m_entries[path];
            m_entries[normal(entry.path().parent_path().string())]
                     [entry.path().filename().string()] = kFolder;
        } else if (entry.is_regular_file()) {
            const int file = m_nextFile++;
            m_entries[normal(entry.path().parent_path().string())]
                     [entry.path().filename().string()] = file;
            m_content[file] = bytesOf(entry.path());
        }
    }
    // Whatever exists at the start counts as flushed, so only later changes can be lost.
    m_flushedEntries = m_entries;
    m_flushedContent = m_content;
}

TestFileSystem::TestFileSystem(std::string root, HostEnvironment& host)
    : TestFileSystem(std::move(root)) {
    m_host = &host;
    // The host's file system is noted before it is replaced, so that detach can give it back.
    m_before = &host.files();
    host.useFiles(*this);
}

TestFileSystem::~TestFileSystem() {
    detach();
}

void TestFileSystem::detach() {
    // The former file system is put back only if the host still uses this one; a later replacement
    // is left alone. Clearing m_host makes a second call do nothing, so the destructor may follow
    // an explicit detach. The host must still exist at the first one.
    if (m_host != nullptr && &m_host->files() == this) {
        m_host->useFiles(*m_before);
    }
    m_host = nullptr;
}

// Applies the steps to the current state at once and keeps them as one group. The two steps of a
// rename thus survive a power loss together, unless syncFolder has already taken one of them out.
void TestFileSystem::changed(std::vector<Step> steps) {
    for (const Step& step : steps) {
        if (step.file == 0) {
            entriesOf(step.folder).erase(step.name);
        } else {
            entriesOf(step.folder)[step.name] = step.file;
        }
    }
    m_unflushed.push_back(std::move(steps));
}

// Numbers start at 1, because begin compares after recording the call; 0 matches none.
void TestFileSystem::failCall(std::size_t number, WriteResult error) {
    m_failAt = number;
    m_failure = std::move(error);
}

// The condition sees a call after it was recorded, and is not asked about one that failCall
// already made fail.
void TestFileSystem::failWhere(std::function<bool(const Call&)> when, WriteResult error) {
    m_failWhere = std::move(when);
    m_failWhereError = std::move(error);
}

void TestFileSystem::cutPowerAfter(std::size_t number) {
    m_cutAfter = number;
}

// Works on the text alone and follows no links: "/a/./b/../c/" gives "/a/c". The length check
// keeps "/" from becoming empty.
std::string TestFileSystem::normal(const std::string& path) const {
    std::string p = fs::path(path).lexically_normal().generic_string();
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    return p;
}

bool TestFileSystem::tracked(const std::string& normalPath) const {
    // Only paths strictly below the root count. The check for the separator keeps a neighbour out:
    // with root "/t/a", "/t/ab" has the same beginning but "b" where "/" is needed.
    return normalPath.size() > m_root.size() && normalPath.compare(0, m_root.size(), m_root) == 0 &&
           normalPath[m_root.size()] == '/';
}

TestFileSystem::Entries& TestFileSystem::entriesOf(const std::string& folder) {
    // A folder made behind our back (created after the start) starts with nothing flushed.
    if (!m_entries.count(folder)) {
        m_flushedEntries[folder];
    }
    return m_entries[folder];
}

bool TestFileSystem::begin(const char* operation, const std::string& path, WriteResult& result) {
    // Calls made without power are refused before they are recorded, so they do not move the call
    // count.
    if (powerIsOff()) {
        result = WriteResult::failure(FileError::Io, "the power is off");
        return false;
    }
    // Recorded before the failure checks, so failed calls count too.
    m_calls.push_back({operation, path, false});
    if (m_calls.size() == m_failAt) {
        m_calls.back().failed = true;
        result = m_failure;
        return false;
    }
    if (m_failWhere && m_failWhere(m_calls.back())) {
        m_calls.back().failed = true;
        result = m_failWhereError;
        return false;
    }
    return true;
}

WriteResult TestFileSystem::status(const std::string& path, FileStatus& out) {
    WriteResult r;
    if (!begin("status", path, r)) {
        out = FileStatus{};
        return r;
    }
    r = m_system.status(path, out);
    // The alteration comes after the real answer and only on success, so a test can change single
    // fields of a true status.
    if (r && alterStatus) {
        alterStatus(path, out);
    }
    return r;
}

WriteResult TestFileSystem::read(const std::string& path, std::string& bytes) {
    WriteResult r;
    if (!begin("read", path, r)) {
        bytes.clear();
        return r;
    }
    return m_system.read(path, bytes);
}

WriteResult TestFileSystem::create(const std::string& path, const FileStatus& like,
                                   Handle& handle) {
    WriteResult r;
    if (!begin("create", path, r)) {
        return r;
    }
    r = m_system.create(path, like, handle);
    if (!r) {
        return r;
    }
    // A file outside the root keeps number 0: it is really written, but the model does not follow
    // it.
    int file = 0;
    const std::string p = normal(path);
    if (tracked(p)) {
        file = m_nextFile++;
        const fs::path fp(p);
        changed({{fp.parent_path().generic_string(), fp.filename().string(), file}});
        // The new file has empty contents and no flushed ones yet. If its name is flushed without
        // a sync, it comes back empty after a power loss.
        m_content[file];
    }
    m_open[handle] = {file, path};
    return r;
}

WriteResult TestFileSystem::write(Handle handle, const std::string& bytes) {
    WriteResult r;
    if (!begin("write", m_open[handle].second, r)) {
        return r;
    }
    r = m_system.write(handle, bytes);
    if (r && m_open[handle].first != 0) {
        // The model appends, as successive writes to one handle do: "ab" and then "c" give "abc".
        // A sync between them would keep just "ab".
        m_content[m_open[handle].first] += bytes;
    }
    return r;
}

WriteResult TestFileSystem::sync(Handle handle) {
    WriteResult r;
    if (!begin("sync", m_open[handle].second, r)) {
        return r;
    }
    // The disk is not flushed for real: what a power loss keeps is the model's, and a test of
    // hundreds of saves must not wait for the disk each time.
    if (m_open[handle].first != 0) {
        m_flushedContent[m_open[handle].first] = m_content[m_open[handle].first];
    }
    return r;
}

WriteResult TestFileSystem::close(Handle handle) {
    WriteResult r;
    // The path is copied because the handle's record is erased below.
    const std::string path = m_open[handle].second;
    if (!begin("close", path, r)) {
        // The handle is gone all the same, as a failed close leaves it.
        m_system.close(handle);
        m_open.erase(handle);
        return r;
    }
    r = m_system.close(handle);
    m_open.erase(handle);
    return r;
}

WriteResult TestFileSystem::rename(const std::string& from, const std::string& to) {
    WriteResult r;
    // Both paths form one string, which a failWhere condition has to expect for renames.
    if (!begin("rename", from + " -> " + to, r)) {
        return r;
    }
    r = m_system.rename(from, to);
    const fs::path f(normal(from));
    const fs::path t(normal(to));
    if (r && tracked(f.generic_string()) && tracked(t.generic_string())) {
        Entries& source = entriesOf(f.parent_path().generic_string());
        const auto it = source.find(f.filename().string());
        // The number moves with the name. If temporary file 7 is renamed over file 3, the target
        // now means 7, but the flushed entries still say 3. A power loss before syncFolder
        // therefore brings back the old contents. The number is looked up before changed erases
        // the source name.
        const int file = it == source.end() ? 0 : it->second;
        changed({{f.parent_path().generic_string(), f.filename().string(), 0},
                 {t.parent_path().generic_string(), t.filename().string(), file}});
    }
    return r;
}

WriteResult TestFileSystem::remove(const std::string& path) {
    WriteResult r;
    if (!begin("remove", path, r)) {
        return r;
    }
    r = m_system.remove(path);
    const fs::path p(normal(path));
    if (r && tracked(p.generic_string())) {
        // Only the name goes; the contents stay under their number, so a removal that is lost can
        // bring the file back.
        changed({{p.parent_path().generic_string(), p.filename().string(), 0}});
    }
    return r;
}

WriteResult TestFileSystem::syncFolder(const std::string& folder) {
    WriteResult r;
    if (!begin("syncFolder", folder, r)) {
        return r;
    }
    const std::string f = normal(folder);
    if (!fs::is_directory(f)) {
        return m_system.syncFolder(folder);  // its failure as the system gives it
    }
    if (f == m_root || tracked(f)) {
        // Only this folder's own names are flushed, neither its subfolders' lists nor the contents
        // of its files.
        m_flushedEntries[f] = entriesOf(f);
        // What reached the disk with the folder is no longer a change that may be lost.
        for (auto& change : m_unflushed) {
            change.erase(std::remove_if(change.begin(), change.end(),
                                        [&](const Step& step) { return step.folder == f; }),
                         change.end());
        }
        // A rename between two folders may keep one step after the other is flushed. Groups left
        // empty are dropped, so the count given to loseUnflushedData covers only changes that can
        // still be lost.
        m_unflushed.erase(std::remove_if(m_unflushed.begin(), m_unflushed.end(),
                                         [](const std::vector<Step>& c) { return c.empty(); }),
                          m_unflushed.end());
    }
    return r;
}

WriteResult TestFileSystem::createFolder(const std::string& path) {
    WriteResult r;
    if (!begin("createFolder", path, r)) {
        return r;
    }
    r = m_system.createFolder(path);
    const fs::path p(normal(path));
    if (r && tracked(p.generic_string())) {
        changed({{p.parent_path().generic_string(), p.filename().string(), kFolder}});
        // This registers the new folder with an empty flushed list, so files put in it later are
        // lost unless it is flushed too.
        entriesOf(p.generic_string());
        m_madeFolders.push_back(p.generic_string());
    }
    return r;
}

WriteResult TestFileSystem::list(const std::string& folder, std::vector<std::string>& names) {
    WriteResult r;
    if (!begin("list", folder, r)) {
        names.clear();
        return r;
    }
    return m_system.list(folder, names);
}

WriteResult TestFileSystem::lock(const std::string& path, const std::string& holder,
                                 Handle& handle) {
    WriteResult r;
    if (!begin("lock", path, r)) {
        return r;
    }
    // Asked before locking, since the lock may create the file and would then hide that it is new.
    const bool existed = fs::exists(path);
    r = m_system.lock(path, holder, handle);
    const fs::path p(normal(path));
    if (r && !existed && tracked(p.generic_string())) {
        // A lock file made now: an entry the folder has not flushed, its text not flushed either.
        const int file = m_nextFile++;
        changed({{p.parent_path().generic_string(), p.filename().string(), file}});
        m_content[file] = holder;
    }
    return r;
}

WriteResult TestFileSystem::unlock(Handle handle) {
    WriteResult r;
    if (!begin("unlock", "", r)) {
        // A process that lost its power holds nothing: the lock goes all the same.
        m_system.unlock(handle);
        return r;
    }
    return m_system.unlock(handle);
}

// Rewrites the real folder as after a power loss in which the first `kept` unflushed groups still
// reached the disk. With 0 only the flushed state is left; a number above the count applies them
// all. The model's own maps are not changed.
void TestFileSystem::loseUnflushedData(std::size_t kept) {
    std::map<std::string, Entries> left = m_flushedEntries;
    for (std::size_t i = 0; i < kept && i < m_unflushed.size(); ++i) {
        for (const Step& step : m_unflushed[i]) {
            if (step.file == 0) {
                left[step.folder].erase(step.name);
            } else {
                left[step.folder][step.name] = step.file;
            }
        }
    }
    for (const std::string& folder : m_madeFolders) {
        const fs::path p(folder);
        const auto parent = left.find(p.parent_path().generic_string());
        // A folder made during the test goes with all its contents when its entry in the parent
        // did not survive.
        if (parent == left.end() || !parent->second.count(p.filename().string())) {
            fs::remove_all(p);
        }
    }
    for (const auto& [folder, entries] : left) {
        // A folder removed just above may still have a list here, and its files must not be
        // written.
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                fs::remove(entry.path());
            }
        }
        for (const auto& [name, file] : entries) {
            if (file == kFolder) {
                continue;
            }
            // Written directly and not through begin, so this works with the power off and is not
            // counted as a call.
            std::ofstream out(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
            const auto content = m_flushedContent.find(file);
            // A name without flushed contents leaves an empty file.
            if (content != m_flushedContent.end()) {
                out << content->second;
            }
        }
    }
}

}  // namespace tessary::test
