// Linux: the registry is an export file of the server's keys.

#include <cstdlib>

#include "platform/files.h"
#include "platform/registry.h"

namespace tessary {

std::shared_ptr<const RegistryBackend> openSystemRegistry(const std::string& programFolder) {
    const char* named = std::getenv("TESSARY_REGISTRY");
    if (named != nullptr && *named != '\0') {
        return RegFileRegistry::fromFile(named);
    }
    const std::string path = joinPath(programFolder, "registry.reg");
    const std::string found = resolvePath(path);  // "Registry.REG" is found as Windows would
    return RegFileRegistry::fromFile(found.empty() ? path : found);
}

}  // namespace tessary
