#include "keymap/loaders.h"

#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

ProfileText readScript(const std::string& path) {
    // The host finds its files without regard to letter case; so do we.
    const std::string resolved = resolvePath(path);
    std::string bytes;
    const WriteResult result = readBytes(resolved.empty() ? path : resolved, bytes);
    if (!result.ok) {
        throw Failure(failures::PathFileAccessError,
                      result.error.empty() ? "Path/File access error" : result.error);
    }
    return ProfileText(std::move(bytes));
}

}  // namespace tessary
