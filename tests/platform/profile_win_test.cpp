// Our private-profile reader against the system's GetPrivateProfileStringA on the same files.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/profile.h"
#include "platform/profile_read_cases.h"
#include "support/server_installation.h"
#include "support/wine.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// Cases where Wine's reader is known to differ from the Windows one that our reader follows; on
// Windows itself every case is compared.
const std::map<std::string, const char*>& wineDeviations() {
    static const std::map<std::string, const char*> cases = {
        // Wine ends a section name at the last "]" of the header line, Windows at the first.
        {"section ends at the first ]", "Wine: section name up to the last ]"},
        // Wine keeps a line without "=" as a key without a value, which then hides a later line
        // of the same name that has one; Windows skips such a line.
        {"line without = is no key", "Wine: a line without = is a key without value"},
    };
    return cases;
}

// The system's answer for a buffer of `bufferSize` characters.
std::string systemRead(const char* section, const char* key, const char* defaultValue,
                       const std::string& path, std::size_t bufferSize) {
    std::vector<char> buffer(bufferSize + 1, '\0');
    const DWORD n = ::GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                                               static_cast<DWORD>(bufferSize), path.c_str());
    return std::string(buffer.data(), std::min<std::size_t>(n, bufferSize));
}

class SystemProfileReader : public ::testing::Test {
protected:
    // A file of its own for each content: the system keeps recently read files in memory.
    std::string put(const std::string& bytes) {
        const std::string path = joinPath(folder.path(), "case" + std::to_string(++count) + ".ini");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    test::TempFolder folder;
    int count = 0;
};

TEST_F(SystemProfileReader, AgreesWithOursOverTheReadCases) {
    const bool wine = test::runningUnderWine();
    for (const auto& c : test::profileReadCases()) {
        if (wine && wineDeviations().count(c.what)) {
            continue;
        }
        const std::string path = put(c.bytes);
        const std::string system = systemRead(c.section, c.key, c.defaultValue, path, c.bufferSize);
        EXPECT_EQ(system, c.expected) << c.what;
        EXPECT_EQ(readProfileString(c.section, c.key, c.defaultValue, path, c.bufferSize), system)
            << c.what;
        EXPECT_EQ(ProfileText(c.bytes).get(c.section, c.key, c.defaultValue, c.bufferSize), system)
            << c.what;
    }
}

// Every key name of the text under every section name of it, and one name that is in none.
std::vector<std::pair<std::string, std::string>> lookupsOf(const std::string& bytes) {
    std::set<std::string> sections{"NOSECTION"};
    std::set<std::string> keys{"NOKEY"};
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            continue;
        }
        line = line.substr(first);
        if (line[0] == '[' && line.find(']') != std::string::npos) {
            sections.insert(line.substr(1, line.find(']') - 1));
        } else if (line[0] != ';' && line.find('=') != std::string::npos) {
            keys.insert(line.substr(0, line.find('=')));
        }
    }
    std::vector<std::pair<std::string, std::string>> lookups;
    for (const auto& s : sections) {
        for (const auto& k : keys) {
            lookups.emplace_back(s, k);
        }
    }
    return lookups;
}

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

// Writes a script editor makes: replaced and new keys, values with blanks, quotes, ";" and
// nothing, a new section, names in another letter case.
const Write kWrites[] = {
    {"MACROS", "MENU_NEW", " \"7\""},
    {"MACROS", "ORDINAL_MENU_NEW", " 3"},
    {"MACROS", "A", ""},
    {"MACROS", "B", "  'x' ; y "},
    {"macros", "menu_new", "\"  x  \""},
    {"MACROS", "EMPTY", " \"\""},
    {"NEWSECTION", "K", "v"},
    {" MACROS ", " C ", "\xe9t\xe9"},
};

TEST_F(SystemProfileReader, AgreesWithOursOnFilesOurWriterWrote) {
    std::vector<std::pair<std::string, std::string>> starts = {
        {"empty", ""},
        {"comment without line end", "; note"},
        {"LF, no final line end", "[OTHER]\nA=1"},
        {"duplicate sections", "[MACROS]\r\nA=1\r\n[MACROS]\r\nB=1\r\n"},
        {"spelling of the file", "[macros]\r\n  Menu_New  =  \"1\"  \r\n"},
        {"comments, blank lines, #CRC",
         "#CRC 123\r\n; head\r\n\r\n[MACROS]\r\n; A=c\r\nA=1\r\n#CRC 5\r\n\r\n[LAST]\r\nA=l\r\n"},
    };
    for (const auto& entry :
         fs::directory_iterator(fs::path(test::samplesFolder()) / "Localize" / "Scripts")) {
        std::string bytes;
        ASSERT_TRUE(readBytes(entry.path().string(), bytes).ok) << entry.path();
        starts.emplace_back(entry.path().filename().string(), bytes);
    }
    for (const auto& [what, before] : starts) {
        const std::string path = put(before);
        for (const auto& w : kWrites) {
            ASSERT_TRUE(writeProfileString(w.section, w.key, w.value, path).ok) << what;
        }
        std::string after;
        ASSERT_TRUE(readBytes(path, after).ok) << what;
        const ProfileText ours(after);
        for (const auto& [section, key] : lookupsOf(after)) {
            const std::string system = systemRead(section.c_str(), key.c_str(), "d", path, 127);
            EXPECT_EQ(ours.get(section, key, "d", 127), system)
                << what << ": [" << section << "] " << key;
        }
    }
}

}  // namespace
}  // namespace tessary
