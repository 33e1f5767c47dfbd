/*
 * Checks that PeResources finds string table texts in the raw bytes of a Windows PE image, and
 * that broken images give no image or no text. buildPeImage returns a good image together with the
 * byte offsets of its headers, directories and data; most tests overwrite single fields at those
 * offsets before parsing. A text is then looked up by block number, entry index and an optional
 * language. The offsets added by hand to the optional header follow the PE32+ layout, so patched
 * images rely on buildPeImage making that format by default.
 */
#include "platform/pe_resources.h"

#include <gtest/gtest.h>

#include <functional>

#include "i18n/pe_image_builder.h"

namespace tessary {
namespace {

using test::block;
using test::buildPeImage;
using test::get32;
using test::PeImage;
using test::put16;
using test::put32;
using test::StringBlock;

constexpr std::uint16_t kGerman = 0x0407;
constexpr std::uint16_t kFrench = 0x040C;
// In a resource directory entry this bit of the offset marks a subdirectory; when clear, the
// offset leads to a data entry. Offsets count from the start of the resource directory, so the bit
// alone, with offset 0, means the root.
constexpr std::uint32_t kHighBit = 0x80000000u;

// Ids 1024..1039 are block 65, ids 1008..1023 block 64.
std::vector<StringBlock> twoLanguages() {
    // A string id is (block - 1) * 16 + index: index 11 of block 65 is 64 * 16 + 11 = 1035, index
    // 1 of block 64 is 1009. Block 64 has German only, which the language test depends on.
    return {block(65, kGerman, {{0, u"Bearbeiten"}, {11, u"Fehler "}, {15, u"Ende"}}),
            block(65, kFrench, {{11, u"Erreur "}}), block(64, kGerman, {{1, u"\u00c4nderung"}})};
}

TEST(PeResources, ReadsStringEntriesOfBothImageFormats) {
    for (bool pe32Plus : {false, true}) {
        SCOPED_TRACE(pe32Plus ? "PE32+" : "PE32");
        auto image = PeResources::parse(buildPeImage(twoLanguages(), pe32Plus).bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->isPe32Plus(), pe32Plus);
        EXPECT_EQ(image->stringEntry(65, 0), u"Bearbeiten");
        EXPECT_EQ(image->stringEntry(65, 11), u"Fehler ");
        EXPECT_EQ(image->stringEntry(65, 15), u"Ende");
        EXPECT_EQ(image->stringEntry(64, 1), u"\u00c4nderung");
        // Present in the block, but empty.
        EXPECT_EQ(image->stringEntry(65, 5), u"");
        // A missing block and an index past the 16 entries of a block give nullopt, which keeps
        // them apart from an entry that is there but empty.
        EXPECT_EQ(image->stringEntry(66, 0), std::nullopt);
        EXPECT_EQ(image->stringEntry(65, 16), std::nullopt);
    }
}

TEST(PeResources, WithoutALanguageTheFirstListedServes) {
    auto image = PeResources::parse(buildPeImage(twoLanguages()).bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->languages(kResourceTypeString, 65),
              (std::vector<std::uint16_t>{kGerman, kFrench}));
    EXPECT_EQ(image->stringEntry(65, 11), u"Fehler ");
    EXPECT_EQ(image->stringEntry(65, 11, kFrench), u"Erreur ");
    EXPECT_EQ(image->stringEntry(65, 11, kGerman), u"Fehler ");
    // A language that is asked for must match exactly. There is no fallback to the first one,
    // neither for a language the block lacks nor for French in the German-only block 64.
    EXPECT_EQ(image->stringEntry(65, 11, std::uint16_t{0x0409}), std::nullopt);
    EXPECT_EQ(image->stringEntry(64, 1, kFrench), std::nullopt);
}

TEST(PeResources, AnImageWithoutResourcesParsesAndFindsNothing) {
    PeImage built = buildPeImage(twoLanguages());
    // Data directory 2 cleared.
    put32(built.bytes, built.optionalHeader + 112 + 16, 0);
    put32(built.bytes, built.optionalHeader + 112 + 20, 0);
    auto image = PeResources::parse(built.bytes);
    // Having no resource directory is a valid state, not damage: parse succeeds and the lookups
    // report absence.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->stringEntry(65, 0), std::nullopt);
    EXPECT_TRUE(image->languages(kResourceTypeString, 65).empty());
}

TEST(PeResources, MemoryPastTheFileDataOfASectionReadsAsZero) {
    // Block 65 last: its last 15 entries are empty, 30 bytes of zero lengths at the section's end.
    PeImage built = buildPeImage({block(65, kGerman, {{0, u"Bearbeiten"}})});
    const std::uint32_t virtualSize = get32(built.bytes, built.sectionHeader + 8);
    // Only the raw size shrinks. The virtual size stays, so the last 30 bytes exist in memory but
    // not in the file.
    put32(built.bytes, built.sectionHeader + 16, virtualSize - 30);
    // The file must end at raw offset plus the new raw size. With the old zeros left in place, a
    // reader that ignored the raw size would pass too.
    built.bytes.resize(get32(built.bytes, built.sectionHeader + 20) + virtualSize - 30);
    auto image = PeResources::parse(built.bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->stringEntry(65, 0), u"Bearbeiten");
    EXPECT_EQ(image->stringEntry(65, 15), u"");
}

TEST(PeResources, EntriesListedPastTheFileDataReadAsZeroEntries) {
    // Block 65 claims 60000 languages, its section and the resource directory grow in memory
    // only: all but the first entries lie in the zero-filled part.
    PeImage built = buildPeImage(
        {block(65, kGerman, {{0, u"Bearbeiten"}}), block(65, kFrench, {{0, u"Modifier"}})});
    // Must fit the 16-bit count field. At 8 bytes an entry the list takes 480000 bytes, well
    // inside the 0x100000 (1048576) bytes set for the section.
    constexpr std::uint32_t kCount = 60000;
    constexpr std::uint32_t kGrown = 0x100000;
    put16(built.bytes, built.nameDirectories[0] + 14, kCount);
    put32(built.bytes, built.sectionHeader + 8, kGrown);
    // The directory size has to grow along with the section; otherwise the claimed entries would
    // run past the directory's own end.
    put32(built.bytes, built.optionalHeader + 112 + 20, kGrown);
    auto image = PeResources::parse(built.bytes);
    ASSERT_TRUE(image);
    const auto languages = image->languages(kResourceTypeString, 65);
    // Repeats are kept: two real languages plus 59998 zero entries, each listed as language 0.
    ASSERT_EQ(languages.size(), kCount);
    EXPECT_EQ(languages[0], kGerman);
    EXPECT_EQ(languages[1], kFrench);
    EXPECT_EQ(languages.back(), 0);
    EXPECT_EQ(image->stringEntry(65, 0), u"Bearbeiten");
    EXPECT_EQ(image->stringEntry(65, 0, kFrench), u"Modifier");
    EXPECT_EQ(image->stringEntry(65, 0, std::uint16_t{0x0409}), std::nullopt);
    // A zero entry names language 0 and points at the root directory, which holds no text.
    EXPECT_EQ(image->stringEntry(65, 0, std::uint16_t{0}), std::nullopt);
}

// Damage done to a good image; each must leave the texts unreachable without reading outside the
// bytes or looping.
struct Damage {
    const char* name;
    bool parses;  // the headers still hold; only the lookups fail
    std::function<void(PeImage&)> apply;
};

TEST(PeResources, DamagedImagesGiveNoImageOrNoText) {
    // Fields patched below: 0x3C holds the offset of the PE header, here 0x40, so 0x46 is the
    // section count and optionalHeader - 4 the optional header's size. In a section header +8 and
    // +12 are virtual size and address, +16 and +20 raw size and file offset. In a directory +14
    // counts the id entries and +20 is the first entry's offset.
    const Damage damages[] = {
        {"no MZ", false, [](PeImage& i) { i.bytes[1] = 'X'; }},
        {"PE header beyond the end", false, [](PeImage& i) { put32(i.bytes, 0x3C, 0xFFFFFFF0); }},
        {"PE header at the last bytes", false,
         [](PeImage& i) { put32(i.bytes, 0x3C, static_cast<std::uint32_t>(i.bytes.size() - 4)); }},
        {"no PE signature", false, [](PeImage& i) { i.bytes[0x41] = 'X'; }},
        {"unknown optional header", false,
         [](PeImage& i) { put16(i.bytes, i.optionalHeader, 0x30B); }},
        {"optional header too short", false,
         [](PeImage& i) { put16(i.bytes, i.optionalHeader - 4, 100); }},
        {"optional header beyond the end", false,
         [](PeImage& i) { put16(i.bytes, i.optionalHeader - 4, 0xFFFF); }},
        {"too many sections", false, [](PeImage& i) { put16(i.bytes, 0x46, 0xFFFF); }},
        {"no sections", false, [](PeImage& i) { put16(i.bytes, 0x46, 0); }},
        {"section data beyond the end", false,
         [](PeImage& i) { put32(i.bytes, i.sectionHeader + 20, 0xFFFFFE00); }},
        {"section data too long", false,
         [](PeImage& i) { put32(i.bytes, i.sectionHeader + 16, 0x7FFFFFFF); }},
        {"section wraps the address space", false,
         [](PeImage& i) {
             // 0xFFFFF000 + 0x2000 is 0x100001000, which 32-bit arithmetic would cut to 0x1000, an
             // end below the start.
             put32(i.bytes, i.sectionHeader + 8, 0x2000);
             put32(i.bytes, i.sectionHeader + 12, 0xFFFFF000);
         }},
        {"resource directory outside its section", false,
         [](PeImage& i) { put32(i.bytes, i.optionalHeader + 112 + 20, 0x7FFFFFFF); }},
        {"resource directory address far off", false,
         [](PeImage& i) { put32(i.bytes, i.optionalHeader + 112 + 16, 0xFFFFFFF8); }},
        {"resource directory too small for the root", true,
         [](PeImage& i) { put32(i.bytes, i.optionalHeader + 112 + 20, 8); }},
        {"no data directory for resources", true,
         [](PeImage& i) { put32(i.bytes, i.optionalHeader + 108, 2); }},
        {"root claims more entries than fit", true,
         [](PeImage& i) { put16(i.bytes, i.resources + 14, 0xFFFF); }},
        {"type points back at the root", true,
         [](PeImage& i) { put32(i.bytes, i.resources + 20, kHighBit); }},
        {"type points at a data entry", true,
         [](PeImage& i) { put32(i.bytes, i.resources + 20, 0); }},
        {"block points back at the root", true,
         [](PeImage& i) { put32(i.bytes, i.typeDirectory + 20, kHighBit); }},
        {"block points at its own type directory", true,
         [](PeImage& i) {
             // The first entry of the type directory now leads to that same directory, so the
             // language step finds a subdirectory where a data entry is due.
             put32(i.bytes, i.typeDirectory + 20,
                   kHighBit | static_cast<std::uint32_t>(i.typeDirectory - i.resources));
         }},
        {"language points back at the root", true,
         [](PeImage& i) { put32(i.bytes, i.nameDirectories[0] + 20, kHighBit); }},
        {"language entry beyond the directory", true,
         [](PeImage& i) { put32(i.bytes, i.nameDirectories[0] + 20, 0x7FFFFFF0); }},
        {"data outside every section", true,
         [](PeImage& i) { put32(i.bytes, i.dataEntries[0], 0xFFFFFF00); }},
        {"data size past its section", true,
         [](PeImage& i) { put32(i.bytes, i.dataEntries[0] + 4, 0xFFFFFFFF); }},
        {"data too short for its entries", true,
         [](PeImage& i) { put32(i.bytes, i.dataEntries[0] + 4, 4); }},
        {"entry length past the data", true, [](PeImage& i) { put16(i.bytes, i.data[0], 0xFFFF); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Built anew for each case, so that damage never adds up.
        PeImage built = buildPeImage({block(65, kGerman, {{0, u"Bearbeiten"}, {11, u"Fehler "}})});
        // Proves the text can be reached before the damage; without this, a nullopt below could
        // have another cause.
        ASSERT_TRUE(PeResources::parse(built.bytes)->stringEntry(65, 11));
        d.apply(built);
        auto image = PeResources::parse(built.bytes);
        EXPECT_EQ(image.has_value(), d.parses);
        if (image) {
            // Entries are stored one after another behind their lengths, so entry 11 is reached by
            // stepping over 0 to 10. That is why a bad length in entry 0 loses this text as well.
            EXPECT_EQ(image->stringEntry(65, 11), std::nullopt);
            EXPECT_EQ(image->stringEntry(65, 11, kGerman), std::nullopt);
            // The result is left unchecked because it differs by case: damage to the data alone
            // leaves the language listed. The call only has to return.
            image->languages(kResourceTypeString, 65);
        }
    }
}

TEST(PeResources, ACutImageParsesOnlyWhenItsSectionsAreWhole) {
    const std::string bytes = buildPeImage(twoLanguages()).bytes;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // The section's data runs to the last byte of the file, so even a cut of one byte must be
        // refused.
        ASSERT_FALSE(PeResources::parse(bytes.substr(0, length))) << length;
    }
    EXPECT_TRUE(PeResources::parse(bytes));
}

TEST(PeResources, AShortenedBlockKeepsTheEntriesBeforeTheCut) {
    PeImage built = buildPeImage({block(65, kGerman, {{0, u"Bearbeiten"}, {11, u"Fehler "}})});
    // Entry 0 (2 + 20 bytes) and the zero lengths of entries 1..10 stay; entry 11 is cut.
    put32(built.bytes, built.dataEntries[0] + 4, 22 + 2 * 10 + 2 + 4);
    auto image = PeResources::parse(built.bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->stringEntry(65, 0), u"Bearbeiten");
    EXPECT_EQ(image->stringEntry(65, 10), u"");
    // Entry 11 starts at byte 42. Its length says 7 characters, 14 bytes, but only 4 follow before
    // the new end at 48: no text is returned, not a shortened "Fe".
    EXPECT_EQ(image->stringEntry(65, 11), std::nullopt);
}

}  // namespace
}  // namespace tessary
