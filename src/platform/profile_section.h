#pragma once
// The keys of one section of a script, found in one pass over it, for a loader that reads many
// keys of the same section: a lookup hands out a view of the value instead of a new string, and
// costs a hash of the key and one comparison, or only the comparison when the key is the one after
// the key found last (the loaders ask in the order the writers write).
//
// Each value is what strReadIniValue gives for the key (the profile reader's rules: the first
// section of the name, its first line of the key, names without regard to letter case, blanks
// and one pair of enclosing quotes removed, at most 126 characters; "" when missing).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace tessary {

class SectionKeys {
public:
    // The views point into `text`, which must outlive this and stay unchanged.
    SectionKeys(const ProfileText& text, std::string_view section);

    // Not for use from two threads at once: a lookup moves the guess of the next one.
    std::string_view value(std::string_view key) const;

private:
    struct Key {
        std::uint64_t hash;
        std::size_t nameAt;
        std::size_t nameSize;
        std::size_t valueAt;
        std::size_t valueSize;
    };
    void add(std::string_view name, std::string_view value);
    const Key* find(std::string_view name, std::uint64_t hash) const;

    std::string_view m_text;
    std::vector<Key> m_keys;
    // Open addressing: index + 1 into m_keys, 0 for a free slot; a power of two, at most half full.
    std::vector<std::uint32_t> m_slots;
    // The key after the one found last. m_keys holds each name once, so a match there is the
    // name's first line, as a hashed lookup would find it.
    mutable std::size_t m_next = 0;
};

}  // namespace tessary
