#include "keymap/writers_output.h"

#include <algorithm>
#include <utility>

#include "i18n/localize.h"
#include "keymap/loaders.h"
#include "platform/file_set.h"
#include "platform/files.h"

namespace tessary {

ProfileEditSession& ScriptEdits::session(const std::string& path) {
    for (auto& s : m_sessions) {
        if (s->path() == path) {
            return *s;
        }
    }
    m_sessions.push_back(std::make_unique<ProfileEditSession>(*m_files, path));
    return *m_sessions.back();
}

bool ScriptEdits::loaded(ProfileEditSession& s) {
    if (const WriteResult r = s.load(); !r) {
        if (!m_problem) {
            m_problem = r.named(s.path());
        }
        return false;
    }
    // The bytes are looked at once, not at every key: each look is a pass over the whole script.
    for (const auto& [checked, accepted] : m_checked) {
        if (checked == &s) {
            return accepted;
        }
    }
    // The server's scripts are text of its code page; a UTF-16 one would be written as garbage, a
    // damaged one (a NUL byte) kept as it is.
    std::string refusal = scriptBytesRefusal(s.original());
    m_checked.emplace_back(&s, refusal.empty());
    if (!refusal.empty()) {
        if (!m_problem) {
            m_problem = FileFailure{s.path(), std::move(refusal), FileError::Refused};
        }
        return false;
    }
    return true;
}

void ScriptEdits::write(const std::string& path, const std::string& key, const std::string& value) {
    if (path.empty()) {
        return;
    }
    m_edits.push_back({path, key, value});
    ProfileEditSession& s = session(path);
    if (!loaded(s)) {
        return;
    }
    const WriteResult r = s.set(kMacrosSection, key, value);
    if (!r.ok && !m_problem) {
        m_problem = r.named(path);
    }
}

// Marks a script to be replaced, and so stamped, even if no edit changes it. A file that does not
// exist is passed over without a problem.
void ScriptEdits::include(const std::string& path) {
    if (path.empty() || !fileExists(path)) {
        return;
    }
    if (std::find(m_included.begin(), m_included.end(), path) == m_included.end()) {
        m_included.push_back(path);
    }
    loaded(session(path));
}

void ScriptEdits::withhold(const std::string& path, const std::string& reason) {
    if (path.empty() || m_problem) {
        return;
    }
    if (loaded(session(path))) {
        m_problem = FileFailure{path, reason, FileError::Refused};
    }
}

std::optional<FileFailure> ScriptEdits::commit(const JournalScope& journal, const Stamp& stamp) {
    m_written.clear();
    m_unconfirmed.reset();
    m_notRestored.clear();
    if (m_problem) {
        return m_problem;
    }
    std::vector<FileReplacement> files;
    std::vector<ProfileEditSession*> sources;
    for (const auto& s : m_sessions) {
        const bool included =
            std::find(m_included.begin(), m_included.end(), s->path()) != m_included.end();
        if (!s->changed() && !included) {
            continue;
        }
        FileReplacement file;
        file.path = s->path();
        file.existed = s->existed();
        // The sessions keep what the files held as long as a rollback may need it.
        file.before = &s->original();
        // A file that would be refused is named before anything, even a file for the stamp,
        // is written.
        if (const WriteResult r = checkReplaceable(*m_files, file.path); !r) {
            return r.named(file.path);
        }
        files.push_back(std::move(file));
        sources.push_back(s.get());
    }
    // What is written is the sessions' own new bytes, stamped in place: a script of tens of
    // megabytes is held once beside what the file held before.
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].bytes = sources[i]->takeBytes();
        if (stamp) {
            if (const WriteResult r = stamp(files[i].path, files[i].bytes); !r) {
                return r.named(files[i].path);
            }
        }
    }
    if (files.empty()) {
        return std::nullopt;
    }
    JournalScope scope = journal;
    if (scope.path.empty()) {
        scope.path = joinPath(folderPart(files.front().path), "Tessary.journal");
    }
    const FileSetResult result = replaceFilesTogether(*m_files, files, scope);
    if (!result.ok) {
        m_notRestored = result.notRestored;
        return result.failure;
    }
    if (!result.durable) {
        m_unconfirmed = result.failure;
    }
    for (FileReplacement& file : files) {
        m_written.emplace_back(file.path, std::move(file.bytes));
    }
    return std::nullopt;
}

std::vector<std::string> ScriptEdits::paths() const {
    std::vector<std::string> out;
    for (const auto& s : m_sessions) {
        out.push_back(s->path());
    }
    return out;
}

const std::string* ScriptEdits::original(const std::string& path) const {
    for (const auto& s : m_sessions) {
        if (s->path() == path && s->existed()) {
            return &s->original();
        }
    }
    return nullptr;
}

bool ScriptEdits::takeOriginal(const std::string& path, std::string& bytes) {
    for (const auto& s : m_sessions) {
        if (s->path() == path && s->existed()) {
            bytes = s->takeOriginal();
            return true;
        }
    }
    return false;
}

// Null when the last commit did not replace that path. The pointer refers into m_written, so it
// must not be kept across another commit.
const std::string* ScriptEdits::written(const std::string& path) const {
    for (const auto& [p, bytes] : m_written) {
        if (p == path) {
            return &bytes;
        }
    }
    return nullptr;
}

}  // namespace tessary
