#include "keymap/loaders.h"

#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

namespace {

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

std::shared_ptr<const ProfileText> ScriptReads::read(const std::string& path) {
    auto& cached = m_scripts[path];
    if (!cached) {
        cached = readFromDisk(path);
    }
    return cached;
}

std::shared_ptr<const ProfileText> readScript(const std::string& path, ScriptReads* reads) {
    return reads ? reads->read(path) : readFromDisk(path);
}

}  // namespace tessary
