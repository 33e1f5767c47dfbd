#pragma once
// How the profile reader finds names, shared by the reader and the index the loaders read a
// section through: blanks, quotes, names compared and hashed without regard to ASCII letter case,
// and where a section's header is.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/text_case.h"

namespace tessary::profile_names {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b])) {
        ++b;
    }
    while (e > b && isBlank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

// Eight bytes upper-cased at once: a byte from 'a' to 'z' loses its 0x20 bit.
inline std::uint64_t upperEight(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low = x & (0x7F * ones);
    const std::uint64_t fromA = low + (0x80 - 'a') * ones;
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * ones;
    const std::uint64_t lower = fromA & ~pastZ & ~x & (0x80 * ones);
    return x ^ (lower >> 2);
}

// Names as the reader compares them, eight bytes at a time: most agree as they are.
inline bool sameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const auto sameEight = [&](std::size_t at) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        return x == y || upperEight(x) == upperEight(y);
    };
    if (n >= 8) {
        // The last eight bytes overlap the ones before rather than going one by one.
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (!sameEight(i)) {
                return false;
            }
        }
        return sameEight(n - 8);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i] && asciiUpper(a[i]) != asciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// Where the header line of the first section of a name begins, looking from `from` (the start
// of a line); npos when there is none. A header is a line whose first non-blank is "[", so only
// the "[" bytes of the text need a look, which is much faster than parsing every line on the way;
// the name is compared where it stands, without parsing the line.
inline std::size_t findSection(std::string_view text, std::size_t from, std::string_view section) {
    // A header's name ends at its first "]" and lies on one line, so no header has such a name.
    if (section.find_first_of(std::string_view("]\r\n", 3)) != std::string_view::npos) {
        return std::string_view::npos;
    }
    const char* const base = text.data();
    const std::size_t size = text.size();
    while (from < size) {
        const void* hit = std::memchr(base + from, '[', size - from);
        if (!hit) {
            return std::string_view::npos;
        }
        const auto bracket = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        from = bracket + 1;
        std::size_t begin = bracket;
        while (begin > 0 && isBlank(base[begin - 1])) {
            --begin;
        }
        if (begin > 0 && base[begin - 1] != '\r' && base[begin - 1] != '\n') {
            continue;
        }
        // "[", blanks, the name, blanks, "]": the name holds no "]", so that one is the first.
        std::size_t at = bracket + 1;
        while (at < size && isBlank(base[at])) {
            ++at;
        }
        if (size - at < section.size() ||
            (!section.empty() && asciiUpper(base[at]) != asciiUpper(section.front())) ||
            !sameName(text.substr(at, section.size()), section)) {
            continue;
        }
        at += section.size();
        while (at < size && isBlank(base[at])) {
            ++at;
        }
        if (at < size && base[at] == ']') {
            return begin;
        }
    }
    return std::string_view::npos;
}

inline std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A name's hash without regard to ASCII letter case, from its length and its first and last eight
// bytes in upper case: no upper-case copy of the name, and a cost that does not grow with it.
// Names that share those bytes are told apart by the comparison that follows every match.
inline std::uint64_t caselessHash(std::string_view name) {
    const std::size_t n = name.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (n >= 8) {
        // Loads of a fixed width, which the compiler makes single moves.
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + n - 8, 8);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            head |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
        }
        tail = head;
    }
    std::uint64_t h =
        (upperEight(head) ^ (upperEight(tail) * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 29);
}

}  // namespace tessary::profile_names
