/*
 * The resource section is laid out first, in one growing string, and the headers are put in front
 * of it afterwards because they record its size. One position can appear in three forms: directory
 * entries hold offsets from the section's start, data entries hold addresses in the loaded image,
 * and PeImage reports file offsets. The put and get helpers work on those file offsets, so a test
 * can patch a field and hand the bytes on.
 */
#pragma once
// Builds small resource-only PE images in memory, 32- or 64-bit, whose string tables the tests
// choose, and tells where each part of the resource tree lies so a test can damage it.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tessary::test {

struct StringBlock {
    // Id 1035 lies in block 1035 / 16 + 1 = 65, at place 1035 % 16 = 11.
    std::uint16_t block;  // string id / 16 + 1
    std::uint16_t language;
    std::array<std::u16string, 16> strings;
};

// A block with the texts given at their places (0 to 15) in it.
inline StringBlock block(std::uint16_t id, std::uint16_t language,
                         std::initializer_list<std::pair<unsigned, std::u16string>> strings) {
    StringBlock b{id, language, {}};
    for (const auto& [index, text] : strings) {
        b.strings[index] = text;
    }
    return b;
}

struct PeImage {
    std::string bytes;
    // File offsets.
    std::size_t optionalHeader = 0;
    std::size_t sectionHeader = 0;
    std::size_t resources = 0;  // the root directory
    std::size_t typeDirectory = 0;
    std::vector<std::size_t> nameDirectories;  // one per block, ascending by block
    std::vector<std::size_t> dataEntries;      // in block, then language order
    std::vector<std::size_t> data;             // the same order
    std::uint32_t sectionRva = 0x1000;
};

// Little-endian whatever the host. The two bytes must already exist, as nothing here grows the
// string.
inline void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
// Without the casts a byte from 0x80 up could be negative as a char and spill ones into the higher
// bits.
inline std::uint32_t get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
inline std::uint32_t get32(const std::string& b, std::size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}

inline PeImage buildPeImage(const std::vector<StringBlock>& blocks, bool pe32Plus = true) {
    constexpr std::size_t kHeaders = 0x200;
    constexpr std::uint32_t kHighBit = 0x80000000u;
    PeImage image;
    // The map sorts the blocks by number, as the format wants id entries ascending. Languages
    // within a block stay in the caller's order.
    std::map<std::uint16_t, std::vector<const StringBlock*>> byBlock;
    for (const StringBlock& b : blocks) {
        byBlock[b.block].push_back(&b);
    }

    // The resource section: root, type directory, name directories, data entries, data.
    std::string rsrc(16 + 8, '\0');
    // A directory is 16 bytes, with the count of id entries at offset 14, followed by 8 bytes per
    // entry. The root has one entry, type 6 for string tables.
    put16(rsrc, 14, 1);
    put32(rsrc, 16, 6);
    // The high bit says that the offset leads to another directory. The type directory starts at
    // 24, so this is 0x80000018.
    put32(rsrc, 20, kHighBit | static_cast<std::uint32_t>(rsrc.size()));
    const std::size_t typeDir = rsrc.size();
    rsrc.resize(rsrc.size() + 16 + 8 * byBlock.size());
    put16(rsrc, typeDir + 14, static_cast<std::uint32_t>(byBlock.size()));
    std::vector<std::size_t> nameDirs;
    std::size_t k = 0;
    // The name directories get their space first, and their entries are filled in by the next
    // loop, once the data entries they point to have a place.
    for (const auto& [block, languages] : byBlock) {
        const std::size_t nameDir = rsrc.size();
        nameDirs.push_back(nameDir);
        rsrc.resize(rsrc.size() + 16 + 8 * languages.size());
        put16(rsrc, nameDir + 14, static_cast<std::uint32_t>(languages.size()));
        put32(rsrc, typeDir + 16 + 8 * k, block);
        put32(rsrc, typeDir + 20 + 8 * k, kHighBit | static_cast<std::uint32_t>(nameDir));
        ++k;
    }
    std::vector<std::size_t> dataEntries;
    k = 0;
    for (const auto& [block, languages] : byBlock) {
        for (std::size_t l = 0; l < languages.size(); ++l) {
            const std::size_t entry = rsrc.size();
            dataEntries.push_back(entry);
            rsrc.resize(rsrc.size() + 16);
            put32(rsrc, nameDirs[k] + 16 + 8 * l, languages[l]->language);
            // No high bit here: the offset leads to a data entry, where the tree ends.
            put32(rsrc, nameDirs[k] + 20 + 8 * l, static_cast<std::uint32_t>(entry));
        }
        ++k;
    }
    // Counts through dataEntries, so these loops must visit blocks and languages in the same order
    // as the ones above.
    std::size_t e = 0;
    for (const auto& [block, languages] : byBlock) {
        for (const StringBlock* b : languages) {
            const std::size_t start = rsrc.size();
            image.data.push_back(kHeaders + start);
            // A text is its length in UTF-16 units and then the units, with no terminator. Empty
            // places are written too, as a zero length, since a reader reaches place 11 by
            // stepping over the 11 before it.
            for (const std::u16string& s : b->strings) {
                const std::size_t at = rsrc.size();
                rsrc.resize(at + 2 + 2 * s.size());
                put16(rsrc, at, static_cast<std::uint32_t>(s.size()));
                for (std::size_t c = 0; c < s.size(); ++c) {
                    put16(rsrc, at + 2 + 2 * c, s[c]);
                }
            }
            // An address in the loaded image, not an offset: data at 0x100 in the section gives
            // 0x1100 here, but 0x300 in the file.
            put32(rsrc, dataEntries[e], image.sectionRva + static_cast<std::uint32_t>(start));
            put32(rsrc, dataEntries[e] + 4, static_cast<std::uint32_t>(rsrc.size() - start));
            ++e;
            // Pads the next block's start to a multiple of 4, 45 becoming 48. The size above is
            // taken before this, so it leaves the padding out.
            rsrc.resize((rsrc.size() + 3) & ~std::size_t{3});
        }
    }

    std::string& b = image.bytes;
    b.assign(kHeaders, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, 0x40);
    // The length is given because the literal's zero bytes would otherwise end the string after
    // "PE".
    b.replace(0x40, 4, std::string("PE\0\0", 4));
    const std::size_t coff = 0x44;
    put16(b, coff, pe32Plus ? 0x8664 : 0x14C);
    put16(b, coff + 2, 1);
    // The fixed fields, 112 or 96 bytes, plus 16 data directories of 8 bytes each.
    const std::uint32_t optionalSize = pe32Plus ? 240 : 224;
    put16(b, coff + 16, optionalSize);
    put16(b, coff + 18, 0x2102);
    const std::size_t opt = coff + 20;
    image.optionalHeader = opt;
    put16(b, opt, pe32Plus ? 0x20B : 0x10B);
    const std::size_t dirs = opt + (pe32Plus ? 112 : 96);
    put32(b, dirs - 4, 16);
    // Resources are data directory 2, hence 2 * 8 = 16 bytes in.
    put32(b, dirs + 16, image.sectionRva);
    put32(b, dirs + 20, static_cast<std::uint32_t>(rsrc.size()));
    const std::size_t section = opt + optionalSize;
    image.sectionHeader = section;
    b.replace(section, 5, ".rsrc");
    put32(b, section + 8, static_cast<std::uint32_t>(rsrc.size()));
    put32(b, section + 12, image.sectionRva);
    // Rounded up to the 0x200 file alignment, 0x234 becoming 0x400. The virtual size written above
    // stays unrounded.
    const std::size_t rawSize = (rsrc.size() + 0x1FF) & ~std::size_t{0x1FF};
    put32(b, section + 16, static_cast<std::uint32_t>(rawSize));
    put32(b, section + 20, kHeaders);
    rsrc.resize(rawSize);
    b += rsrc;

    image.resources = kHeaders;
    image.typeDirectory = kHeaders + typeDir;
    for (std::size_t d : nameDirs) {
        image.nameDirectories.push_back(kHeaders + d);
    }
    for (std::size_t d : dataEntries) {
        image.dataEntries.push_back(kHeaders + d);
    }
    return image;
}

}  // namespace tessary::test
