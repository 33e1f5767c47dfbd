/*
 * Checks reading and writing of single profile values in real files, comparing whole files byte
 * for byte and listing the folder to catch stray files. Each test gets a temporary folder of its
 * own from the base fixture, puts a starting file there, goes through the read and write functions
 * or an edit session, and looks at what is left on disk. The session tests build on the same
 * fixture and hold a session to the results of single writes: a set changes only what the session
 * holds, and the file changes at commit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/profile.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test programs running at the same time apart; create_directory
        // returns false for a folder that already exists, so a clash fails the test instead of
        // mixing files.
        dir = fs::temp_directory_path() / ("tessary-profile-" + std::to_string(rd()));
        ASSERT_TRUE(fs::create_directory(dir));
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail a test.
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps Windows from turning each LF into CR LF, which would spoil the byte
        // comparisons. The stream is a temporary, so the file is written and closed when the
        // statement ends and the next call can read it.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string bytesOf(const std::string& name) const {
        std::string bytes;
        EXPECT_TRUE(readBytes(path(name), bytes).ok) << name;
        return bytes;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        // A directory iterator gives names in no set order, so they are sorted to be compared with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

TEST_F(ProfileFile, MissingFileGivesTheDefault) {
    EXPECT_EQ(readProfileString("MACROS", "A", "dflt", path("none.cdh"), 127), "dflt");
    EXPECT_EQ(strReadIniValue("MACROS", "A", path("none.cdh")), "");
    // Reading must not create the file it looks for.
    EXPECT_TRUE(entries().empty());
}

TEST_F(ProfileFile, ScriptValueOf200CharactersReadsAs126) {
    const std::string value(200, 'k');
    put("menu.cdh", "[MACROS]\r\nMENU_NEW= \"" + value + "\"\r\nEMPTY=\r\n");
    // The blank and the quotes around the value are not part of the result and do not use up its
    // length: of the 200 letters between the quotes, the first 126 come back.
    EXPECT_EQ(strReadIniValue("MACROS", "MENU_NEW", path("menu.cdh")), value.substr(0, 126));
    EXPECT_EQ(strReadIniValue("macros", "EMPTY", path("menu.cdh")), "");
    EXPECT_EQ(strReadIniValue("MACROS", "NONE", path("menu.cdh")), "");
}

TEST_F(ProfileFile, ReadsSeeAChangeOnDisk) {
    put("menu.cdh", "[MACROS]\r\nA=1\r\n");
    EXPECT_EQ(strReadIniValue("MACROS", "A", path("menu.cdh")), "1");
    // The new content has the same length and follows at once, so a reader that kept old text and
    // judged by file size alone would still answer 1 here.
    put("menu.cdh", "[MACROS]\r\nA=2\r\n");
    EXPECT_EQ(strReadIniValue("MACROS", "A", path("menu.cdh")), "2");
    ASSERT_TRUE(writeProfileString("MACROS", "A", "3", path("menu.cdh")).ok);
    EXPECT_EQ(strReadIniValue("MACROS", "A", path("menu.cdh")), "3");
}

TEST_F(ProfileFile, WriteCreatesAMissingFile) {
    ASSERT_TRUE(writeProfileString("MACROS", "MENU_NEW", " \"7\"", path("new.cdh")).ok);
    // The value goes in exactly as passed, with its leading blank and quotes; only reading strips
    // them.
    EXPECT_EQ(bytesOf("new.cdh"), "[MACROS]\r\nMENU_NEW= \"7\"\r\n");
    // The listing also shows that no helper file of the write stays behind.
    EXPECT_EQ(entries(), std::vector<std::string>{"new.cdh"});
}

TEST_F(ProfileFile, WriteKeepsEveryOtherByte) {
    const std::string before =
        "; Custom menu\r\n#CRC 99\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\nORDINAL_MENU_NEW= 1\r\n\r\n"
        "[MACROS]\r\nMENU_NEW= \"5\"\r\n";
    put("menu.cdh", before);
    ASSERT_TRUE(writeProfileString("MACROS", "MENU_NEW", " \"7\"", path("menu.cdh")).ok);
    std::string expected = before;
    // The first quoted 1 is the MENU_NEW of the first section, since the ordinal has no quotes.
    // The second [MACROS] section, with its own MENU_NEW, must stay as it was.
    expected.replace(expected.find("\"1\""), 3, "\"7\"");
    EXPECT_EQ(bytesOf("menu.cdh"), expected);
}

TEST_F(ProfileFile, WriteFindsTheFileWithoutRegardToCase) {
    put("Macros_MenuAlternate_Custom.cdh", "[MACROS]\r\nA=1\r\n");
    ASSERT_TRUE(writeProfileString("MACROS", "A", "2", path("MACROS_MENUALTERNATE_CUSTOM.CDH")).ok);
    // Where file names are case-sensitive, a plain open by the given name would leave a second
    // file beside the first; one entry in its old spelling shows that the existing file was used.
    EXPECT_EQ(entries(), std::vector<std::string>{"Macros_MenuAlternate_Custom.cdh"});
    EXPECT_EQ(bytesOf("Macros_MenuAlternate_Custom.cdh"), "[MACROS]\r\nA=2\r\n");
}

TEST_F(ProfileFile, FailedWritesAreReportedAndChangeNothing) {
    put("menu.cdh", "[MACROS]\r\nA=1\r\n");
    // Written as it stands, this value would end its line and start a section [X].
    WriteResult refused = writeProfileString("MACROS", "A", "1\r\n[X]", path("menu.cdh"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, FileError::Refused);
    EXPECT_EQ(bytesOf("menu.cdh"), "[MACROS]\r\nA=1\r\n");

    WriteResult noFolder = writeProfileString("MACROS", "A", "1", path("missing/menu.cdh"));
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.code, FileError::NotFound);
    EXPECT_FALSE(noFolder.error.empty());
    // The missing folder is not created on the way either.
    EXPECT_EQ(entries(), std::vector<std::string>{"menu.cdh"});
}

// A line break or NUL anywhere in a section, key or value would not read back as written; a tab or
// a byte with the high bit set would, and is written.
TEST_F(ProfileFile, RefusesEveryLineBreakOrNulWhereverItStands) {
    put("menu.cdh", "[MACROS]\r\nA=1\r\n");
    // The NUL is built by count because a string made from the literal "\0" would be empty.
    const std::string breaks[] = {"\r", "\n", std::string(1, '\0')};
    for (const std::string& b : breaks) {
        // The break alone, at the end, at the start and in the middle, each tried as section, key
        // and value.
        for (const std::string& text : {b, "x" + b, b + "y", "long_name_" + b + "_and_more"}) {
            SCOPED_TRACE(::testing::PrintToString(text));
            EXPECT_EQ(writeProfileString(text, "A", "1", path("menu.cdh")).code,
                      FileError::Refused);
            EXPECT_EQ(writeProfileString("MACROS", text, "1", path("menu.cdh")).code,
                      FileError::Refused);
            EXPECT_EQ(writeProfileString("MACROS", "A", text, path("menu.cdh")).code,
                      FileError::Refused);
        }
    }
    EXPECT_EQ(bytesOf("menu.cdh"), "[MACROS]\r\nA=1\r\n");
    ASSERT_TRUE(writeProfileString("MACROS", "A\tB", "x\t\x8a", path("menu.cdh")).ok);
    EXPECT_EQ(bytesOf("menu.cdh"), "[MACROS]\r\nA=1\r\nA\tB=x\t\x8a\r\n");
}

// Applies the same writes to two copies of a file, one by one and through a session.
class ProfileSession : public ProfileFile {
protected:
    struct Write {
        std::string section, key, value;
    };
    // The same seed gives the same writes in every run, so a failure can be repeated. The lists
    // mix spellings that differ in case or outer blanks with keys and values that need care, such
    // as one holding a line break, which is refused.
    static std::vector<Write> mixedWrites(unsigned seed, int count) {
        const char* sections[] = {"MACROS", "macros", " MACROS ", "OTHER", "NEW_ONE", "New_Two"};
        const char* keys[] = {"MENU_NEW", "menu_new", "ORDINAL_MENU_NEW",
                              "MENU_OLD", "#CRC",     "K1",
                              "K2",       "k2",       "K3",
                              "K4",       "K5",       "A=B",
                              " K6 "};
        const char* values[] = {" \"1\"", " \"\"", " 7",          "",
                                "x=y",    "\"q'",  "bad\r\nline", " 99999"};
        std::mt19937 rng(seed);
        auto pick = [&rng](const auto& table) {
            // The table comes in as a reference to an array, so sizeof gives its full size and the
            // division its number of entries.
            return table[rng() % (sizeof(table) / sizeof(table[0]))];
        };
        std::vector<Write> writes;
        for (int i = 0; i < count; ++i) {
            // Braces evaluate their parts from left to right, so the draws always go section, key,
            // value; as arguments of a function call their order would be open.
            writes.push_back({pick(sections), pick(keys), pick(values)});
        }
        return writes;
    }
};

TEST_F(ProfileSession, GivesTheSameBytesAsSingleWrites) {
    const struct {
        const char* what;
        bool exists;
        std::string bytes;
    } starts[] = {
        {"script, CR LF", true,
         "; menu\r\n#CRC 12\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n; note\r\nORDINAL_MENU_NEW= 1\r\n\r\n"
         "[OTHER]\r\nK1=o\r\n[MACROS]\r\nMENU_OLD= \"2\"\r\n"},
        {"LF, no final line end", true, "[MACROS]\nMENU_NEW=1\n[OTHER]\nK2=2"},
        {"empty", true, ""},
        {"missing", false, ""},
    };
    unsigned seed = 1;
    for (const auto& start : starts) {
        const std::vector<Write> writes = mixedWrites(seed++, 150);
        if (start.exists) {
            put("single.cde", start.bytes);
            put("session.cde", start.bytes);
        }
        ProfileEditSession session(path("session.cde"));
        for (const Write& w : writes) {
            WriteResult one = writeProfileString(w.section, w.key, w.value, path("single.cde"));
            WriteResult many = session.set(w.section, w.key, w.value);
            // Success is compared write by write, before the commit: the session has to refuse a
            // bad write at the set itself.
            EXPECT_EQ(one.ok, many.ok) << start.what << ": " << w.key << "=" << w.value;
        }
        ASSERT_TRUE(session.commit().ok) << start.what;
        EXPECT_EQ(bytesOf("session.cde"), bytesOf("single.cde")) << start.what;
        EXPECT_EQ(entries(), (std::vector<std::string>{"session.cde", "single.cde"}));
        // Both files go before the next round, as the last start expects neither to exist.
        fs::remove(path("single.cde"));
        fs::remove(path("session.cde"));
    }
}

TEST_F(ProfileSession, WritesNothingWithoutAnAppliedSet) {
    ProfileEditSession idle(path("idle.cde"));
    EXPECT_TRUE(idle.commit().ok);

    ProfileEditSession refusedOnly(path("refused.cde"));
    EXPECT_FALSE(refusedOnly.set("MACROS", "A", "x\ny").ok);
    EXPECT_TRUE(refusedOnly.commit().ok);
    // Neither commit may leave an empty file behind.
    EXPECT_TRUE(entries().empty());
}

TEST_F(ProfileSession, ReadsTheFileAtTheFirstSetAndWritesAtCommit) {
    put("msg.cde", "[MACROS]\r\nA=1\r\n");
    ProfileEditSession session(path("msg.cde"));
    // Changed after the session was made but before its first set: the B=2 line survives the
    // commit only if the constructor has not read the file already.
    put("msg.cde", "[MACROS]\r\nA=2\r\nB=2\r\n");
    ASSERT_TRUE(session.set("MACROS", "A", "3").ok);
    EXPECT_EQ(bytesOf("msg.cde"), "[MACROS]\r\nA=2\r\nB=2\r\n");
    ASSERT_TRUE(session.commit().ok);
    EXPECT_EQ(bytesOf("msg.cde"), "[MACROS]\r\nA=3\r\nB=2\r\n");
}

// A caller done with a session takes its bytes: the same as bytes() and original() gave, for a
// session with writes (applied when taken) and for one without.
TEST_F(ProfileSession, HandsOverWhatItHolds) {
    const std::string before = "[MACROS]\r\nA=1\r\n";
    put("edited.cde", before);
    ProfileEditSession edited(path("edited.cde"));
    ASSERT_TRUE(edited.set("MACROS", "A", "2").ok);
    ASSERT_TRUE(edited.set("MACROS", "B", "3").ok);
    EXPECT_EQ(edited.takeBytes(), "[MACROS]\r\nA=2\r\nB=3\r\n");
    EXPECT_EQ(edited.takeOriginal(), before);

    put("kept.cde", before);
    ProfileEditSession kept(path("kept.cde"));
    // Loading without any set fills both texts, so the bytes taken equal the original.
    ASSERT_TRUE(kept.load().ok);
    EXPECT_EQ(kept.takeBytes(), before);
    EXPECT_EQ(kept.takeOriginal(), before);
}

}  // namespace
}  // namespace tessary
