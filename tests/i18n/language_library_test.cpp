/*
 * Tests the reader that takes string resources out of Windows language libraries, and the UTF-16
 * to UTF-8 conversion of their texts. The lookups run on libraries made by the build, through
 * LanguageLibrary::load. The damage test instead reads one library into memory, finds its headers
 * with layoutOf, spoils a copy at a computed offset and passes it to fromBytes.
 */
#include "platform/language_library.h"

#include <gtest/gtest.h>

#include <functional>

#include "i18n/pe_image_builder.h"
#include "platform/files.h"

namespace tessary {
namespace {

using test::get16;
using test::get32;
using test::put16;
using test::put32;

std::string testLibrary(const std::string& name) {
    return std::string(TESSARY_TEST_LANG_DIR) + "/" + name;
}

std::string libraryBytes(const std::string& name) {
    std::string bytes;
    // A function that returns a value cannot use ASSERT_TRUE, so a failed read is reported here
    // and the caller goes on.
    EXPECT_TRUE(readBytes(testLibrary(name), bytes).ok) << name;
    return bytes;
}

// The text of id 1020 in the German library: 1300 characters.
std::u16string longGermanText() {
    std::u16string text = u"Sehr langer Text zum Abschneiden: ";
    // The opening has 34 characters and each round adds 20, so 64 rounds give 1314, which is then
    // cut to 1300.
    while (text.size() < 1300) {
        text += u"\u00e4\u00f6\u00fc\u00df-\u00c4\u00d6\u00dc-0123456789 ";
    }
    return text.substr(0, 1300);
}

class GermanLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        library = LanguageLibrary::load(testLibrary("Tessary_DEU.dll"));
        // A fatal failure here keeps the test body from running, so the tests can use the pointer
        // unchecked.
        ASSERT_TRUE(library);
    }
    std::shared_ptr<LanguageLibrary> library;
};

TEST_F(GermanLibrary, GivesTheTextsItHolds) {
    const std::pair<std::uint32_t, std::u16string> cases[] = {
        {1000, u"(leer hei\u00dft \"Option aus\")"},
        {1007, u"Men\u00fc nach der Nachricht"},
        {1023, u"Tastenbelegungen der benutzerdefinierten Konversation aktualisiert."},
        {1024, u"Bearbeiten - Benutzerdefinierte Tastenbelegung"},
        {1035, u"Fehler "},
        {1080, u"Hauptmen\u00fc"},
        {1234, u"Globale Befehle"},
        // Only the low 16 bits of an id count.
        {1035 + 0x10000, u"Fehler "},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(library->loadString(id, 1200), text) << id;
    }
}

// Strings are stored in blocks of 16 ids. 1009 and 1022 fall in the block for 1008 to 1023, which
// exists because of 1020 and 1023, so their entries are present but empty.
TEST_F(GermanLibrary, IdsItLacksGiveNothing) {
    // 1009 and 1022 share blocks with ids it holds; 4000 is in no block at all.
    for (std::uint32_t id : {1009u, 1022u, 1197u, 1001u, 4000u, 0u}) {
        EXPECT_EQ(library->loadString(id, 1200), u"") << id;
    }
}

// One place is kept for the terminator, as in LoadStringW: 1301 holds the full 1300 characters,
// while 1300 gives 1299. Size 0 must give an empty text and not wrap around when one is
// subtracted.
TEST_F(GermanLibrary, CopiesOneCharacterLessThanTheBuffer) {
    const std::u16string full = longGermanText();
    EXPECT_EQ(library->loadString(1020, 2000), full);
    EXPECT_EQ(library->loadString(1020, 1301), full);
    EXPECT_EQ(library->loadString(1020, 1300), full.substr(0, 1299));
    EXPECT_EQ(library->loadString(1020, 1200), full.substr(0, 1199));
    EXPECT_EQ(library->loadString(1035, 4), u"Feh");
    EXPECT_EQ(library->loadString(1035, 1), u"");
    EXPECT_EQ(library->loadString(1035, 0), u"");
}

TEST(LanguageLibrary, IsFoundWithoutRegardToLetterCase) {
    EXPECT_TRUE(LanguageLibrary::load(testLibrary("TESSARY_deu.DLL")));
    EXPECT_FALSE(LanguageLibrary::load(testLibrary("Tessary_ITA.dll")));
    // The path exists but is a folder, which must be refused like a missing file.
    EXPECT_FALSE(LanguageLibrary::load(TESSARY_TEST_LANG_DIR));
}

TEST(LanguageLibrary, TextsOutsideTheBasicPlaneSurviveTheConversion) {
    auto french = LanguageLibrary::load(testLibrary("Tessary_FRA.dll"));
    ASSERT_TRUE(french);
    const std::u16string text = french->loadString(1020, 1200);
    // U+1D11E takes two UTF-16 units, D834 and DD1E, and four bytes in UTF-8. Converting the units
    // one by one would lose it.
    EXPECT_EQ(text, u"Cl\u00e9 de sol : \U0001D11E");
    EXPECT_EQ(utf16ToUtf8(text), "Cl\xc3\xa9 de sol : \xf0\x9d\x84\x9e");
}

// Each unpaired surrogate becomes U+FFFD, so a pair in the wrong order gives two of them. A zero
// character is kept, which is why that expected string states its length.
TEST(LanguageLibrary, Utf16ToUtf8) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", ""},
        {u"Fehler ", "Fehler "},
        {u"\u00df\u20ac", "\xc3\x9f\xe2\x82\xac"},
        {u"\U0001D11E", "\xf0\x9d\x84\x9e"},
        // A text that starts with U+FEFF keeps it.
        {u"\uFEFFx", "\xef\xbb\xbfx"},
        // Unpaired surrogates.
        {std::u16string(1, u'\xD834'), "\xef\xbf\xbd"},
        {std::u16string{u'\xD834', u'a'},
         "\xef\xbf\xbd"
         "a"},
        {std::u16string{u'\xDD1E', u'\xD834'}, "\xef\xbf\xbd\xef\xbf\xbd"},
        {std::u16string(1, u'\0') + u"a", std::string("\0a", 2)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(utf16ToUtf8(in), out);
    }
}

// Where the parts of a real library built by the resource compiler lie.
struct Layout {
    std::size_t pe;
    std::size_t optional;
    std::size_t sections;
    std::size_t resourceSection;  // file offset of .rsrc, where the root directory is
    std::size_t resourceSectionEnd;
};

Layout layoutOf(const std::string& bytes) {
    // Zeroed first, so a resourceSection of 0 means that no .rsrc section was found.
    Layout l{};
    l.pe = get32(bytes, 0x3C);
    // The PE signature takes 4 bytes and the file header 20. That header holds the section count
    // at pe + 6 and the size of the optional header at pe + 20, which leads to the section table.
    l.optional = l.pe + 24;
    l.sections = l.optional + get16(bytes, l.pe + 20);
    for (std::size_t i = 0; i < get16(bytes, l.pe + 6); ++i) {
        const std::size_t at = l.sections + 40 * i;
        // Six bytes include the zero after the name, so a longer name such as .rsrc1 does not
        // match.
        if (bytes.compare(at, 6, std::string(".rsrc\0", 6)) == 0) {
            l.resourceSection = get32(bytes, at + 20);
            // In a 40-byte section header, the size of the data in the file is at 16 and its file
            // offset at 20.
            l.resourceSectionEnd = l.resourceSection + get32(bytes, at + 16);
        }
    }
    return l;
}

// Damage may be noticed while loading or only during a lookup. Either is accepted, as long as no
// text comes back and reading ends.
TEST(LanguageLibrary, DamagedLibrariesGiveNoText) {
    const std::string good = libraryBytes("Tessary_DEU.dll");
    const Layout l = layoutOf(good);
    ASSERT_GT(l.resourceSection, 0u);
    // The undamaged bytes must load, or the cases below would pass without showing anything.
    ASSERT_TRUE(LanguageLibrary::fromBytes(good));

    struct Damage {
        const char* name;
        std::function<void(std::string&)> apply;
    };
    const auto cut = [](std::size_t length) {
        // The length is captured by value because the outer parameter is gone when the damage is
        // applied.
        return [length](std::string& b) { b.resize(length); };
    };
    // The resource root has a 16-byte header with the count of id entries at 14. Its first entry's
    // target is at 20, where 0x80000000 means a subdirectory at offset 0, the root itself. In a
    // 64-bit image the data directories start at 112 in the optional header, and the resource
    // entry is 16 bytes further.
    const Damage damages[] = {
        {"empty", cut(0)},
        {"cut in the DOS header", cut(0x3C + 2)},
        {"cut in the PE header", cut(l.pe + 10)},
        {"cut in the optional header", cut(l.optional + 100)},
        {"cut in the section table", cut(l.sections + 50)},
        {"cut at the resource root", cut(l.resourceSection + 8)},
        {"cut in the strings", cut((l.resourceSection + l.resourceSectionEnd) / 2)},
        {"cut before the section's end", cut(l.resourceSectionEnd - 1)},
        {"PE header offset far off", [](std::string& b) { put32(b, 0x3C, 0x7FFFFFF0); }},
        {"resource root loops to itself",
         [&](std::string& b) { put32(b, l.resourceSection + 20, 0x80000000u); }},
        {"resource root entries beyond the directory",
         [&](std::string& b) { put16(b, l.resourceSection + 14, 0xFFFF); }},
        {"resource directory far off",
         [&](std::string& b) { put32(b, l.optional + 112 + 16, 0x7FFFFFF0); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // A fresh copy for each case, so that damage does not add up.
        std::string bytes = good;
        d.apply(bytes);
        auto library = LanguageLibrary::fromBytes(bytes);
        if (library) {
            for (std::uint32_t id : {1000u, 1020u, 1024u, 1035u, 1234u}) {
                EXPECT_EQ(library->loadString(id, 1200), u"") << id;
            }
        }
    }
}

}  // namespace
}  // namespace tessary
