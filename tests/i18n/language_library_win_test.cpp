// Our reader of language libraries against the system's loader: LoadLibraryExW as a data file and
// LoadStringW over the same files must give the same count and text for every string id.

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "i18n/pe_image_builder.h"
#include "platform/files.h"
#include "platform/language_library.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

constexpr int kLookupBuffer = 1200;

// The language libraries of the build: the test libraries and the demo ones beside the program.
struct BuiltLibrary {
    std::string kind;  // "Test" or "Demo"
    std::string path;
};

void PrintTo(const BuiltLibrary& library, std::ostream* os) {
    *os << library.path;
}

std::vector<BuiltLibrary> builtLibraries() {
    std::vector<BuiltLibrary> found;
    const std::pair<const char*, const char*> folders[] = {{"Test", TESSARY_TEST_LANG_DIR},
                                                           {"Demo", TESSARY_DEMO_LANG_DIR}};
    for (const auto& [kind, folder] : folders) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && entry.path().extension() == ".dll") {
                found.push_back({kind, entry.path().string()});
            }
        }
    }
    return found;
}

// The system's loader, called as directly as it gets.
class SystemModule {
public:
    explicit SystemModule(const std::string& path) {
        std::wstring wide(path.begin(), path.end());  // the build's paths are ASCII
        for (wchar_t& c : wide) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        m_module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~SystemModule() {
        if (m_module != nullptr) {
            FreeLibrary(m_module);
        }
    }
    SystemModule(const SystemModule&) = delete;
    SystemModule& operator=(const SystemModule&) = delete;

    explicit operator bool() const { return m_module != nullptr; }

    std::u16string loadString(unsigned id, int bufferChars) const {
        std::wstring buffer(static_cast<std::size_t>(bufferChars), L'\0');
        const int count = LoadStringW(m_module, id, buffer.data(), bufferChars);
        return count > 0 ? std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                                          static_cast<std::size_t>(count))
                         : std::u16string();
    }

private:
    HMODULE m_module = nullptr;
};

std::string shortText(const std::u16string& text) {
    const std::string utf8 = utf16ToUtf8(text);
    return utf8.size() > 60 ? utf8.substr(0, 60) + "..." : utf8;
}

class EveryLibrary : public ::testing::TestWithParam<BuiltLibrary> {};

TEST(BuiltLibraries, AreThere) {
    // The comparisons below run over whatever the build made; without libraries they prove nothing.
    const auto libraries = builtLibraries();
    EXPECT_GE(libraries.size(), 2u);
    for (const BuiltLibrary& library : libraries) {
        EXPECT_TRUE(SystemModule(library.path)) << library.path << ": the system does not load it";
    }
}

TEST_P(EveryLibrary, EveryIdGivesTheSameTextAsLoadStringW) {
    const std::string& path = GetParam().path;
    const SystemModule system(path);
    ASSERT_TRUE(system) << path;
    const auto ours = LanguageLibrary::parseFile(path);
    ASSERT_TRUE(ours) << path;

    std::size_t texts = 0;
    std::size_t mismatches = 0;
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        const std::u16string expected = system.loadString(id, kLookupBuffer);
        const std::u16string actual = ours->loadString(id, kLookupBuffer);
        texts += expected.empty() ? 0 : 1;
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << path << " id " << id << ": LoadStringW gives " << expected.size()
                          << " \"" << shortText(expected) << "\", we give " << actual.size()
                          << " \"" << shortText(actual) << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0u) << path;
    EXPECT_GT(texts, 10u) << path << ": too few texts for the comparison to mean anything";
}

TEST_P(EveryLibrary, SmallBuffersCutAlike) {
    const std::string& path = GetParam().path;
    const SystemModule system(path);
    ASSERT_TRUE(system) << path;
    const auto ours = LanguageLibrary::parseFile(path);
    ASSERT_TRUE(ours) << path;
    for (unsigned id = 1000; id <= 1300; ++id) {
        const auto length = static_cast<int>(system.loadString(id, 65536).size());
        for (int buffer : {1, 2, 5, length, length + 1, length + 2}) {
            if (buffer < 1) {
                continue;
            }
            EXPECT_EQ(ours->loadString(id, static_cast<std::size_t>(buffer)),
                      system.loadString(id, buffer))
                << path << " id " << id << " buffer " << buffer;
        }
    }
}

// The program's own lookup on Windows goes through the system's loader; it gives what LoadStringW
// gives, also with the high bits of an id set (only the low 16 bits name a string).
TEST_P(EveryLibrary, TheProgramsLookupIsTheSystemsOne) {
    const std::string& path = GetParam().path;
    const SystemModule system(path);
    const auto loaded = LanguageLibrary::load(path);
    ASSERT_TRUE(system) << path;
    ASSERT_TRUE(loaded) << path;
    for (unsigned id = 990; id <= 1300; ++id) {
        const std::u16string expected = system.loadString(id, kLookupBuffer);
        EXPECT_EQ(loaded->loadString(id, kLookupBuffer), expected) << path << " id " << id;
        EXPECT_EQ(loaded->loadString(id + 0x10000, kLookupBuffer), expected)
            << path << " id " << id;
    }
    EXPECT_EQ(loaded->loadString(1035, 0), u"");
}

std::string libraryName(const ::testing::TestParamInfo<BuiltLibrary>& info) {
    std::string name = info.param.kind + "_" + fs::path(info.param.path).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Built, EveryLibrary, ::testing::ValuesIn(builtLibraries()), libraryName);

// Files that are no library: both refuse them.
TEST(NoLibrary, BothRefuseIt) {
    test::TempFolder folder;
    std::string good;
    ASSERT_TRUE(readBytes(std::string(TESSARY_TEST_LANG_DIR) + "/Tessary_DEU.dll", good).ok);
    const std::pair<const char*, std::string> files[] = {
        {"empty.dll", ""},
        {"text.dll", "This is no library.\r\n"},
        {"dos-header-only.dll", good.substr(0, 0x40)},
        {"cut-in-pe-header.dll", good.substr(0, 0x80)},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = joinPath(folder.path(), name);
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_FALSE(SystemModule(path)) << name << ": the system loads it";
        EXPECT_FALSE(LanguageLibrary::parseFile(path)) << name << ": our reader reads it";
        EXPECT_FALSE(LanguageLibrary::load(path)) << name;
    }
    EXPECT_FALSE(LanguageLibrary::load(joinPath(folder.path(), "missing.dll")));
    EXPECT_FALSE(LanguageLibrary::load(folder.path()));
}

// Images of our own making, in shapes the resource compiler does not write: both readers must
// still agree.
struct ImageCase {
    const char* name;
    std::vector<test::StringBlock> blocks;
    bool pe32Plus;
};

// Block 4096 holds ids 65520..65535; only its last entry has a text.
test::StringBlock lastBlock() {
    test::StringBlock block{4096, 0x0407, {}};
    block.strings[15] = u"id 65535";
    return block;
}

TEST(BuiltImages, GiveTheSameTextsAsLoadStringW) {
    const std::u16string longest(65535, u'x');
    const ImageCase cases[] = {
        {"32-bit image", {{64, 0x0407, {u"a", u"", u"c"}}}, false},
        {"empty entries between texts", {{1, 0x0409, {u"", u"one", u"", u"", u"four"}}}, true},
        {"neutral language", {{65, 0x0000, {u"neutral"}}}, true},
        {"last block", {lastBlock()}, true},
        {"longest string", {{2, 0x0409, {longest}}}, true},
        {"blocks far apart", {{1, 0x0409, {u"zero"}}, {3000, 0x0409, {u"far"}}}, true},
    };
    test::TempFolder folder;
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = joinPath(folder.path(), "image.dll");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << test::buildPeImage(c.blocks, c.pe32Plus).bytes;
        const auto ours = LanguageLibrary::parseFile(path);
        ASSERT_TRUE(ours);
        {
            const SystemModule system(path);
            ASSERT_TRUE(system);
            for (const test::StringBlock& block : c.blocks) {
                const unsigned first = (block.block - 1u) * 16u;
                for (unsigned id = first; id < first + 16; ++id) {
                    for (int buffer : {1, 3, kLookupBuffer, 65536}) {
                        EXPECT_EQ(ours->loadString(id, static_cast<std::size_t>(buffer)),
                                  system.loadString(id, buffer))
                            << "id " << id << " buffer " << buffer;
                    }
                }
            }
        }
    }
}

// A block listed in several languages: the system takes the one of the user's interface
// language (or a fallback); our reader takes the first listed. Language libraries hold one
// language each, so the difference never shows with them; this records it.
TEST(BuiltImages, ABlockInSeveralLanguagesIsWhereTheReadersDiffer) {
    const std::vector<test::StringBlock> blocks = {
        {64, 0x0407, {u"Deutsch"}},
        {64, 0x0409, {u"English"}},
    };
    test::TempFolder folder;
    const std::string path = joinPath(folder.path(), "two-languages.dll");
    std::ofstream(path, std::ios::binary) << test::buildPeImage(blocks).bytes;
    const auto ours = LanguageLibrary::parseFile(path);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->loadString(1008, kLookupBuffer), u"Deutsch");
    const SystemModule system(path);
    ASSERT_TRUE(system);
    const std::u16string chosen = system.loadString(1008, kLookupBuffer);
    EXPECT_TRUE(chosen == u"Deutsch" || chosen == u"English") << shortText(chosen);
    std::cout << "[ note     ] a block in German and English: the system gives \""
              << shortText(chosen) << "\" (user interface language " << GetUserDefaultUILanguage()
              << "), our reader \"Deutsch\"\n";
}

}  // namespace
}  // namespace tessary
