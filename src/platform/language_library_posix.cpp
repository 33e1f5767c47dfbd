#include "platform/language_library.h"

namespace tessary {

// Without the Windows loader our own reader is the only one.
std::shared_ptr<LanguageLibrary> LanguageLibrary::load(const std::string& path) {
    return parseFile(path);
}

}  // namespace tessary
