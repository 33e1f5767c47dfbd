#include "keymap/writers_output.h"

#include "keymap/loaders.h"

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
        m_problem = Problem{path, r.error};
    }
}

std::optional<ScriptEdits::Problem> ScriptEdits::commit() {
    if (m_problem) {
        return m_problem;
    }
    for (auto& s : m_sessions) {
        const WriteResult r = s->commit();
        if (!r.ok) {
            return Problem{s->path(), r.error};
        }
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
