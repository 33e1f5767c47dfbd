#pragma once
// Where the writers of a save put what they produce: the keys of every script, held in memory and
// replaced once per script, and the entries of the key map documents.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"

namespace tessary {

// All keys one save writes into the "MACROS" sections of the scripts. Each script is read at its
// first key and replaced once, crash-safely, at commit(); the bytes are those that writing the
// keys one by one would leave. The edits are kept in order, so they can be replayed.
class ScriptEdits {
public:
    struct Edit {
        std::string path;
        std::string key;
        std::string value;
    };
    struct Problem {
        std::string path;
        std::string reason;
        FileError code = FileError::None;
    };

    // A script path that is empty (no such script on this server) takes no keys.
    void write(const std::string& path, const std::string& key, const std::string& value);

    // The first write that could not be applied (a script that cannot be read, a value the file
    // format cannot hold); nothing has been written to disk then.
    const std::optional<Problem>& problem() const { return m_problem; }
    // Replaces the scripts in the order of their first key. When one cannot be written, those
    // already replaced get their old bytes back and that one is named. Nothing is replaced when
    // problem() is set.
    std::optional<Problem> commit();

    const std::vector<Edit>& edits() const { return m_edits; }
    // The scripts that take keys, in the order of their first key.
    std::vector<std::string> paths() const;

private:
    ProfileEditSession& session(const std::string& path);

    std::vector<std::unique_ptr<ProfileEditSession>> m_sessions;
    std::vector<Edit> m_edits;
    std::optional<Problem> m_problem;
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
