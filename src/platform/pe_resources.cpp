/*
 * Turns the raw bytes of a PE image into a section list plus the place of its resource directory,
 * then answers lookups from that. parse does the header checks once and fixes the facts the
 * readers lean on: section data lies in the file, and the directory lies in one section. Lookups
 * walk type, name and language by offsets from the directory start, through entriesOf and the
 * bounded 16- and 32-bit readers. Only the final data entry holds an image address, which
 * sectionOf maps again. Lookups are const and change no state, so their order does not matter.
 */
#include "platform/pe_resources.h"

#include <algorithm>

namespace tessary {

namespace {

// Used on both halves of an entry: in the first it marks a named entry, in the second a
// subdirectory.
constexpr std::uint32_t kHighBit = 0x80000000u;
// The Windows loader refuses images with more sections.
constexpr std::size_t kMaxSections = 96;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
// One past the last 32-bit address, so a section may end exactly here.
constexpr std::uint64_t kAddressSpace = 0x100000000ull;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kSectionHeaderSize = 40;

// Compares by subtraction because offset + size could wrap; the first test keeps the subtraction
// from going below zero.
bool inside(const std::string& bytes, std::uint64_t offset, std::uint64_t size) {
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

// Does no bounds check: callers first prove the range with inside(). The cast through unsigned
// char keeps bytes of 0x80 and above from being sign-extended into the upper bits.
std::uint16_t le16(const std::string& bytes, std::uint64_t at) {
    auto b = [&](std::uint64_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]));
    };
    return static_cast<std::uint16_t>(b(at) | b(at + 1) << 8);
}

std::uint32_t le32(const std::string& bytes, std::uint64_t at) {
    return le16(bytes, at) | static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

}  // namespace

std::optional<PeResources> PeResources::parse(std::string bytes) {
    // 64 bytes cover the whole DOS header, including the four at 0x3C read next.
    if (!inside(bytes, 0, 64) || bytes[0] != 'M' || bytes[1] != 'Z') {
        return std::nullopt;
    }
    const std::uint64_t pe = le32(bytes, 0x3C);
    // 24 bytes are the four-byte signature and the 20-byte file header. The explicit length 4
    // matters, as the literal would otherwise end at its first NUL.
    if (!inside(bytes, pe, 24) || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
        return std::nullopt;
    }
    const std::uint16_t sectionCount = le16(bytes, pe + 6);
    const std::uint16_t optionalSize = le16(bytes, pe + 20);
    const std::uint64_t optional = pe + 24;
    // At least two bytes are needed for the magic number that the switch below reads.
    if (sectionCount > kMaxSections || optionalSize < 2 || !inside(bytes, optional, optionalSize)) {
        return std::nullopt;
    }

    PeResources image;
    std::uint32_t directoryCountAt = 0;
    std::uint32_t directoriesAt = 0;
    switch (le16(bytes, optional)) {
        case 0x10b:  // PE32
            directoryCountAt = 92;
            directoriesAt = 96;
            break;
        case 0x20b:  // PE32+
            directoryCountAt = 108;
            directoriesAt = 112;
            image.m_pe32Plus = true;
            break;
        default:
            return std::nullopt;
    }
    // The directory count occupies the four bytes just before directoriesAt, so this one test
    // covers reading it too.
    if (optionalSize < directoriesAt) {
        return std::nullopt;
    }
    const std::uint32_t directoryCount = le32(bytes, optional + directoryCountAt);
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    const std::uint64_t resourceAt = directoriesAt + 8ull * kResourceDirectoryIndex;
    // The slot must be both declared by the count and within the header: for PE32 it starts at 96
    // + 16 = 112, so the header needs 120 bytes. Otherwise both values stay 0, which means no
    // resources.
    if (directoryCount > kResourceDirectoryIndex && resourceAt + 8 <= optionalSize) {
        resourceRva = le32(bytes, optional + resourceAt);
        resourceSize = le32(bytes, optional + resourceAt + 4);
    }

    // The section table follows the optional header at its declared size, not at a size implied by
    // the format.
    const std::uint64_t table = optional + optionalSize;
    if (!inside(bytes, table, kSectionHeaderSize * sectionCount)) {
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = table + kSectionHeaderSize * i;
        const std::uint32_t virtualSize = le32(bytes, at + 8);
        const std::uint32_t virtualAddress = le32(bytes, at + 12);
        const std::uint32_t rawSize = le32(bytes, at + 16);
        const std::uint32_t rawOffset = le32(bytes, at + 20);
        // A section without file data may carry any raw offset, since nothing is ever read through
        // it.
        if (rawSize > 0 && !inside(bytes, rawOffset, rawSize)) {
            return std::nullopt;
        }
        const std::uint32_t extent = virtualSize != 0 ? virtualSize : rawSize;
        // Added in 64 bits, as a 32-bit sum would wrap: 0xFFFFF000 + 0x1000 is exactly the limit
        // and passes.
        if (virtualAddress + static_cast<std::uint64_t>(extent) > kAddressSpace) {
            return std::nullopt;
        }
        // File data beyond the memory extent is cut off: raw size 0x1200 with extent 0x1000 keeps
        // 0x1000. u16In relies on this range having been checked against the file.
        image.m_sections.push_back({virtualAddress, extent, std::min(rawSize, extent), rawOffset});
    }

    if (resourceRva != 0 && resourceSize != 0) {
        // The whole directory lies in one section, so reads inside it need no further mapping.
        const Section* section = image.sectionOf(resourceRva, resourceSize);
        if (!section) {
            return std::nullopt;
        }
        // Kept as an index because a pointer into m_sections would refer to the other object's
        // vector after a copy.
        image.m_resourceSection = static_cast<std::size_t>(section - image.m_sections.data());
        image.m_resourceRva = resourceRva;
        image.m_resourceSize = resourceSize;
    }
    // Moved last, since every read above still uses the parameter.
    image.m_bytes = std::move(bytes);
    return image;
}

// Returns the first section that holds the whole range; a range crossing a section's end matches
// none. The comparisons subtract only after rva is known to be at or above the section start.
const PeResources::Section* PeResources::sectionOf(std::uint64_t rva, std::uint64_t size) const {
    for (const Section& s : m_sections) {
        if (rva >= s.virtualAddress && rva - s.virtualAddress <= s.extent &&
            size <= s.extent - (rva - s.virtualAddress)) {
            return &s;
        }
    }
    return nullptr;
}

// Each byte is tested on its own, so a value straddling the end of the file data takes its low
// byte from the file and 0 as its high byte. Staying within the section's extent is the caller's
// duty.
std::uint16_t PeResources::u16In(const Section& section, std::uint64_t offset) const {
    // Memory past the section's file data is zero-filled.
    auto byteAt = [&](std::uint64_t at) -> std::uint16_t {
        return at < section.rawSize ? static_cast<unsigned char>(m_bytes[section.rawOffset + at])
                                    : 0;
    };
    return static_cast<std::uint16_t>(byteAt(offset) | byteAt(offset + 1) << 8);
}

// The limit is the directory's declared size, not the section's. With no resources that size is 0,
// so the return comes before m_sections is indexed.
std::optional<std::uint16_t> PeResources::u16InDirectory(std::uint64_t offset) const {
    if (offset > m_resourceSize || m_resourceSize - offset < 2) {
        return std::nullopt;
    }
    const Section& s = m_sections[m_resourceSection];
    return u16In(s, m_resourceRva - s.virtualAddress + offset);
}

std::optional<std::uint32_t> PeResources::u32InDirectory(std::uint64_t offset) const {
    auto low = u16InDirectory(offset);
    auto high = u16InDirectory(offset + 2);
    if (!low || !high) {
        return std::nullopt;
    }
    return *low | static_cast<std::uint32_t>(*high) << 16;
}

// The whole entry table must fit in the directory, or none of it is used. The ull suffixes widen
// the offset before adding; the two 16-bit counts give at most 131070 entries.
std::optional<PeResources::Entries> PeResources::entriesOf(std::uint32_t directory) const {
    auto named = u16InDirectory(directory + 12ull);
    auto ids = u16InDirectory(directory + 14ull);
    if (!named || !ids) {
        return std::nullopt;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(*named) + *ids;
    const std::uint64_t first = directory + kDirectoryHeaderSize;
    if (first + kDirectoryEntrySize * count > m_resourceSize) {
        return std::nullopt;
    }
    return Entries{first, count};
}

// A small file may declare a large section and list thousands of entries in its zero-filled part;
// those all read as the same entry, so the scans below take it once instead of one by one.
std::uint64_t PeResources::zeroEntries(const Entries& entries) const {
    const Section& s = m_sections[m_resourceSection];
    const std::uint64_t start = m_resourceRva - s.virtualAddress + entries.first;
    if (start + kDirectoryEntrySize * entries.count <= s.rawSize) {
        return 0;
    }
    // Rounds up so that an entry only partly in the file is still scanned. With start 500, rawSize
    // 512 and 100 entries, (12 + 7) / 8 = 2 are backed and 98 count as zero.
    const std::uint64_t backed =
        start >= s.rawSize ? 0
                           : (s.rawSize - start + kDirectoryEntrySize - 1) / kDirectoryEntrySize;
    return entries.count - std::min(backed, entries.count);
}

std::optional<PeResources::Entry> PeResources::findEntry(std::uint32_t directory,
                                                         std::uint16_t id) const {
    auto entries = entriesOf(directory);
    if (!entries) {
        return std::nullopt;
    }
    // Named entries have the high bit set in their name, so they never equal a numeric id; the
    // scan does not rely on the named/id counts or on the ids being sorted.
    const std::uint64_t zero = zeroEntries(*entries);
    for (std::uint64_t i = 0; i < entries->count - zero; ++i) {
        const std::uint64_t at = entries->first + kDirectoryEntrySize * i;
        auto name = u32InDirectory(at);
        auto target = u32InDirectory(at + 4ull);
        // All 32 bits of the name are compared, and the first match wins. A target of 0x80000018
        // becomes offset 0x18 with isDirectory set.
        if (name && target && *name == id) {
            return Entry{*target & ~kHighBit, (*target & kHighBit) != 0};
        }
    }
    // Stands in for the skipped entries: eight zero bytes read as id 0 with target 0 and no
    // subdirectory bit.
    if (zero > 0 && id == 0) {
        return Entry{0, false};
    }
    return std::nullopt;
}

std::optional<PeResources::Entry> PeResources::firstEntry(std::uint32_t directory) const {
    auto entries = entriesOf(directory);
    if (!entries || entries->count == 0) {
        return std::nullopt;
    }
    auto target = u32InDirectory(entries->first + 4ull);
    if (!target) {
        return std::nullopt;
    }
    return Entry{*target & ~kHighBit, (*target & kHighBit) != 0};
}

// Type and name are always subdirectories and the language level always holds data entries, so
// the walk has a fixed depth: a directory that points back at the root or at itself cannot make it
// loop, it only ends in a mismatch.
std::optional<std::uint32_t> PeResources::nameDirectory(std::uint16_t type,
                                                        std::uint16_t name) const {
    // The root directory is at offset 0. The offset returned is only known to be marked as a
    // directory; entriesOf checks its bounds when the caller uses it.
    if (m_resourceSize == 0) {
        return std::nullopt;
    }
    auto typeEntry = findEntry(0, type);
    if (!typeEntry || !typeEntry->isDirectory) {
        return std::nullopt;
    }
    auto nameEntry = findEntry(typeEntry->target, name);
    if (!nameEntry || !nameEntry->isDirectory) {
        return std::nullopt;
    }
    return nameEntry->target;
}

std::vector<std::uint16_t> PeResources::languages(std::uint16_t type, std::uint16_t name) const {
    std::vector<std::uint16_t> result;
    auto directory = nameDirectory(type, name);
    if (!directory) {
        return result;
    }
    auto entries = entriesOf(*directory);
    if (!entries) {
        return result;
    }
    const std::uint64_t zero = zeroEntries(*entries);
    for (std::uint64_t i = 0; i < entries->count - zero; ++i) {
        auto id = u32InDirectory(entries->first + kDirectoryEntrySize * i);
        // Entries named by a string have no numeric id and are left out. Whether an entry leads to
        // data is not examined here.
        if (id && (*id & kHighBit) == 0) {
            result.push_back(static_cast<std::uint16_t>(*id));
        }
    }
    // One 0 for each skipped entry, which keeps the list in directory order because the
    // zero-filled entries come last.
    result.insert(result.end(), zero, 0);
    return result;
}

std::optional<std::u16string> PeResources::stringEntry(
    std::uint16_t block, unsigned index, std::optional<std::uint16_t> language) const {
    // Also bounds the loop below, which has no end condition of its own. String id 1000 is block
    // 1000 / 16 + 1 = 63, index 8.
    if (index > 15) {
        return std::nullopt;
    }
    auto directory = nameDirectory(kResourceTypeString, block);
    if (!directory) {
        return std::nullopt;
    }
    // A requested language that is not listed gives nothing; there is no fallback to the first
    // one.
    auto leaf = language ? findEntry(*directory, *language) : firstEntry(*directory);
    if (!leaf || leaf->isDirectory) {
        return std::nullopt;
    }
    // The data entry starts with address and size. The address is relative to the image, not the
    // directory, so the text may lie in another section.
    auto dataRva = u32InDirectory(leaf->target);
    auto dataSize = u32InDirectory(leaf->target + 4ull);
    const Section* section = dataRva && dataSize ? sectionOf(*dataRva, *dataSize) : nullptr;
    if (!section) {
        return std::nullopt;
    }
    // The block is 16 entries, each a UTF-16 length followed by that many UTF-16 units, all in
    // that one section.
    const std::uint64_t data = *dataRva - section->virtualAddress;
    std::uint64_t position = 0;
    for (unsigned i = 0;; ++i) {
        if (position + 2 > *dataSize) {
            return std::nullopt;
        }
        const std::uint16_t length = u16In(*section, data + position);
        // Checked for the skipped entries too, so a bad length before the wanted one ends the
        // lookup.
        if (position + 2 + 2ull * length > *dataSize) {
            return std::nullopt;
        }
        if (i == index) {
            std::u16string text;
            text.reserve(length);
            for (std::uint64_t k = 0; k < length; ++k) {
                text.push_back(static_cast<char16_t>(u16In(*section, data + position + 2 + 2 * k)));
            }
            return text;
        }
        // Entries have no index table, so each is reached by stepping over those before it:
        // lengths 0 and 5 put entry 1 at 2 and entry 2 at 14.
        position += 2 + 2ull * length;
    }
}

}  // namespace tessary
