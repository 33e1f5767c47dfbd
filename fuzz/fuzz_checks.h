#pragma once
// What the fuzz targets share: a check that stops the run, the split of an input into a file and
// the choices made on it, trimming by the profile rules, and the shape of well-formed UTF-8.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tessary::fuzz {

inline void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// An input is a file's bytes, then a NUL and the bytes that choose what is done with it: a sample
// file without NUL is a seed as it is, and the file is cut off without a byte-by-byte scan.
struct FileAndChoices {
    std::string_view file;
    std::string_view choices;
};

inline FileAndChoices splitInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = size == 0 ? nullptr : memrchr(bytes, '\0', size);
    if (!nul) {
        return {std::string_view(bytes, size), {}};
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
    return {std::string_view(bytes, at), std::string_view(bytes + at + 1, size - at - 1)};
}

// Blanks and tabs off both ends, as the profile rules say, written here apart from the reader so
// that the profile targets check it against a reading of their own.
inline std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Shortest form, no surrogates, nothing above U+10FFFF.
inline bool isWellFormedUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t c = 0;
        char32_t least = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, c = b & 0x1Fu, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, c = b & 0x0Fu, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, c = b & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (i + len > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (cb & 0x3Fu);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace tessary::fuzz
