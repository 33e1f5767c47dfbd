#pragma once
// The keys of one section of a script, found in one pass over it, for a loader that reads many
// keys of the same section: a lookup hands out a view of the value instead of a new string, and
// costs one comparison when the key is the one after the key found last (the loaders ask in the
// order the writers write); otherwise a hash, then a walk over the lines or, once lookups keep
// coming out of order, an index.
//
// Each value is what strReadIniValue gives for the key (the profile reader's rules: the first
// section of the name, its first line of the key, names without regard to letter case, blanks
// and one pair of enclosing quotes removed, at most 126 characters; "" when missing).

#include <array>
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
    // Where the name and the value stand, not where they begin in the text: a lookup then makes
    // no bounds checks. A value is at most 126 characters.
    struct Key {
        std::uint64_t hash;
        const char* name;
        const char* value;
        std::size_t nameSize;
        std::uint8_t valueSize;
        // Its hash's bit was set by a line before: its name may be an earlier line's.
        bool maybeRepeat;
        std::string_view nameView() const { return {name, nameSize}; }
    };
    static constexpr int kWalksBeforeIndex = 8;
    static std::size_t seenBit(std::uint64_t hash) { return static_cast<std::size_t>(hash >> 50); }
    void add(std::string_view name, std::string_view value);
    bool isKey(std::size_t k, std::string_view name, std::uint64_t hash) const;
    void index() const;
    // The first line of the name.
    const Key* find(std::string_view name, std::uint64_t hash) const;

    std::string_view m_text;
    // Every key line, in order. No index is made while lookups come in that order.
    std::vector<Key> m_keys;
    // One bit per name hash (its top 14 bits): a name whose bit is clear has no line.
    std::array<std::uint64_t, 256> m_seen{};
    // The key after the one found last, tried before anything else. A line that cannot repeat an
    // earlier name is the first line of its name, as a lookup by name would find it.
    mutable std::size_t m_next = 0;
    // Open addressing over the first line of each name: index + 1 into m_keys, 0 for a free slot;
    // a power of two, at most half full. Made only for lookups in another order than the lines'.
    mutable std::vector<std::uint32_t> m_slots;
    mutable int m_walks = 0;
};

}  // namespace tessary
