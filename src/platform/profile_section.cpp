#include "platform/profile_section.h"

#include <cstring>

#include "platform/line_scan.h"
#include "platform/profile_names.h"

namespace tessary {

using namespace profile_names;

namespace {

constexpr std::size_t kValueChars = 126;  // strReadIniValue's buffer of 127, less its NUL

// Where the line after the one ending at `end` begins.
std::size_t nextLine(std::string_view text, std::size_t end) {
    if (end >= text.size()) {
        return text.size();
    }
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

}  // namespace

SectionKeys::SectionKeys(const ProfileText& text, std::string_view section) : m_text(text.bytes()) {
    const std::string_view all = m_text;
    const std::size_t header = findSection(all, 0, trimmed(section));
    if (header == std::string_view::npos) {
        return;
    }
    const std::size_t headerEnd = lineEndAt(all, header);
    m_keys.reserve(256);
    for (std::size_t pos = nextLine(all, headerEnd); pos < all.size();) {
        std::size_t start = pos;
        while (start < all.size() && isBlank(all[start])) {
            ++start;
        }
        const std::size_t end = lineEndAt(all, start);
        pos = nextLine(all, end);
        if (start == end || all[start] == ';') {
            continue;  // blank or a comment
        }
        // Views and searches of the line as it stands: its bounds are known to be in the text.
        const char* const line = all.data() + start;
        const std::size_t length = end - start;
        if (line[0] == '[' && std::memchr(line, ']', length) != nullptr) {
            break;  // the next section
        }
        // A "[" line without "]" is no header, and may still be a key line.
        const void* const equals = std::memchr(line, '=', length);
        if (equals == nullptr) {
            continue;
        }
        const auto eq = static_cast<std::size_t>(static_cast<const char*>(equals) - line);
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
        add(std::string_view(line, nameEnd - start),
            std::string_view(all.data() + valueAt, valueEnd - valueAt));
    }
}

void SectionKeys::add(std::string_view name, std::string_view value) {
    const std::uint64_t hash = caselessHash(name);
    const std::uint64_t bit = std::uint64_t{1} << (seenBit(hash) & 63);
    std::uint64_t& seen = m_seen[seenBit(hash) >> 6];
    const bool maybeRepeat = (seen & bit) != 0;
    seen |= bit;
    value = withoutQuotes(value).substr(0, kValueChars);
    m_keys.push_back(Key{hash, name.data(), value.data(), name.size(),
                         static_cast<std::uint8_t>(value.size()), maybeRepeat});
}

bool SectionKeys::isKey(std::size_t k, std::string_view name, std::uint64_t hash) const {
    const Key& key = m_keys[k];
    return key.hash == hash && key.nameSize == name.size() && sameName(key.nameView(), name);
}

void SectionKeys::index() const {
    std::size_t size = 16;
    while (size < m_keys.size() * 2) {
        size *= 2;
    }
    m_slots.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        const Key& key = m_keys[k];
        for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0) {
                m_slots[i] = static_cast<std::uint32_t>(k + 1);
                break;
            }
            if (isKey(slot - 1, key.nameView(), key.hash)) {
                break;  // the first line of a name wins
            }
        }
    }
}

const SectionKeys::Key* SectionKeys::find(std::string_view name, std::uint64_t hash) const {
    if (m_slots.empty()) {
        // A few lookups out of order are cheaper as a walk over the lines than as an index.
        if (m_walks < kWalksBeforeIndex) {
            ++m_walks;
            for (std::size_t k = 0; k < m_keys.size(); ++k) {
                if (isKey(k, name, hash)) {
                    return &m_keys[k];  // the first line of the name
                }
            }
            return nullptr;
        }
        index();
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = m_slots[i];
        if (slot == 0) {
            return nullptr;
        }
        if (isKey(slot - 1, name, hash)) {
            return &m_keys[slot - 1];
        }
    }
}

std::string_view SectionKeys::value(std::string_view key) const {
    const std::string_view name = trimmed(key);
    const Key* found = nullptr;
    if (m_next < m_keys.size()) {
        const Key& next = m_keys[m_next];
        if (!next.maybeRepeat && next.nameSize == name.size() && sameName(next.nameView(), name)) {
            found = &next;
        }
    }
    if (!found) {
        const std::uint64_t hash = caselessHash(name);
        if ((m_seen[seenBit(hash) >> 6] >> (seenBit(hash) & 63) & 1) == 0) {
            return {};  // no line has the name
        }
        found = find(name, hash);
        if (!found) {
            return {};
        }
    }
    m_next = static_cast<std::size_t>(found - m_keys.data()) + 1;
    return {found->value, found->valueSize};
}

}  // namespace tessary
