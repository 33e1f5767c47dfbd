#include "platform/profile_section.h"

#include <bit>
#include <cstring>

#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::size_t kValueChars = 126;  // strReadIniValue's buffer of 127, less its NUL

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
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

// The first CR or LF from `from`, or the text's end: eight bytes at a time, since a section's
// lines are what a load spends its time walking over.
std::size_t lineEnd(std::string_view text, std::size_t from) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = from;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, 8);
        const std::uint64_t cr = word ^ (0x0D * kOnes);
        const std::uint64_t lf = word ^ (0x0A * kOnes);
        // A zero byte of either sets its top bit; a borrow can only mark bytes above a true one,
        // so the lowest mark is exact.
        const std::uint64_t marks =
            ((cr - kOnes) & ~cr & (0x80 * kOnes)) | ((lf - kOnes) & ~lf & (0x80 * kOnes));
        if (marks != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
        }
    }
    while (at < size && data[at] != '\r' && data[at] != '\n') {
        ++at;
    }
    return at;
}

// Where the line after the one ending at `end` begins.
std::size_t nextLine(std::string_view text, std::size_t end) {
    if (end >= text.size()) {
        return text.size();
    }
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

// Scripts spell their keys as the program does nearly always: eight bytes are compared as they
// are, and without case only when they differ.
bool sameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const auto sameEight = [&](std::size_t at) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        return x == y || equalsIgnoreCase(a.substr(at, 8), b.substr(at, 8));
    };
    if (n < 8) {
        return equalsIgnoreCase(a, b);
    }
    for (std::size_t at = 0; at + 8 < n; at += 8) {
        if (!sameEight(at)) {
            return false;
        }
    }
    return sameEight(n - 8);  // the last eight, over bytes already compared when they overlap
}

// Where the header line of the first section named `section` ends. Only a line whose first
// non-blank is "[" can be one, so only the "[" bytes need a look, and the name is compared where
// it stands: "[", blanks, the name, blanks, "]".
std::size_t findSection(std::string_view text, std::string_view section) {
    // A header's name ends at its first "]" and lies on one line, so no header has such a name.
    if (section.find_first_of(std::string_view("]\r\n", 3)) != std::string_view::npos) {
        return std::string_view::npos;
    }
    const char* const base = text.data();
    const std::size_t size = text.size();
    for (std::size_t from = 0; from < size;) {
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
        std::size_t at = bracket + 1;
        while (at < size && isBlank(base[at])) {
            ++at;
        }
        if (size - at < section.size() || !sameName(text.substr(at, section.size()), section)) {
            continue;
        }
        at += section.size();
        while (at < size && isBlank(base[at])) {
            ++at;
        }
        if (at < size && base[at] == ']') {
            return lineEnd(text, at);
        }
    }
    return std::string_view::npos;
}

// Eight bytes of `s` from `at` as one word, or the bytes up to its end when fewer remain.
std::uint64_t word(std::string_view s, std::size_t at) {
    std::uint64_t w = 0;
    if (at + 8 <= s.size()) {
        std::memcpy(&w, s.data() + at, 8);
        return w;
    }
    for (std::size_t i = s.size(); i > at; --i) {
        w = (w << 8) | static_cast<unsigned char>(s[i - 1]);
    }
    return w;
}

// A hash that names equal without regard to ASCII letter case share: of the length and the first
// and the last eight bytes, each byte without its 0x20 bit, which is all that tells a letter's
// cases apart. Its cost does not grow with the name; names it does not tell apart are told apart
// by the comparison that follows.
std::uint64_t caselessHash(std::string_view name) {
    constexpr std::uint64_t fold = 0xDF * kOnes;
    const std::size_t n = name.size();
    const std::uint64_t head = word(name, 0) & fold;
    const std::uint64_t tail = (n > 8 ? word(name, n - 8) : 0) & fold;
    std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xFF51AFD7ED558CCDull) ^ n;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

SectionKeys::SectionKeys(const ProfileText& text, std::string_view section) : m_text(text.bytes()) {
    const std::string_view all = m_text;
    const std::size_t headerEnd = findSection(all, trimmed(section));
    if (headerEnd == std::string_view::npos) {
        return;
    }
    m_keys.reserve(256);
    for (std::size_t pos = nextLine(all, headerEnd); pos < all.size();) {
        std::size_t start = pos;
        while (start < all.size() && isBlank(all[start])) {
            ++start;
        }
        const std::size_t end = lineEnd(all, start);
        pos = nextLine(all, end);
        if (start == end || all[start] == ';') {
            continue;  // blank or a comment
        }
        const std::string_view line = all.substr(start, end - start);
        if (line.front() == '[' && line.find(']') != std::string_view::npos) {
            break;  // the next section
        }
        // A "[" line without "]" is no header, and may still be a key line.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        // The line starts with no blank, so only the name's end and the value's two ends are left.
        std::size_t nameEnd = start + eq;
        while (nameEnd > start && isBlank(all[nameEnd - 1])) {
            --nameEnd;
        }
        std::size_t valueAt = start + eq + 1;
        while (valueAt < end && isBlank(all[valueAt])) {
            ++valueAt;
        }
        std::size_t valueEnd = end;
        while (valueEnd > valueAt && isBlank(all[valueEnd - 1])) {
            --valueEnd;
        }
        add(all.substr(start, nameEnd - start), all.substr(valueAt, valueEnd - valueAt));
    }
}

void SectionKeys::add(std::string_view name, std::string_view value) {
    const std::uint64_t hash = caselessHash(name);
    if ((m_keys.size() + 1) * 2 > m_slots.size()) {
        m_slots.assign(m_slots.empty() ? 512 : m_slots.size() * 2, 0);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            std::size_t i = m_keys[k].hash & mask;
            while (m_slots[i] != 0) {
                i = (i + 1) & mask;
            }
            m_slots[i] = static_cast<std::uint32_t>(k + 1);
        }
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = m_slots[i];
        if (slot == 0) {
            value = withoutQuotes(value).substr(0, kValueChars);
            m_keys.push_back(
                Key{hash, static_cast<std::size_t>(name.data() - m_text.data()), name.size(),
                    static_cast<std::size_t>(value.data() - m_text.data()), value.size()});
            m_slots[i] = static_cast<std::uint32_t>(m_keys.size());
            return;
        }
        const Key& key = m_keys[slot - 1];
        if (key.hash == hash && sameName(m_text.substr(key.nameAt, key.nameSize), name)) {
            return;  // the first line of a name wins
        }
    }
}

const SectionKeys::Key* SectionKeys::find(std::string_view name, std::uint64_t hash) const {
    if (m_slots.empty()) {
        return nullptr;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = m_slots[i];
        if (slot == 0) {
            return nullptr;
        }
        const Key& key = m_keys[slot - 1];
        if (key.hash == hash && sameName(m_text.substr(key.nameAt, key.nameSize), name)) {
            return &key;
        }
    }
}

std::string_view SectionKeys::value(std::string_view key) const {
    const std::string_view name = trimmed(key);
    const Key* found = find(name, caselessHash(name));
    return found ? m_text.substr(found->valueAt, found->valueSize) : std::string_view();
}

}  // namespace tessary
