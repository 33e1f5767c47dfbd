/*
 * Checks the reader of registry export files and the query layer over it, wholly in memory. A test
 * writes the body of an export, exportFile adds the header and encoding of one Form, and apiFor
 * turns the bytes into a registry that can be queried. Tests whose point is not the encoding run
 * the same body through each Form and expect the same answers. A missing or unsuitable value gives
 * the caller's default; an exception is expected only for a value type that queries do not
 * support.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {
namespace {

// How an export file is stored. The body of a REGEDIT4 case is Windows-1252 text, every other
// body is UTF-8.
enum class Form { Regedit4, Unicode, UnicodeNoBom, Utf8 };

// Names the form in failure messages. As the switch has no default label, a compiler can warn when
// a Form is added without a name.
const char* formName(Form form) {
    switch (form) {
        case Form::Regedit4:
            return "REGEDIT4";
        case Form::Unicode:
            return "5.00 UTF-16LE";
        case Form::UnicodeNoBom:
            return "5.00 UTF-16LE without BOM";
        case Form::Utf8:
            return "5.00 UTF-8";
    }
    return "?";
}

// Puts a header line and a blank line before the body. For Regedit4 the body passes byte for byte,
// while the two UTF-16 forms convert it from UTF-8, so a body with non-ASCII text must already be
// in the encoding its form expects.
std::string exportFile(Form form, const std::string& body) {
    const std::string v5 = "Windows Registry Editor Version 5.00\r\n\r\n" + body;
    switch (form) {
        case Form::Regedit4:
            return "REGEDIT4\r\n\r\n" + body;
        case Form::Unicode:
            return utf8ToUtf16LeWithBom(v5);
        case Form::UnicodeNoBom:
            // Drops the two bytes of the byte order mark, so the reader has to recognise UTF-16LE
            // without it.
            return utf8ToUtf16LeWithBom(v5).substr(2);
        case Form::Utf8:
            return v5;
    }
    return {};
}

RegistryAPI apiFor(const std::string& bytes) {
    return RegistryAPI(RegFileRegistry::fromBytes(bytes));
}

// Defaults no export in these tests holds, so a default answer is told apart from a real one.
const std::string kDefaultText = "(no value)";
constexpr std::uint32_t kDefaultDword = 0xDEFA017u;
const Bytes kDefaultBytes = {0xEE, 0xEE};

// The default has the kind that a good answer to the query would have. Types other than string and
// dword get bytes, which the raw-bytes rows rely on.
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

// Lets a row say that the default is expected. It is an empty optional and not a value;
// QueriesAnswerFromTheExport puts defaultFor(type) in its place.
constexpr std::nullopt_t DEFAULT = std::nullopt;

std::string repeated(char c, std::size_t n) {
    return std::string(n, c);
}
// For characters of more than one byte: \xC3\xA9 taken 1023 times is 1023 characters but 2046
// bytes, which tells a limit in characters from one in bytes.
std::string repeated(const std::string& part, std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += part;
    }
    return text;
}

const std::string kRootPath = "SOFTWARE\\Meridane\\CommServer\\1.0";
// The key of kRootPath with its hive in front, as a key line names the hive in the text while a
// query passes it as a separate argument. The two must stay in step.
const std::string kRootKeyLine = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\CommServer\\1.0]\r\n";

struct QueryCase {
    const char* label;
    std::vector<Form> forms;  // the case holds in each of these forms
    // Follows the header that exportFile adds. Non-ASCII text fits one encoding only: an e with
    // acute accent is \xE9 for REGEDIT4 but \xC3\xA9 for version 5, so such rows list kRegedit4 or
    // kVersion5 and not kAllForms.
    std::string body;
    std::string key;
    std::string name;
    // The kind asked for, which need not be the kind stored: 1 asks for text, 4 for a dword, 3 for
    // the bytes of whatever is there. A stored dword:01020304 gives {4, 3, 2, 1} for 3, low byte
    // first.
    int type;
    // An empty string or empty Bytes is a real answer that was found; only an empty optional means
    // the default.
    std::optional<RegValue> expected;  // DEFAULT: the query gives the default back
};

const std::vector<Form> kAllForms = {Form::Regedit4, Form::Unicode, Form::UnicodeNoBom, Form::Utf8};
const std::vector<Form> kRegedit4 = {Form::Regedit4};
// The layout of strings written as hex goes by the version in the header, not by the encoding of
// the file: hex(2) holds UTF-16LE in all three forms, even the UTF-8 one.
const std::vector<Form> kVersion5 = {Form::Unicode, Form::UnicodeNoBom, Form::Utf8};

// Lines of a body take effect from top to bottom, and names are compared without case. A later
// line replaces a value, so "x"="1" followed by "X"=dword:00000002 answers 2 for x. A deletion
// removes what stood before it, and the key may be listed again afterwards. After a deletion line
// or a broken key line no key is current, so value lines are dropped until the next good key line.
// Text too long for the buffer gives the default and not a shortened text: 1023 characters fit,
// 1024 do not.
const std::vector<QueryCase>& queryCases() {
    // clang-format off
    static const std::vector<QueryCase> cases = {
        // Strings and their escapes.
        {"string with escaped backslashes", kAllForms, kRootKeyLine + "\"Root Path\"=\"C:\\\\Orlune\\\\\"\r\n", kRootPath, "Root Path", 1, RegValue(std::string("C:\\Orlune\\"))},
        {"string with escaped quotes", kAllForms, kRootKeyLine + "\"Say\"=\"He said \\\"hi\\\"\"\r\n", kRootPath, "Say", 1, RegValue(std::string("He said \"hi\""))},
        {"empty string", kAllForms, kRootKeyLine + "\"Empty\"=\"\"\r\n", kRootPath, "Empty", 1, RegValue(std::string())},
        {"value name holding = and an escaped quote", kAllForms, kRootKeyLine + "\"a=\\\"b\"=\"c\"\r\n", kRootPath, "a=\"b", 1, RegValue(std::string("c"))},
        {"blanks around =", kAllForms, kRootKeyLine + "\"Spaced\" = \"x\"\r\n", kRootPath, "Spaced", 1, RegValue(std::string("x"))},
        {"default value @", kAllForms, kRootKeyLine + "@=\"Standard\"\r\n", kRootPath, "", 1, RegValue(std::string("Standard"))},
        {"REGEDIT4 text is Windows-1252", kRegedit4, kRootKeyLine + "\"Name\"=\"Caf\xE9 \x80\"\r\n", kRootPath, "Name", 1, RegValue(std::string("Caf\xC3\xA9 \xE2\x82\xAC"))},
        {"version 5 text keeps its characters", kVersion5, kRootKeyLine + "\"Name\"=\"Caf\xC3\xA9 \xE2\x82\xAC\"\r\n", kRootPath, "Name", 1, RegValue(std::string("Caf\xC3\xA9 \xE2\x82\xAC"))},
        {"1023 characters fit the buffer", kAllForms, kRootKeyLine + "\"Long\"=\"" + repeated('x', 1023) + "\"\r\n", kRootPath, "Long", 1, RegValue(repeated('x', 1023))},
        {"1024 characters do not fit the buffer", kAllForms, kRootKeyLine + "\"Long\"=\"" + repeated('x', 1024) + "\"\r\n", kRootPath, "Long", 1, DEFAULT},
        {"buffer counts characters, not UTF-8 bytes", kVersion5, kRootKeyLine + "\"Long\"=\"" + repeated("\xC3\xA9", 1023) + "\"\r\n", kRootPath, "Long", 1, RegValue(repeated("\xC3\xA9", 1023))},
        {"string with text after its closing quote", kAllForms, kRootKeyLine + "\"Bad\"=\"x\" y\r\n", kRootPath, "Bad", 1, DEFAULT},
        {"string without closing quote", kAllForms, kRootKeyLine + "\"Bad\"=\"x\r\n", kRootPath, "Bad", 1, DEFAULT},

        // DWORDs.
        {"dword", kAllForms, "[HKEY_LOCAL_MACHINE\\Software\\Meridane]\r\n\"Version Number\"=dword:00040000\r\n", "Software\\Meridane", "Version Number", 4, RegValue(std::uint32_t{0x40000})},
        {"dword with letters in either case", kAllForms, "[HKEY_LOCAL_MACHINE\\Software\\Meridane]\r\n\"Build Number\"=dword:0004aBcD\r\n", "Software\\Meridane", "Build Number", 4, RegValue(std::uint32_t{0x4ABCD})},
        {"dword of fewer digits", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:1f\r\n", "A", "d", 4, RegValue(std::uint32_t{0x1F})},
        {"dword ffffffff", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:ffffffff\r\n", "A", "d", 4, RegValue(std::uint32_t{0xFFFFFFFF})},
        {"dword of nine digits", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:000000001\r\n", "A", "d", 4, DEFAULT},
        {"dword that is not hexadecimal", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:12g4\r\n", "A", "d", 4, DEFAULT},
        {"dword without digits", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:\r\n", "A", "d", 4, DEFAULT},
        {"dword asked as string", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:00000005\r\n", "A", "d", 1, DEFAULT},
        {"string of four bytes asked as dword", kAllForms, "[HKLM\\A]\r\n\"s\"=\"1234\"\r\n", "A", "s", 4, DEFAULT},
        {"dword typed as hex(4)", kAllForms, "[HKLM\\A]\r\n\"d\"=hex(4):0a,01,00,00\r\n", "A", "d", 4, RegValue(std::uint32_t{0x10A})},
        {"qword asked as dword", kAllForms, "[HKLM\\A]\r\n\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n", "A", "q", 4, DEFAULT},

        // Raw bytes: whatever the value is.
        {"binary", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:00,ff,7F\r\n", "A", "b", 3, RegValue(Bytes{0x00, 0xFF, 0x7F})},
        {"binary over continuation lines", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:01,02,03,\\\r\n  04,05,\\\r\n  06\r\n", "A", "b", 3, RegValue(Bytes{1, 2, 3, 4, 5, 6})},
        {"continuation lines with LF only", kAllForms, "[HKLM\\A]\n\"b\"=hex:01,\\\n\t02\n", "A", "b", 3, RegValue(Bytes{1, 2})},
        {"continuation lines do not become values", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:01,\\\r\n  \"x\"=\"y\"\r\n", "A", "x", 1, DEFAULT},
        {"value after a continued list", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:01,\\\r\n  02\r\n\"after\"=\"ok\"\r\n", "A", "after", 1, RegValue(std::string("ok"))},
        {"empty binary", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:\r\n", "A", "b", 3, RegValue(Bytes{})},
        {"binary with a byte of three digits", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:01,002\r\n", "A", "b", 3, DEFAULT},
        {"binary with a stray character", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:01,zz\r\n", "A", "b", 3, DEFAULT},
        {"binary asked as string", kAllForms, "[HKLM\\A]\r\n\"b\"=hex:41,42\r\n", "A", "b", 1, DEFAULT},
        {"dword as raw bytes", kAllForms, "[HKLM\\A]\r\n\"d\"=dword:01020304\r\n", "A", "d", 3, RegValue(Bytes{4, 3, 2, 1})},
        {"string as raw bytes", kAllForms, "[HKLM\\A]\r\n\"s\"=\"AB\"\r\n", "A", "s", 3, RegValue(Bytes{'A', 'B'})},
        {"multi-string keeps its bytes", kAllForms, "[HKLM\\A]\r\n\"m\"=hex(7):41,00,00,00\r\n", "A", "m", 3, RegValue(Bytes{0x41, 0, 0, 0})},
        {"multi-string asked as string", kAllForms, "[HKLM\\A]\r\n\"m\"=hex(7):41,00,00,00\r\n", "A", "m", 1, DEFAULT},
        {"hex( without its type", kAllForms, "[HKLM\\A]\r\n\"b\"=hex():01\r\n", "A", "b", 3, DEFAULT},
        {"hex without its colon", kAllForms, "[HKLM\\A]\r\n\"b\"=hex 01\r\n", "A", "b", 3, DEFAULT},

        // Strings written as hex: UTF-16LE in version 5, single-byte in REGEDIT4.
        {"expand-string in version 5", kVersion5, "[HKLM\\A]\r\n\"p\"=hex(2):25,00,41,00,25,00,e9,00,00,00\r\n", "A", "p", 1, RegValue(std::string("%A%\xC3\xA9"))},
        {"expand-string in REGEDIT4", kRegedit4, "[HKLM\\A]\r\n\"p\"=hex(2):25,41,25,e9,00\r\n", "A", "p", 1, RegValue(std::string("%A%\xC3\xA9"))},
        {"expand-string over continuation lines", kVersion5, "[HKLM\\A]\r\n\"p\"=hex(2):43,00,3a,00,\\\r\n  5c,00,00,00\r\n", "A", "p", 1, RegValue(std::string("C:\\"))},
        {"hex(1) string ends at its NUL", kVersion5, "[HKLM\\A]\r\n\"s\"=hex(1):41,00,00,00,42,00\r\n", "A", "s", 1, RegValue(std::string("A"))},
        {"expand-string as raw bytes is UTF-8", kVersion5, "[HKLM\\A]\r\n\"p\"=hex(2):e9,00,00,00\r\n", "A", "p", 3, RegValue(Bytes{0xC3, 0xA9})},

        // Key paths and value names.
        {"key path in another case", kAllForms, kRootKeyLine + "\"Root Path\"=\"x\"\r\n", "software\\MERIDANE\\commserver\\1.0", "Root Path", 1, RegValue(std::string("x"))},
        {"key path with a trailing backslash", kAllForms, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane]\r\n\"Version Number\"=dword:00040000\r\n", "Software\\Meridane\\", "Version Number", 4, RegValue(std::uint32_t{0x40000})},
        {"key line with a trailing backslash", kAllForms, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\]\r\n\"v\"=dword:00000001\r\n", "SOFTWARE\\Meridane", "v", 4, RegValue(std::uint32_t{1})},
        {"key path with Latin-1 letters in another case", kVersion5, "[HKLM\\Caf\xC3\xA9]\r\n\"v\"=dword:00000002\r\n", "CAF\xC3\x89", "v", 4, RegValue(std::uint32_t{2})},
        {"value name in another case", kAllForms, "[HKLM\\A]\r\n\"Version Number\"=dword:00000003\r\n", "A", "VERSION number", 4, RegValue(std::uint32_t{3})},
        {"HKLM abbreviation", kAllForms, "[HKLM\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]\r\n\"MajorVersion\"=dword:00000001\r\n", "SOFTWARE\\Quenmar Systems\\Quenmar Orlune", "MajorVersion", 4, RegValue(std::uint32_t{1})},
        {"sections of one key are merged", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n[HKLM\\B]\r\n[HKLM\\a]\r\n\"y\"=\"2\"\r\n", "A", "x", 1, RegValue(std::string("1"))},
        {"a later line sets the value again", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n\"X\"=dword:00000002\r\n", "A", "x", 4, RegValue(std::uint32_t{2})},
        {"values of the hive itself", kAllForms, "[HKEY_LOCAL_MACHINE]\r\n\"x\"=\"1\"\r\n", "", "x", 1, RegValue(std::string("1"))},
        {"the key names the value's own key, not a parent", kAllForms, "[HKLM\\A\\B]\r\n\"x\"=\"1\"\r\n", "A", "x", 1, DEFAULT},
        {"a doubled backslash names no key", kAllForms, "[HKLM\\A\\B]\r\n\"x\"=\"1\"\r\n", "A\\\\B", "x", 1, DEFAULT},

        // Missing things give the default.
        {"missing value", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n", "A", "y", 1, DEFAULT},
        {"missing key", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n", "B", "x", 4, DEFAULT},
        {"missing key, raw bytes", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n", "B", "x", 3, DEFAULT},
        {"value of another hive", kAllForms, "[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n", "A", "x", 1, DEFAULT},
        {"value before any key line", kAllForms, "\"x\"=\"1\"\r\n[HKLM\\A]\r\n", "A", "x", 1, DEFAULT},
        {"no header: not an export", {}, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n", "A", "x", 1, DEFAULT},

        // Comments, deletions and lines that are not understood.
        {"commented value", kAllForms, "[HKLM\\A]\r\n; \"x\"=\"1\"\r\n", "A", "x", 1, DEFAULT},
        {"commented key line", kAllForms, "[HKLM\\A]\r\n;[HKLM\\B]\r\n\"x\"=\"1\"\r\n", "A", "x", 1, RegValue(std::string("1"))},
        {"deleted value", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n[HKLM\\A]\r\n\"X\"=-\r\n", "A", "x", 1, DEFAULT},
        {"deleting a missing value is harmless", kAllForms, "[HKLM\\A]\r\n\"y\"=-\r\n\"x\"=\"1\"\r\n", "A", "x", 1, RegValue(std::string("1"))},
        {"deleted key", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n[-HKLM\\a]\r\n", "A", "x", 1, DEFAULT},
        {"deleted parent key", kAllForms, "[HKLM\\A\\B]\r\n\"x\"=\"1\"\r\n[-HKEY_LOCAL_MACHINE\\A]\r\n", "A\\B", "x", 1, DEFAULT},
        {"values after a deletion line go nowhere", kAllForms, "[HKLM\\A]\r\n[-HKLM\\B]\r\n\"x\"=\"1\"\r\n", "A", "x", 1, DEFAULT},
        {"key listed again after its deletion", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n[-HKLM\\A]\r\n[HKLM\\A]\r\n\"y\"=\"2\"\r\n", "A", "y", 1, RegValue(std::string("2"))},
        {"values after a broken key line go nowhere", kAllForms, "[HKLM\\A]\r\n\"x\"=\"1\"\r\n[HKLM\\B\r\n\"x\"=\"2\"\r\n", "A", "x", 1, RegValue(std::string("1"))},
        {"lines not understood are skipped", kAllForms, "[HKLM\\A]\r\ngarbage\r\n\"b\"=\"open\r\n\"c\"=dword:zz\r\n\"d\"\r\n\"e\"=hex(2\r\n=\"x\"\r\n\"ok\"=\"2\"\r\n", "A", "ok", 1, RegValue(std::string("2"))},
    };
    // clang-format on
    return cases;
}

TEST(RegFileRegistry, QueriesAnswerFromTheExport) {
    for (const auto& c : queryCases()) {
        // A case with no form is checked against a file without any header.
        std::vector<std::optional<Form>> forms(c.forms.begin(), c.forms.end());
        // Without this the loop below would run zero times for such a row, and the row would pass
        // unchecked.
        if (forms.empty()) {
            forms.push_back(std::nullopt);
        }
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(c.label) + " [" + (form ? formName(*form) : "no header") +
                         "]");
            // Without a form the body stays bare. Lacking a header it is not read as an export, so
            // the query must give the default although the body holds the value.
            const std::string bytes = form ? exportFile(*form, c.body) : c.body;
            const RegValue got = apiFor(bytes).vRegQueryValue(Hive::LocalMachine, c.key, c.name,
                                                              c.type, defaultFor(c.type));
            // The expected default comes from the same call as the one passed in, so a DEFAULT row
            // passes only if it comes back unchanged in kind and content.
            EXPECT_EQ(got, c.expected.value_or(defaultFor(c.type)));
        }
    }
}

// A key line creates the parents on its path as well, and a deletion line takes away the key with
// all that lies below it. Gone2 is listed before Gone is deleted, so a deletion that compared only
// leading characters would remove it too. One trailing backslash in a query is ignored, but a
// leading or doubled one leaves an empty name in the path and finds nothing.
TEST(RegFileRegistry, KeysExistWithTheirParents) {
    const std::string body =
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\CommServer\\1.0]\r\n"
        "\"Root Path\"=\"C:\\\\Orlune\\\\\"\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quenmar Systems\\Quenmar Orlune]\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone\\Child\\Grandchild]\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone2]\r\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\UserOnly]\r\n";
    struct Case {
        const char* key;
        bool exists;
    } cases[] = {
        {"SOFTWARE\\Meridane\\CommServer\\1.0", true},
        {"SOFTWARE\\Meridane\\CommServer", true},  // parents exist without a line of their own
        {"SOFTWARE\\Meridane", true},
        {"Software\\Meridane\\", true},
        {"SOFTWARE", true},
        {"", true},  // the hive itself
        {"software\\meridane\\commserver\\1.0\\", true},
        {"SOFTWARE\\Quenmar Systems\\Quenmar Orlune", true},  // a key without values
        {"SOFTWARE\\Quenmar Systems\\Quenmar", false},
        {"SOFTWARE\\Meridane\\CommServer\\1", false},
        {"SOFT", false},
        {"Meridane", false},
        {"SOFTWARE\\Meridane\\CommServer\\1.0\\Sub", false},
        {"SOFTWARE\\Gone", false},  // deleted with everything below it
        {"SOFTWARE\\Gone\\Child", false},
        {"SOFTWARE\\Gone\\Child\\Grandchild", false},
        {"SOFTWARE\\Gone2", true},  // shares a prefix of the name only
        {"SOFTWARE\\UserOnly", false},
        {"\\SOFTWARE", false},
        {"SOFTWARE\\\\Meridane", false},
    };
    for (Form form : kAllForms) {
        const RegistryAPI api = apiFor(exportFile(form, body));
        for (const auto& c : cases) {
            EXPECT_EQ(api.bRegKeyExists(Hive::LocalMachine, c.key), c.exists)
                << c.key << " [" << formName(form) << "]";
        }
    }
}

// A key name has at most 255 characters and the tree at most 512 levels; a key line beyond
// either is refused, as the registry refuses to create such a key.
TEST(RegFileRegistry, KeysWithinTheRegistryLimits) {
    // Builds a path of one-letter names, path(3) being L\L\L, so that only the depth can break a
    // limit. The hive is not counted as a level: 512 names below it are accepted.
    auto path = [](std::size_t levels) {
        std::string p = "L";
        for (std::size_t i = 1; i < levels; ++i) {
            p += "\\L";
        }
        return p;
    };
    struct Case {
        const char* label;
        std::string key;
        bool exists;
    } cases[] = {
        {"name of 255 characters", repeated('n', 255), true},
        {"name of 255 characters, not bytes", repeated("\xC3\xA9", 255), true},
        {"name of 256 characters", repeated('n', 256), false},
        {"512 levels", path(512), true},
        {"513 levels", path(513), false},
    };
    for (const auto& c : cases) {
        const auto registry = RegFileRegistry::fromBytes(
            exportFile(Form::Utf8, "[HKLM\\" + c.key + "]\r\n\"v\"=\"x\"\r\n"));
        EXPECT_EQ(registry->keyExists(Hive::LocalMachine, c.key), c.exists) << c.label;
        // The value line after a refused key line is dropped with it, so the value is found
        // exactly when the key exists.
        EXPECT_EQ(registry->query(Hive::LocalMachine, c.key, "v").has_value(), c.exists) << c.label;
        // Nothing of a refused line is kept, not even its parents.
        EXPECT_EQ(registry->keyExists(Hive::LocalMachine, "L"), c.exists && c.key[0] == 'L')
            << c.label;
    }
}

// Fixes the order of the checks: first the key, then the type, then the value. Under an existing
// key even a missing value raises the failure, while a missing key gives the default for an
// unsupported type too.
TEST(RegistryAPI, UnsupportedTypeFailsOnceTheKeyOpens) {
    const RegistryAPI api = apiFor(
        exportFile(Form::Unicode, "[HKLM\\A]\r\n\"p\"=hex(2):41,00,00,00\r\n\"s\"=\"x\"\r\n"));
    // 2 and 7 are refused although exports can hold values of those types: p is written as hex(2)
    // and is read by asking for 1, not for its own type.
    for (int type : {0, 2, 5, 7, 11, -1}) {
        for (const char* name : {"p", "s", "missing"}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", value " + name);
            try {
                api.vRegQueryValue(Hive::LocalMachine, "A", name, type, defaultFor(1));
                // Reached only if nothing was thrown. It records the failure, and the loops go on
                // with the next name.
                ADD_FAILURE() << "no failure raised";
            } catch (const Failure& f) {
                EXPECT_EQ(f.number(), failures::UnsupportedValueType);
                EXPECT_EQ(f.description(), "Unsupported value type");
            }
        }
        // The key is opened before the type is looked at: a missing key gives the default.
        EXPECT_EQ(api.vRegQueryValue(Hive::LocalMachine, "B", "s", type, defaultFor(1)),
                  defaultFor(1));
    }
}

// The helpers do not convert between kinds: the dword d asked for as text gives dflt, and the text
// s asked for as a number gives 7. Where the caller names no default, text falls back to an empty
// string and a number to 0.
TEST(RegistryAPI, TypedHelpersAndDefaults) {
    const RegistryAPI api = apiFor(exportFile(
        Form::Regedit4, "[HKLM\\A]\r\n\"s\"=\"text\"\r\n\"d\"=dword:0000002a\r\n\"b\"=hex:01\r\n"));
    EXPECT_EQ(api.queryString(Hive::LocalMachine, "A", "s"), "text");
    EXPECT_EQ(api.queryString(Hive::LocalMachine, "A", "d", "dflt"), "dflt");
    EXPECT_EQ(api.queryString(Hive::LocalMachine, "A", "missing"), "");
    EXPECT_EQ(api.queryDword(Hive::LocalMachine, "A", "d"), 42u);
    EXPECT_EQ(api.queryDword(Hive::LocalMachine, "A", "s", 7), 7u);
    EXPECT_EQ(api.queryDword(Hive::LocalMachine, "B", "d"), 0u);

    // The default comes back as given, whatever its kind.
    EXPECT_EQ(api.vRegQueryValue(Hive::LocalMachine, "A", "missing", kRegTypeDword,
                                 RegValue(std::string("zero"))),
              RegValue(std::string("zero")));

    // Without a backend every key is missing.
    const RegistryAPI none(nullptr);
    // Even the hive itself is missing here, unlike in a registry read from an empty file, where
    // the empty path exists.
    EXPECT_FALSE(none.bRegKeyExists(Hive::LocalMachine, ""));
    EXPECT_EQ(none.queryDword(Hive::LocalMachine, "A", "d", 5), 5u);
}

// Inputs that must not crash the reader, nor keep it from reading what follows.
TEST(RegFileRegistry, MalformedLinesAreSkipped) {
    // Each line is put between two good keys. The one made of a quote and a backslash ends like a
    // continued line but is no hex list; joined with the next line it would swallow [HKLM\B].
    // [-HKLM] names a hive without a key, and A, listed before it, has to remain. The strings with
    // NUL bytes need their lengths of 7 and 3 given, as a literal alone would end at the first
    // NUL.
    const std::string lines[] = {
        "[",
        "[]",
        "[-]",
        "[-HKLM]",
        "[HKLM\\\\]",
        "[\\]",
        "[HKEY_LOCAL_MACHINEX\\A]",
        "@",
        "@=",
        "\"",
        "\"a\"",
        "\"a\"=",
        "\"a\"\"b\"=\"c\"",
        "\"a\"=hex(",
        "\"a\"=hex(2:00",
        "\"a\"=hex(ffffffffff):00",
        "\"a\"=hex(-1):00",
        "\"a\"=hex(1):41",
        "\"a\"=hex:,,,",
        "\"a\"=dword:-1",
        "\"a\"=dword: 1",
        "\"\\",
        "\"a\\\"=\"x\"",
        std::string("\"a\"=\"\0\"", 7),
        std::string("\0\0\0", 3),
        "\x80\xFF\xC3",
        "=",
        "-",
    };
    // The same bytes differ in meaning between forms: \x80\xFF\xC3 is plain Windows-1252 text in
    // REGEDIT4 but malformed UTF-8 in the others.
    for (Form form : kAllForms) {
        for (const auto& line : lines) {
            SCOPED_TRACE(std::string(formName(form)) + ": " + line);
            const std::string body = "[HKLM\\A]\r\n" + line + "\r\n[HKLM\\B]\r\n\"ok\"=\"yes\"\r\n";
            const RegistryAPI api = apiFor(exportFile(form, body));
            // ok is found under B only if the bad line ended at its own line end and B became the
            // current key.
            EXPECT_EQ(api.queryString(Hive::LocalMachine, "B", "ok"), "yes");
            EXPECT_TRUE(api.bRegKeyExists(Hive::LocalMachine, "A"));
        }
    }
}

// Files cut short or damaged: read as far as they go, never a crash.
TEST(RegFileRegistry, DamagedFilesAreReadSafely) {
    // Some of these stop halfway: inside a UTF-16 unit, right after a byte order mark, or at a
    // continuation backslash with no next line. The last one has its length given because it holds
    // NUL bytes.
    const std::string files[] = {
        "",
        "\xFF\xFE",
        "\xFF\xFE\x57",
        "\xEF\xBB\xBF",
        "REGEDIT4",
        "REGEDIT4\r\n\"b\"=hex:01,\\",
        "REGEDIT4\r\n[HKLM\\A]\r\n\"b\"=hex:01,\\",
        "REGEDIT4\r\n[HKLM\\A]\r\n\"b\"=hex(2):41,\\\r\n\\\r\n\\",
        "REGEDIT5\r\n[HKLM\\A]\r\n",
        "\r\n\r\n\r\n",
        std::string(1000, '['),
        std::string(1000, '\\'),
        std::string("\xFF\xFE\x00\xD8\x00\xD8", 6),  // unpaired surrogates
    };
    for (const auto& bytes : files) {
        const auto registry = RegFileRegistry::fromBytes(bytes);
        ASSERT_NE(registry, nullptr);
        // The hive exists even if nothing could be read. The two lookups after it name things that
        // no file in the list defines, so the same checks fit each of them.
        EXPECT_TRUE(registry->keyExists(Hive::LocalMachine, ""));
        EXPECT_FALSE(registry->keyExists(Hive::LocalMachine, "A\\B"));
        EXPECT_FALSE(registry->query(Hive::LocalMachine, "B", "b").has_value());
    }
}

TEST(RegFileRegistry, HeaderAfterBlankLinesAndInAnyCase) {
    // The list holds plain literals, and making each a std::string is what allows header + text
    // below. Blanks around the header and empty lines before it are skipped. The third one is a
    // version 5 header in single bytes, so that file is read as UTF-8.
    for (const std::string header :
         {"\r\n  REGEDIT4  ", "regedit4", "\n\nWINDOWS REGISTRY EDITOR VERSION 5.00"}) {
        const RegistryAPI api = apiFor(header + "\r\n[HKLM\\A]\r\n\"x\"=\"1\"\r\n");
        EXPECT_EQ(api.queryString(Hive::LocalMachine, "A", "x"), "1") << header;
    }
}

}  // namespace
}  // namespace tessary
