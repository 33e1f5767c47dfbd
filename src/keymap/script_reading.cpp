#include "keymap/loaders.h"

#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

namespace {

ScriptReadScope* g_openScope = nullptr;  // the outermost open scope; one UI thread

std::shared_ptr<const ProfileText> readFromDisk(const std::string& path) {
    // The host finds its files without regard to letter case; so do we.
    const std::string resolved = resolvePath(path);
    std::string bytes;
    const WriteResult result = readBytes(resolved.empty() ? path : resolved, bytes);
    if (!result.ok) {
        throw Failure(failures::PathFileAccessError,
                      result.error.empty() ? "Path/File access error" : result.error);
    }
    return std::make_shared<const ProfileText>(std::move(bytes));
}

}  // namespace

ScriptReadScope::ScriptReadScope() : m_outer(g_openScope) {
    if (!g_openScope) {
        g_openScope = this;
    }
}

ScriptReadScope::~ScriptReadScope() {
    if (g_openScope == this) {
        g_openScope = m_outer;
    }
}

std::shared_ptr<const ProfileText> readScript(const std::string& path) {
    if (!g_openScope) {
        return readFromDisk(path);
    }
    auto& cached = g_openScope->m_scripts[path];
    if (!cached) {
        cached = readFromDisk(path);
    }
    return cached;
}

}  // namespace tessary
