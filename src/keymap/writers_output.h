#pragma once
// Where the writers of a save put what they produce: the keys of every script, held in memory and
// replaced once per script, and the entries of the key map documents.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace tessary {

// All keys one save writes into the "MACROS" sections of the scripts. Each script is read once, at
// its first key, and all are replaced together at commit(), each once and crash-safely; the bytes
// are those that writing the keys one by one would leave, stamped when asked. The edits are kept
// in order, so they can be replayed.
class ScriptEdits {
public:
    struct Edit {
        std::string path;
        std::string key;
        std::string value;
    };
    // Makes a script's new bytes those to write (its checksum line filled in), in place.
    using Stamp = std::function<WriteResult(const std::string& path, std::string& bytes)>;

    // Every script read and written through `files`.
    explicit ScriptEdits(FileSystem& files = systemFileSystem()) : m_files(&files) {}

    // A script path that is empty (no such script on this server) takes no keys.
    void write(const std::string& path, const std::string& key, const std::string& value);
    // A script written (and stamped) by the commit even when no key of it changes.
    void include(const std::string& path);
    // A script this save must not write: it is the problem, named with `reason`, unless it cannot
    // be read now either, which is named instead.
    void withhold(const std::string& path, const std::string& reason);

    // The first write that could not be applied (a script that cannot be read, one in UTF-16, a
    // value the file format cannot hold); nothing has been written to disk then.
    const std::optional<FileFailure>& problem() const { return m_problem; }
    // Replaces the scripts together (see file_set.h), with that journal (beside the first script
    // when its path is empty). When one cannot be written, those already replaced get their old
    // bytes back and that one is named. Nothing is replaced when problem() is set.
    std::optional<FileFailure> commit(const JournalScope& journal = {}, const Stamp& stamp = {});
    // After a commit that failed: the scripts left with their new content that could not be put
    // back, by path.
    const std::vector<std::string>& notRestored() const { return m_notRestored; }
    // After a commit that replaced every script: the folder that could not be flushed after the
    // renames (the new contents may not survive a power loss), and why.
    const std::optional<FileFailure>& unconfirmed() const { return m_unconfirmed; }
    // What the script held when it was read for this save; null when it was not read.
    const std::string* original(const std::string& path) const;
    // Those bytes handed over, for a caller done with the writes; false when it was not read.
    bool takeOriginal(const std::string& path, std::string& bytes);

    const std::vector<Edit>& edits() const { return m_edits; }
    // The scripts that take keys, in the order of their first key.
    std::vector<std::string> paths() const;
    // What the last commit wrote into the script; null when it wrote nothing there.
    const std::string* written(const std::string& path) const;

private:
    ProfileEditSession& session(const std::string& path);
    bool loaded(ProfileEditSession& s);

    FileSystem* m_files;
    std::vector<std::unique_ptr<ProfileEditSession>> m_sessions;
    // The sessions whose bytes were looked at, and whether they may be written.
    std::vector<std::pair<const ProfileEditSession*, bool>> m_checked;
    std::vector<std::string> m_included;
    std::vector<Edit> m_edits;
    std::optional<FileFailure> m_problem;
    std::optional<FileFailure> m_unconfirmed;
    std::vector<std::string> m_notRestored;
    std::vector<std::pair<std::string, std::string>> m_written;
};

// The key map documents as the writers feed them, one menu section after the other.
class KeyDocumentSink {
public:
    virtual ~KeyDocumentSink() = default;
    // Adds one action; `keys` as the save writes it into the script (maybe quoted).
    virtual void ConstructKeyDocument(const std::string& token, const std::string& keys,
                                      const std::string& menuName, bool firstInSection) = 0;
    virtual void FinishXMLMappingSection() = 0;
    virtual void AddEmptySection(const std::string& menuName) = 0;
    virtual void FinishXMLDocument() = 0;
};

// What the writers of one save write into. `documents` is null when no documents are wanted.
struct SaveOutput {
    ScriptEdits& scripts;
    KeyDocumentSink* documents = nullptr;
};

}  // namespace tessary
