#include "platform/checksum.h"

namespace tessary {

// No server component exists outside Windows: our own one stands in for it.
std::unique_ptr<ScriptChecksum> makeSystemScriptChecksum() {
    return std::make_unique<FileScriptChecksum>();
}

}  // namespace tessary
