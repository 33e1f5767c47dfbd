#pragma once
// The resources of a PE image (DLL or EXE, 32- or 64-bit) read from its bytes as data. Nothing of
// the image is run and its imports are never looked at. Every offset is checked against the file
// and the resource directory, so a damaged or hostile file gives "no image" or "no resource",
// never a read outside the bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessary {

inline constexpr std::uint16_t kResourceTypeString = 6;  // RT_STRING

class PeResources {
public:
    // Nullopt when the bytes are no PE image: bad DOS or PE header, unknown optional header, a
    // section table or section data outside the file, a resource directory outside its section.
    // An image without resources parses; its lookups find nothing.
    static std::optional<PeResources> parse(std::string bytes);

    // The text of entry `index` (0..15) of string block `block` (string id / 16 + 1), in
    // `language` or, without one, in the first language the block is listed in. Nullopt when the
    // block, the language or the entry is not there, or the block data is damaged. An entry
    // present with length 0 gives an empty text.
    std::optional<std::u16string> stringEntry(std::uint16_t block, unsigned index,
                                              std::optional<std::uint16_t> language = {}) const;

    // The languages a resource of this type and numeric name is listed in, in directory order.
    std::vector<std::uint16_t> languages(std::uint16_t type, std::uint16_t name) const;

    bool isPe32Plus() const { return m_pe32Plus; }

private:
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t extent;   // bytes the section covers in memory
        std::uint32_t rawSize;  // of those, bytes backed by the file; the rest reads as zero
        std::uint32_t rawOffset;
    };
    struct Entry {
        std::uint32_t target;  // offset in the resource directory
        bool isDirectory;
    };

    PeResources() = default;

    const Section* sectionOf(std::uint64_t rva, std::uint64_t size) const;
    // `offset` in the section: 0 past its file data.
    std::uint16_t u16In(const Section& section, std::uint64_t offset) const;
    std::optional<std::uint32_t> u32InDirectory(std::uint64_t offset) const;
    std::optional<std::uint16_t> u16InDirectory(std::uint64_t offset) const;
    // Directories are given by their offset in the resource directory.
    std::optional<Entry> findEntry(std::uint32_t directory, std::uint16_t id) const;
    std::optional<Entry> firstEntry(std::uint32_t directory) const;
    // The first entry's offset and the number of entries; entries lie 8 bytes apart.
    struct Entries {
        std::uint64_t first;
        std::uint64_t count;
    };
    std::optional<Entries> entriesOf(std::uint32_t directory) const;
    // How many of the entries lie wholly past the file data of the section: they read as zero.
    std::uint64_t zeroEntries(const Entries& entries) const;
    std::optional<std::uint32_t> nameDirectory(std::uint16_t type, std::uint16_t name) const;

    std::string m_bytes;
    std::vector<Section> m_sections;
    std::uint32_t m_resourceRva = 0;
    std::uint32_t m_resourceSize = 0;   // 0: no resources
    std::size_t m_resourceSection = 0;  // the section the resource directory lies in
    bool m_pe32Plus = false;
};

}  // namespace tessary
