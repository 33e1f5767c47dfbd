#include "keymap/writers_output.h"

#include "keymap/loaders.h"
#include "platform/files.h"

namespace tessary {

ProfileEditSession& ScriptEdits::session(const std::string& path) {
    for (auto& s : m_sessions) {
        if (s->path() == path) {
            return *s;
        }
    }
    m_sessions.push_back(std::make_unique<ProfileEditSession>(path));
    return *m_sessions.back();
}

void ScriptEdits::write(const std::string& path, const std::string& key, const std::string& value) {
    if (path.empty()) {
        return;
    }
    m_edits.push_back({path, key, value});
    const WriteResult r = session(path).set(kMacrosSection, key, value);
    if (!r.ok && !m_problem) {
        m_problem = Problem{path, r.error, r.code};
    }
}

std::optional<ScriptEdits::Problem> ScriptEdits::commit() {
    if (m_problem) {
        return m_problem;
    }
    // What each script holds now, so that the ones already replaced can be put back when a later
    // one cannot be written: the server must not find some scripts of a save changed and others
    // not, or changed scripts whose checksum lines no longer match.
    struct Before {
        bool existed = false;
        std::string bytes;
    };
    std::vector<Before> before(m_sessions.size());
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        const std::string& path = m_sessions[i]->path();
        before[i].existed = fileExists(path);
        if (before[i].existed) {
            if (WriteResult r = readBytes(path, before[i].bytes); !r) {
                return Problem{path, r.error, r.code};
            }
        }
    }
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        const WriteResult r = m_sessions[i]->commit();
        if (r.ok) {
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& path = m_sessions[j]->path();
            if (before[j].existed) {
                replaceFile(path, before[j].bytes);
            } else {
                deleteFile(path);
            }
        }
        return Problem{m_sessions[i]->path(), r.error, r.code};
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

}  // namespace tessary
