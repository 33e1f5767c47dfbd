#pragma once
// A language library: a resource-only DLL whose string table holds the program's texts in one
// language. It is only ever read as data, never loaded as code.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pe_resources.h"

namespace tessary {

class LanguageLibrary {
public:
    // Where the texts come from: our own reader of the file's resources, or on Windows the
    // system's loader.
    class Strings {
    public:
        virtual ~Strings() = default;
        // As LanguageLibrary::loadString, for a buffer of at least one unit.
        virtual std::u16string loadString(std::uint16_t id, std::size_t bufferChars) const = 0;
    };

    // Null when the file is missing, unreadable or no PE image. The path is found as Windows finds
    // it: letter case is ignored when the exact name does not exist. On Windows the system loads
    // the file as data (no code of it runs); elsewhere our own reader reads it.
    static std::shared_ptr<LanguageLibrary> load(const std::string& path);
    // Our own reader over the file, on every platform.
    static std::shared_ptr<LanguageLibrary> parseFile(const std::string& path);
    // Our own reader over the file's bytes.
    static std::shared_ptr<LanguageLibrary> fromBytes(std::string bytes);

    explicit LanguageLibrary(std::unique_ptr<const Strings> strings)
        : m_strings(std::move(strings)) {}

    // Like LoadStringW into a buffer of `bufferChars` UTF-16 units: at most bufferChars - 1 units
    // of string `id` (only its low 16 bits count); the size of the result is the count returned.
    // Empty when the library lacks the id, holds it empty, or the buffer has no room.
    std::u16string loadString(std::uint32_t id, std::size_t bufferChars) const;

private:
    std::unique_ptr<const Strings> m_strings;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. Unlike utf16LeToUtf8 a leading U+FEFF is
// kept: in a string resource it is text, not a byte-order mark.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace tessary
