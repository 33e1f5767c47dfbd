#include "keymap/loaders.h"

#include "i18n/localize.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

namespace {

constexpr long kUtf16Script = 2600;

std::shared_ptr<const ProfileText> readFromDisk(const std::string& path) {
    // readBytes finds the file without regard to letter case, as the host does.
    std::string bytes;
    const WriteResult result = readBytes(path, bytes);
    if (!result.ok) {
        throw Failure(
            failures::PathFileAccessError,
            path + ": " + (result.error.empty() ? "Path/File access error" : result.error));
    }
    if (looksLikeUtf16(bytes)) {
        throw Failure(failures::PathFileAccessError, path + ": " + scriptEncodingReason());
    }
    return std::make_shared<const ProfileText>(std::move(bytes));
}

}  // namespace

const std::string& macrosSection() {
    static const std::string section(kMacrosSection);
    return section;
}

std::string scriptEncodingReason() {
    return mymyLoadString(kUtf16Script);
}

std::shared_ptr<const ProfileText> ScriptReads::read(const std::string& path) {
    auto& cached = m_scripts[path];
    if (!cached) {
        cached = readFromDisk(path);
    }
    return cached;
}

bool scriptExists(const std::string& path, const ScriptReads* reads) {
    return (reads && reads->holds(path)) || fileExists(path);
}

void ScriptReads::provide(const std::string& path, std::shared_ptr<const ProfileText> text) {
    m_scripts[path] = std::move(text);
}

std::shared_ptr<const ProfileText> readScript(const std::string& path, ScriptReads* reads) {
    return reads ? reads->read(path) : readFromDisk(path);
}

}  // namespace tessary
