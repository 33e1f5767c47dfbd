/*
 * Exercises the file functions on real temporary folders, then path splitting and the text
 * conversions, which need no disk. The fixture gives each test a folder of its own and helpers
 * that write, read and protect files by bare name; a test prepares files, makes one call, and
 * checks the result's code together with what is left on disk. Folder listings double as the check
 * for stray temporary files. Folder creation runs instead on a recording file system that can fail
 * a chosen call or cut the power, because the order of calls matters there.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/server_installation.h"
#include "support/test_file_system.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the files are writable again by the time
    // the temporary folder is removed.
    void TearDown() override {
        // A read-only file would keep the folder from being removed on Windows.
        for (const auto& e : fs::recursive_directory_iterator(folder.path())) {
            // With an error code the permissions call does not throw, so one entry that cannot be
            // changed does not stop the loop.
            std::error_code ignored;
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
    }
    std::string path(const std::string& name) const { return joinPath(folder.path(), name); }
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the next call. Binary mode keeps line ends from being translated on Windows.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::string bytes;
        EXPECT_TRUE(readBytes(path(name), bytes).ok) << name;
        return bytes;
    }
    // Takes the write bit from owner, group and others alike; TearDown gives back the owner's,
    // which is enough for removal.
    void makeReadOnly(const std::string& name) const {
        fs::permissions(path(name),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    test::TempFolder folder;
};

// Each name must answer to one kind only: a folder is no file and a file no folder, in whatever
// case it is asked for. A trailing slash is accepted for a folder.
TEST_F(Files, NamesTheSystemGivesAreFoundWithoutRegardToCase) {
    put("Macros_MenuAlternate_Custom.cdh", "x");
    ASSERT_TRUE(createFolder(path("Backup")).ok);
    struct Case {
        const char* asked;
        bool file;
        bool folder;
    } cases[] = {
        {"Macros_MenuAlternate_Custom.cdh", true, false},
        {"MACROS_MENUALTERNATE_CUSTOM.CDH", true, false},
        {"macros_menualternate_custom.cdh", true, false},
        {"Macros_MenuAlternate_Custom2.cdh", false, false},
        {"backup", false, true},
        {"BACKUP/", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(path(c.asked)), c.file) << c.asked;
        EXPECT_EQ(folderExists(path(c.asked)), c.folder) << c.asked;
    }
    // The resolved path names the file as it is spelled on disk.
    const std::string resolved = resolvePath(path("MACROS_menualternate_CUSTOM.cdh"));
    // Equivalence proves that it is the same file but says nothing about spelling, so the name is
    // compared separately below.
    EXPECT_TRUE(fs::equivalent(resolved, path("Macros_MenuAlternate_Custom.cdh"))) << resolved;
    EXPECT_EQ(fileNamePart(resolved), "Macros_MenuAlternate_Custom.cdh");
    EXPECT_EQ(resolvePath(path("Macros_MenuAlternate_Custom2.cdh")), "");
    std::string bytes;
    EXPECT_TRUE(readBytes(path("MACROS_MENUALTERNATE_CUSTOM.CDH"), bytes).ok);
    EXPECT_EQ(bytes, "x");
}

TEST_F(Files, ListingGivesRegularFilesInEnumerationOrder) {
    for (const char* n : {"c.cde", "a.cdh", "B.cde"}) {
        put(n, n);
    }
    ASSERT_TRUE(createFolder(path("sub")).ok);
    auto names = listFolder(folder.path());
    ASSERT_EQ(names.size(), 3u);
    // The same order as a second enumeration: listing never sorts.
    EXPECT_EQ(names, listFolder(folder.path()));
    // Sorted only now, after the unsorted comparison, to make the content check independent of
    // enumeration order. The comparison is by byte, which puts "B.cde" before "a.cdh".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.cde", "a.cdh", "c.cde"}));
    // A missing folder gives an empty list, which a caller cannot tell from an empty folder.
    EXPECT_TRUE(listFolder(path("missing")).empty());
}

TEST_F(Files, ReplaceWritesTheBytesAndLeavesNoTemporaryFile) {
    put("s.cdh", "old");
    // The length is given because a string built from the literal alone would stop at the NUL: 3 +
    // 1 + 5 + 2 = 11 bytes.
    ASSERT_TRUE(replaceFile(path("s.cdh"), std::string("new\0bytes\r\n", 11)).ok);
    EXPECT_EQ(get("s.cdh"), std::string("new\0bytes\r\n", 11));
    ASSERT_TRUE(replaceFile(path("n.cdh"), "created").ok);
    EXPECT_EQ(get("n.cdh"), "created");
    ASSERT_TRUE(replaceFile(path("e.cdh"), "").ok);
    EXPECT_TRUE(fileExists(path("e.cdh")));
    EXPECT_EQ(get("e.cdh"), "");
    auto names = listFolder(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"e.cdh", "n.cdh", "s.cdh"}));
}

// The server's file names keep their spelling whatever letter case a write uses.
TEST_F(Files, WritesThroughAnotherLetterCaseKeepTheNameOnDisk) {
    put("Macros_MenuAlternate_Custom.cdh", "v1");
    put("from.cdh", "v3");
    ASSERT_TRUE(replaceFile(path("MACROS_MENUALTERNATE_CUSTOM.CDH"), "v2").ok);
    EXPECT_EQ(get("Macros_MenuAlternate_Custom.cdh"), "v2");
    ASSERT_TRUE(copyFile(path("from.cdh"), path("macros_menualternate_custom.cdh")).ok);
    EXPECT_EQ(get("Macros_MenuAlternate_Custom.cdh"), "v3");
    auto names = listFolder(folder.path());
    std::sort(names.begin(), names.end());
    // Two names, not three: where the file system tells cases apart, writing to the path as asked
    // would have made a second file beside the first.
    EXPECT_EQ(names, (std::vector<std::string>{"Macros_MenuAlternate_Custom.cdh", "from.cdh"}));
}

TEST_F(Files, ReplaceRefusesAReadOnlyFileAndKeepsIt) {
    put("s.cdh", "old");
    makeReadOnly("s.cdh");
    // On POSIX a rename over a file needs write permission on the folder, not on the file.
    // Replacing by rename would succeed here, so the refusal has to come from looking at the
    // target itself.
    WriteResult r = replaceFile(path("s.cdh"), "new");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, FileError::Denied);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(get("s.cdh"), "old");
    EXPECT_EQ(listFolder(folder.path()), std::vector<std::string>{"s.cdh"});
    // A copy onto it is refused the same way.
    put("from.cdh", "v2");
    EXPECT_EQ(copyFile(path("from.cdh"), path("s.cdh")).code, FileError::Denied);
    EXPECT_EQ(get("s.cdh"), "old");
}

TEST_F(Files, ReplaceOfWhatIsNoFileFails) {
    ASSERT_TRUE(createFolder(path("Backup")).ok);
    const WriteResult noFolder = replaceFile(path("nowhere/s.cdh"), "x");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.code, FileError::NotFound);
    const WriteResult aFolder = replaceFile(path("Backup"), "x");
    EXPECT_FALSE(aFolder.ok);
    EXPECT_EQ(aFolder.code, FileError::NotAFile);
    EXPECT_TRUE(folderExists(path("Backup")));
    // The listing leaves folders out, so Backup does not appear and an empty result means that
    // neither failed call left a temporary file.
    EXPECT_TRUE(listFolder(folder.path()).empty());
}

TEST_F(Files, CopyDeleteAndCreateFolder) {
    put("from.cdh", "v2");
    put("to.cdh", "v1");
    EXPECT_TRUE(copyFile(path("from.cdh"), path("to.cdh")).ok);
    EXPECT_EQ(get("to.cdh"), "v2");
    // The target already exists and must keep its bytes, so a missing source has to be noticed
    // before the target is touched.
    const WriteResult noSource = copyFile(path("missing.cdh"), path("to.cdh"));
    EXPECT_FALSE(noSource.ok);
    EXPECT_EQ(noSource.code, FileError::NotFound);
    EXPECT_EQ(get("to.cdh"), "v2");
    EXPECT_TRUE(createFolder(path("Backup")).ok);
    // Creating a folder that exists succeeds, so callers need not check first.
    EXPECT_TRUE(createFolder(path("Backup")).ok);
    EXPECT_TRUE(folderExists(path("Backup")));
    EXPECT_TRUE(copyFile(path("from.cdh"), path("Backup/from.cdh")).ok);
    EXPECT_EQ(get("Backup/from.cdh"), "v2");
    EXPECT_TRUE(deleteFile(path("to.cdh")).ok);
    EXPECT_FALSE(fileExists(path("to.cdh")));
    EXPECT_TRUE(deleteFile(path("to.cdh")).ok);  // missing is fine
    // Forced: a read-only file goes too.
    makeReadOnly("from.cdh");
    EXPECT_TRUE(deleteFile(path("from.cdh")).ok);
    EXPECT_FALSE(fileExists(path("from.cdh")));
    // A folder is not deleted as a file, and a file is no folder.
    EXPECT_FALSE(deleteFile(path("Backup")).ok);
    EXPECT_TRUE(folderExists(path("Backup")));
    put("plain", "x");
    EXPECT_FALSE(createFolder(path("plain")).ok);
    // Only the last part of a path is created; a missing parent is an error and is not made along
    // the way.
    const WriteResult noParent = createFolder(path("missing/inner"));
    EXPECT_FALSE(noParent.ok);
    EXPECT_EQ(noParent.code, FileError::NotFound);
}

// A folder is made through the file system in use, and the folder holding it is flushed after, so
// that a power loss keeps it with what is then put into it.
TEST(CreateFolder, IsACallOfTheFileSystemFollowedByAFlushOfItsParent) {
    using Call = test::TestFileSystem::Call;
    struct Case {
        const char* name;
        std::string made;           // as the caller spells it
        bool failFlush;             // the flush of the parent fails
        std::size_t powerOffAfter;  // calls before the power goes; 0: it stays on
        bool ok;
        bool kept;  // the folder is there after (after the power loss, if any)
    };
    const std::string sep = pathSeparator();
    // The numbers count file system calls: the first makes the folder, the second flushes its
    // parent. Power cut after 1 leaves the folder made but not flushed, so the call fails and the
    // folder is lost; after 2 both are done and it survives. A failed flush reports an error
    // although the folder stays, so failure does not mean that nothing was made.
    const Case cases[] = {
        {"made and flushed", "Backup", false, 0, true, true},
        {"with a trailing separator", "Backup" + sep, false, 0, true, true},
        {"power lost before the flush", "Backup", false, 1, false, false},
        {"power lost after the flush", "Backup", false, 2, true, true},
        {"flush fails", "Backup", true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder root;
        const std::string folder = joinPath(root.path(), "Backup");
        test::TestFileSystem files(root.path());
        if (c.failFlush) {
            files.failWhere([](const Call& call) { return call.operation == "syncFolder"; },
                            WriteResult::failure(FileError::Io, "Input/output error"));
        }
        if (c.powerOffAfter > 0) {
            files.cutPowerAfter(c.powerOffAfter);
        }
        const WriteResult r = createFolder(files, joinPath(root.path(), c.made));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        ASSERT_FALSE(files.calls().empty());
        EXPECT_EQ(files.calls()[0].operation, "createFolder");
        // With a trailing separator the parent must still be the root and not Backup itself, which
        // a plain cut at the last separator would give. Equivalence is used because the two paths
        // may be spelled differently.
        if (files.calls().size() > 1) {
            EXPECT_EQ(files.calls()[1].operation, "syncFolder");
            EXPECT_TRUE(fs::equivalent(files.calls()[1].path, root.path()));
        }
        // Must come after the call and before the look at the disk, since it takes away what was
        // made but not flushed.
        if (c.powerOffAfter > 0) {
            files.loseUnflushedData();
        }
        EXPECT_EQ(fs::is_directory(folder), c.kept);
    }
}

// An existing folder is left as it is: nothing made, nothing flushed.
TEST(CreateFolder, AnExistingFolderTakesNoCall) {
    test::TempFolder root;
    // Made directly on disk, past the recording file system, so that any recorded call can only
    // come from createFolder.
    fs::create_directory(joinPath(root.path(), "Backup"));
    test::TestFileSystem files(root.path());
    EXPECT_TRUE(createFolder(files, joinPath(root.path(), "Backup")).ok);
    EXPECT_TRUE(files.calls().empty());
}

TEST(FilePaths, JoinAndSplitWithThePlatformSeparator) {
    const std::string& sep = pathSeparator();
    ASSERT_EQ(sep.size(), 1u);
    const std::string folder = sep + "srv" + sep + "x";
    EXPECT_EQ(joinPath(folder, "a.cdh"), folder + sep + "a.cdh");
    // A folder that already ends in a separator gets no second one, and an empty folder below adds
    // none, which keeps a bare name relative.
    EXPECT_EQ(joinPath(folder + sep, "a.cdh"), folder + sep + "a.cdh");
    EXPECT_EQ(joinPath("", "a.cdh"), "a.cdh");
    EXPECT_EQ(fileNamePart(folder + sep + "a.cdh"), "a.cdh");
    EXPECT_EQ(fileNamePart("a.cdh"), "a.cdh");
    EXPECT_EQ(folderPart(folder + sep + "a.cdh"), folder);
    // For a file directly under the root the separator itself is the folder; an empty string would
    // mean that the path has no folder part, as in the next line.
    EXPECT_EQ(folderPart(sep + "a.cdh"), sep);
    EXPECT_EQ(folderPart("a.cdh"), "");
}

TEST(FilePaths, TheRunningProgram) {
    const std::string folder = programFolder();
    const std::string name = programFileName();
    // The name comes without ".exe" on Windows, which is why the file is looked for both ways
    // below. It is the test binary's own name, so renaming that binary breaks this test.
    EXPECT_EQ(name, "tessary_core_tests");
    EXPECT_TRUE(folderExists(folder)) << folder;
    EXPECT_TRUE(fileExists(joinPath(folder, name)) || fileExists(joinPath(folder, name + ".exe")))
        << folder << " " << name;
}

TEST(TextCodec, ATextIsTakenForUtf16ByItsMarkOrItsPatternNeverByOneNul) {
    const auto nulAt = [](std::size_t at, std::size_t size) {
        std::string s(size, 'a');
        s[at] = '\0';
        return s;
    };
    // ASCII text in UTF-16 without a mark, little- or big-endian.
    const auto wide = [](const std::string& ascii, bool bigEndian) {
        std::string s;
        for (char c : ascii) {
            // Each ASCII letter becomes a pair with one NUL, second in little-endian and first in
            // big-endian. The NUL is built by count because the literal "\0" would be taken as an
            // empty string.
            s += bigEndian ? std::string(1, '\0') + c : c + std::string(1, '\0');
        }
        return s;
    };
    const std::string section = "[MACROS]\r\nMENU_NEW= \"1\"\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool utf16;
    };
    // Single NULs at 3 and 511 stand at odd offsets, just where little-endian text has them, and
    // the one at 512 at an even offset as in big-endian; one alone must not decide. The last case
    // pairs up as a-NUL, NUL-a, NUL-a, NUL-a, so its NULs fit neither order throughout.
    const Case cases[] = {
        {"empty", "", false},
        {"one letter", "a", false},
        {"little-endian mark", "\xFF\xFE", true},
        {"big-endian mark", "\xFE\xFF", true},
        {"no mark", "\xFF\xFF", false},
        {"text of the code page", std::string(600, 'a'), false},
        {"little-endian without a mark", wide(section, false), true},
        {"big-endian without a mark", wide(section, true), true},
        {"little-endian, a non-ASCII letter", wide("Gr", false) + "\xFC" + '\0', true},
        {"one NUL first", nulAt(0, 1), false},
        {"one NUL near the start", nulAt(3, 600), false},
        {"one NUL at byte 511", nulAt(511, 600), false},
        {"one NUL further in", nulAt(512, 600), false},
        {"NULs on both sides of the pairs", std::string("a\0\0a\0a\0a", 8), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksLikeUtf16(c.bytes), c.utf16) << c.name;
    }
}

TEST(TextCodec, SingleByteAndUtf16RoundTrip) {
    // Bytes 80, 93 and 94 are the euro sign and curly quotes in Windows-1252 but control codes in
    // Latin-1, so this text tells the two apart.
    const std::string cp1252 = "Gr\xfc\xdf \x80 \x93quoted\x94";
    const std::string utf8 = singleByteToUtf8(cp1252);
    EXPECT_EQ(utf8, "Grüß € “quoted”");
    EXPECT_EQ(utf8ToSingleByte(utf8), cp1252);
    // Characters outside the code page become one question mark each, not one for each of their
    // three UTF-8 bytes.
    EXPECT_EQ(utf8ToSingleByte("日本"), "??");
    const std::string wide = utf8ToUtf16LeWithBom("Aé€😀");
    // Twelve bytes: two for the mark, two each for the first three characters, and four for the
    // emoji, U+1F600, stored as the surrogates D83D and DE00. The literal is split after the mark
    // because the A would otherwise be read as another hex digit.
    EXPECT_EQ(wide, std::string("\xFF\xFE"
                                "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE",
                                12));
    // The mark is dropped on the way back and does not turn up as a character in the text.
    EXPECT_EQ(utf16LeToUtf8(wide), "Aé€😀");
}

}  // namespace
}  // namespace tessary
