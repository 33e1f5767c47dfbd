// The system registry against our export-file reader, over the same keys: the fixtures of
// tests/fixtures/registry are imported into the test machine's registry before the tests run
// (reg import), and the same files are read by RegFileRegistry. Both must give the same answers.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "platform/registry.h"

namespace tessary {
namespace {

constexpr const char* kAnsiFixture = "tessary_ansi.reg";
constexpr const char* kUnicodeFixture = "tessary_unicode.reg";
constexpr const char* kAnsiKey = "SOFTWARE\\TessaryTest\\Ansi";
constexpr const char* kUnicodeKey = "SOFTWARE\\TessaryTest\\Unicode";

std::string fixturePath(const std::string& name) {
    return std::string(TESSARY_SOURCE_DIR) + "/tests/fixtures/registry/" + name;
}

std::string letters(std::size_t count, std::size_t start = 0) {
    std::string text;
    for (std::size_t i = start; i < start + count; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

Bytes largeBinary() {
    Bytes bytes(3000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7) & 0xFF);
    }
    return bytes;
}

std::string describe(const RegValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "text \"" + (text->size() > 40 ? text->substr(0, 40) + "..." : *text) + "\" (" +
               std::to_string(text->size()) + " bytes)";
    }
    if (const auto* number = std::get_if<std::uint32_t>(&value)) {
        return "dword " + std::to_string(*number);
    }
    return "bytes (" + std::to_string(std::get<Bytes>(value).size()) + ")";
}

// Both registries: the system one and the export file the fixtures came from.
class ImportedFixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_system = openSystemRegistry("");
        s_ansi = RegFileRegistry::fromFile(fixturePath(kAnsiFixture));
        s_unicode = RegFileRegistry::fromFile(fixturePath(kUnicodeFixture));
    }
    static void TearDownTestSuite() {
        s_system.reset();
        s_ansi.reset();
        s_unicode.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(s_system->keyExists(Hive::LocalMachine, "SOFTWARE\\TessaryTest"))
            << "the fixtures are not in the registry: import every file of "
               "tests/fixtures/registry with \"reg import\" (wine reg import) first";
        ASSERT_TRUE(s_ansi->keyExists(Hive::LocalMachine, kAnsiKey));
        ASSERT_TRUE(s_unicode->keyExists(Hive::LocalMachine, kUnicodeKey));
    }

    static std::shared_ptr<const RegistryBackend> fileFor(const std::string& fixture) {
        return fixture == kAnsiFixture ? s_ansi : s_unicode;
    }

    static inline std::shared_ptr<const RegistryBackend> s_system;
    static inline std::shared_ptr<const RegistryBackend> s_ansi;
    static inline std::shared_ptr<const RegistryBackend> s_unicode;
};

struct QueryCase {
    const char* fixture;
    const char* key;
    const char* name;
    int type;
    RegValue expected;  // kDefault* when the query must fall back to the default
};

const std::string kDefaultText = "(no value)";
constexpr std::uint32_t kDefaultDword = 0xDEFA017u;
const Bytes kDefaultBytes = {0xEE, 0xEE};

RegValue defaultFor(int type) {
    switch (type) {
        case kRegTypeString:
            return kDefaultText;
        case kRegTypeDword:
            return kDefaultDword;
        default:
            return kDefaultBytes;
    }
}

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.key << " \"" << c.name << "\" type " << c.type;
}

class RegistryQueries : public ImportedFixtures, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(RegistryQueries, SystemAndExportFileGiveTheExpectedValue) {
    const QueryCase& c = GetParam();
    const RegistryAPI system(s_system);
    const RegistryAPI file(fileFor(c.fixture));
    const RegValue fromSystem =
        system.vRegQueryValue(Hive::LocalMachine, c.key, c.name, c.type, defaultFor(c.type));
    const RegValue fromFile =
        file.vRegQueryValue(Hive::LocalMachine, c.key, c.name, c.type, defaultFor(c.type));
    EXPECT_EQ(fromSystem, c.expected) << "system registry: " << describe(fromSystem);
    EXPECT_EQ(fromFile, c.expected) << "export file: " << describe(fromFile);
}

const QueryCase kQueries[] = {
    // Strings of a REGEDIT4 export: single-byte text of the Western code page.
    {kAnsiFixture, kAnsiKey, "Text", kRegTypeString, std::string("Quenmar Orlune")},
    {kAnsiFixture, kAnsiKey, "text", kRegTypeString, std::string("Quenmar Orlune")},
    {kAnsiFixture, kAnsiKey, "Root Path", kRegTypeString,
     std::string("C:\\Program Files\\Meridane\\")},
    {kAnsiFixture, kAnsiKey, "Accented", kRegTypeString,
     std::string("Caf\u00e9 cr\u00e8me \u20ac 5")},
    {kAnsiFixture, kAnsiKey, "Quoted", kRegTypeString, std::string("say \"hi\"")},
    {kAnsiFixture, kAnsiKey, "Empty", kRegTypeString, std::string()},
    {kAnsiFixture, kAnsiKey, "", kRegTypeString, std::string("the default value")},
    {kAnsiFixture, kAnsiKey, "Expand", kRegTypeString, std::string("%SystemRoot%\\Tessary")},
    // DWORDs, among them the version pair of a 4.0.4.101 host.
    {kAnsiFixture, kAnsiKey, "Version Number", kRegTypeDword, std::uint32_t{0x40000}},
    {kAnsiFixture, kAnsiKey, "Build Number", kRegTypeDword, std::uint32_t{0x40065}},
    {kAnsiFixture, kAnsiKey, "Zero", kRegTypeDword, std::uint32_t{0}},
    {kUnicodeFixture, kUnicodeKey, "Dword", kRegTypeDword, std::uint32_t{0xFFFFFFFFu}},
    {kUnicodeFixture, "SOFTWARE\\TessaryTest\\Unicode\\Nested\\Deeper", "Level", kRegTypeDword,
     std::uint32_t{3}},
    // Raw bytes, also more than the string buffer holds, and none at all.
    {kAnsiFixture, kAnsiKey, "Bytes", kRegTypeBinary, Bytes{0x01, 0x02, 0x03, 0xFF}},
    {kAnsiFixture, kAnsiKey, "NoBytes", kRegTypeBinary, Bytes{}},
    {kUnicodeFixture, kUnicodeKey, "Large", kRegTypeBinary, largeBinary()},
    // Raw bytes are the stored data whatever its type.
    {kAnsiFixture, kAnsiKey, "Zero", kRegTypeBinary, Bytes{0, 0, 0, 0}},
    {kUnicodeFixture, kUnicodeKey, "Qword", kRegTypeBinary, Bytes{1, 0, 0, 0, 0, 0, 0, 0}},
    // Text outside the ANSI code page keeps every character.
    {kUnicodeFixture, kUnicodeKey, "Greek", kRegTypeString,
     std::string("\u03a9\u03bc\u03ad\u03b3\u03b1")},
    {kUnicodeFixture, kUnicodeKey, "Umlaut", kRegTypeString,
     std::string("Gr\u00fc\u00dfe aus K\u00f6ln")},
    {kUnicodeFixture, kUnicodeKey, "Outside", kRegTypeString, std::string("\U0001F600 smile")},
    {kUnicodeFixture, kUnicodeKey, "Expand", kRegTypeString,
     std::string("%ProgramFiles%\\Gr\u00fc\u00df")},
    // The 1024-character buffer: 1023 characters and the NUL fit, one more does not. Characters
    // count, not bytes: 1023 Greek letters take 2046 bytes of UTF-8 and still fit.
    {kUnicodeFixture, kUnicodeKey, "Long1023", kRegTypeString, letters(1023)},
    {kUnicodeFixture, kUnicodeKey, "Greek1023", kRegTypeString, repeated("\u03a9", 1023)},
    {kUnicodeFixture, kUnicodeKey, "Long1024", kRegTypeString, kDefaultText},
    {kUnicodeFixture, kUnicodeKey, "Long1500", kRegTypeString, kDefaultText},
    // A value of another type than the one asked for gives the default.
    {kAnsiFixture, kAnsiKey, "Text", kRegTypeDword, kDefaultDword},
    {kAnsiFixture, kAnsiKey, "Build Number", kRegTypeString, kDefaultText},
    {kUnicodeFixture, kUnicodeKey, "Multi", kRegTypeString, kDefaultText},
    {kUnicodeFixture, kUnicodeKey, "Qword", kRegTypeDword, kDefaultDword},
    // Missing values and keys give the default.
    {kAnsiFixture, kAnsiKey, "Missing", kRegTypeString, kDefaultText},
    {kAnsiFixture, kAnsiKey, "Missing", kRegTypeDword, kDefaultDword},
    {kAnsiFixture, kAnsiKey, "Missing", kRegTypeBinary, kDefaultBytes},
    {kAnsiFixture, "SOFTWARE\\TessaryTest\\Empty", "Text", kRegTypeString, kDefaultText},
    {kAnsiFixture, "SOFTWARE\\TessaryTest\\Nowhere", "Text", kRegTypeString, kDefaultText},
    // Key names compare without regard to case; a trailing separator is allowed, as the server's
    // own "Software\Meridane\" key is named.
    {kAnsiFixture, "software\\tessarytest\\ANSI", "Text", kRegTypeString,
     std::string("Quenmar Orlune")},
    {kAnsiFixture, "SOFTWARE\\TessaryTest\\Ansi\\", "Version Number", kRegTypeDword,
     std::uint32_t{0x40000}},
};

INSTANTIATE_TEST_SUITE_P(Imported, RegistryQueries, ::testing::ValuesIn(kQueries));

TEST_F(ImportedFixtures, KeysExistAlikeInBoth) {
    const std::pair<const char*, bool> cases[] = {
        {"SOFTWARE\\TessaryTest", true},
        {kAnsiKey, true},
        {"SOFTWARE\\TessaryTest\\Empty", true},
        {"SOFTWARE\\TessaryTest\\Unicode\\Nested", true},
        {"SOFTWARE\\TessaryTest\\Unicode\\Nested\\Deeper", true},
        {"Software\\tessarytest\\unicode\\nested\\DEEPER", true},
        {"SOFTWARE\\TessaryTest\\Ansi\\", true},
        {"SOFTWARE\\TessaryTest\\Ansi\\Text", false},  // a value is no key
        {"SOFTWARE\\TessaryTest\\Nowhere", false},
        {"SOFTWARE\\TessaryTest\\Unicode\\Deeper", false},
    };
    const RegistryAPI system(s_system);
    for (const auto& [key, exists] : cases) {
        EXPECT_EQ(system.bRegKeyExists(Hive::LocalMachine, key), exists) << "system: " << key;
        const auto& file = std::string(key).find("Unicode") != std::string::npos ||
                                   std::string(key).find("unicode") != std::string::npos
                               ? s_unicode
                               : s_ansi;
        EXPECT_EQ(RegistryAPI(file).bRegKeyExists(Hive::LocalMachine, key), exists)
            << "export file: " << key;
    }
}

// Below the helpers: the raw data of every value is the same, type and bytes, except the strings
// the system's buffer cannot hold.
TEST_F(ImportedFixtures, BackendsGiveTheSameRawData) {
    struct Value {
        const char* fixture;
        const char* key;
        const char* name;
    };
    const Value values[] = {
        {kAnsiFixture, kAnsiKey, ""},
        {kAnsiFixture, kAnsiKey, "Text"},
        {kAnsiFixture, kAnsiKey, "Root Path"},
        {kAnsiFixture, kAnsiKey, "Accented"},
        {kAnsiFixture, kAnsiKey, "Empty"},
        {kAnsiFixture, kAnsiKey, "Version Number"},
        {kAnsiFixture, kAnsiKey, "Bytes"},
        {kAnsiFixture, kAnsiKey, "NoBytes"},
        {kAnsiFixture, kAnsiKey, "Expand"},
        {kUnicodeFixture, kUnicodeKey, "Greek"},
        {kUnicodeFixture, kUnicodeKey, "Outside"},
        {kUnicodeFixture, kUnicodeKey, "Long1023"},
        {kUnicodeFixture, kUnicodeKey, "Dword"},
        {kUnicodeFixture, kUnicodeKey, "Large"},
        {kUnicodeFixture, kUnicodeKey, "Multi"},
        {kUnicodeFixture, kUnicodeKey, "Qword"},
        {kUnicodeFixture, kUnicodeKey, "Expand"},
        {kAnsiFixture, kAnsiKey, "Missing"},
    };
    for (const Value& v : values) {
        const auto fromSystem = s_system->query(Hive::LocalMachine, v.key, v.name);
        const auto fromFile = fileFor(v.fixture)->query(Hive::LocalMachine, v.key, v.name);
        ASSERT_EQ(fromSystem.has_value(), fromFile.has_value()) << v.key << " " << v.name;
        if (fromSystem) {
            EXPECT_EQ(fromSystem->type, fromFile->type) << v.key << " " << v.name;
            EXPECT_EQ(fromSystem->bytes, fromFile->bytes) << v.key << " " << v.name;
        }
    }
    // A string longer than the buffer: the system's query fails, the export file has it whole;
    // the helpers above turn both into the default.
    EXPECT_FALSE(s_system->query(Hive::LocalMachine, kUnicodeKey, "Long1500"));
    ASSERT_TRUE(s_unicode->query(Hive::LocalMachine, kUnicodeKey, "Long1500"));
    EXPECT_EQ(s_unicode->query(Hive::LocalMachine, kUnicodeKey, "Long1500")->bytes.size(), 1500u);
}

// A key written by a 32-bit program on a 64-bit system lives in the 32-bit view only; the system
// registry finds it there, and a key of the native view still wins over one of the 32-bit view.
TEST(SystemRegistryViews, AKeyMissingInTheNativeViewIsReadFromThe32BitView) {
    const wchar_t* both = L"SOFTWARE\\TessaryViewTest";
    struct Written {
        REGSAM view;
        const wchar_t* key;
        const wchar_t* value;
    };
    const Written writes[] = {
        {KEY_WOW64_32KEY, L"SOFTWARE\\TessaryViewTest\\Only32", L"thirty-two"},
        {KEY_WOW64_32KEY, L"SOFTWARE\\TessaryViewTest\\Both", L"thirty-two"},
        {KEY_WOW64_64KEY, L"SOFTWARE\\TessaryViewTest\\Both", L"native"},
    };
    for (const Written& w : writes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, w.key, 0, nullptr, 0, KEY_WRITE | w.view,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"View", 0, REG_SZ, reinterpret_cast<const BYTE*>(w.value),
                       static_cast<DWORD>((wcslen(w.value) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    const auto system = openSystemRegistry("");
    const auto text = [&](const char* key) {
        const auto data = system->query(Hive::LocalMachine, key, "View");
        return data ? std::string(data->bytes.begin(), data->bytes.end()) : std::string("(none)");
    };
    EXPECT_TRUE(system->keyExists(Hive::LocalMachine, "SOFTWARE\\TessaryViewTest\\Only32"));
    EXPECT_EQ(text("SOFTWARE\\TessaryViewTest\\Only32"), "thirty-two");
    EXPECT_EQ(text("SOFTWARE\\TessaryViewTest\\Both"), "native");
    EXPECT_FALSE(system->keyExists(Hive::LocalMachine, "SOFTWARE\\TessaryViewTest\\Neither"));
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, both);  // the native view
        HKEY root = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, &root) ==
            ERROR_SUCCESS) {
            RegDeleteTreeW(root, L"TessaryViewTest");
            RegCloseKey(root);
        }
    }
}

}  // namespace
}  // namespace tessary
