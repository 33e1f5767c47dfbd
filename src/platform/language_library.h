#pragma once
// A language library: a resource-only DLL whose string table holds the program's texts in one
// language. It is read as data, never loaded as code, so it works the same on every platform.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pe_resources.h"

namespace tessary {

class LanguageLibrary {
public:
    // Null when the file is missing, unreadable or no PE image. The path is found as Windows finds
    // it: letter case is ignored when the exact name does not exist.
    static std::shared_ptr<LanguageLibrary> load(const std::string& path);
    // The same from the file's bytes.
    static std::shared_ptr<LanguageLibrary> fromBytes(std::string bytes);

    // Like LoadStringW into a buffer of `bufferChars` UTF-16 units: at most bufferChars - 1 units
    // of string `id` (only its low 16 bits count); the size of the result is the count returned.
    // Empty when the library lacks the id, holds it empty, or the buffer has no room.
    std::u16string loadString(std::uint32_t id, std::size_t bufferChars) const;

private:
    explicit LanguageLibrary(PeResources resources) : m_resources(std::move(resources)) {}

    PeResources m_resources;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. Unlike utf16LeToUtf8 a leading U+FEFF is
// kept: in a string resource it is text, not a byte-order mark.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace tessary
