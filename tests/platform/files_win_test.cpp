// What the Windows file functions add to the portable ones: "\" paths, names outside the ANSI
// code page, file attributes, files held open by another program.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/windows_text.h"
#include "support/server_installation.h"
#include "support/wine.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// Both separators count, alone or mixed, and the split falls at the last one:
// "C:\Orlune/Localize\menu.cdh" gives "C:\Orlune/Localize" and "menu.cdh". A folder that is a root
// keeps its separator, because "C:" without it means the current folder of that drive. A bare name
// has the empty folder.
TEST(WindowsPaths, BackslashesAndRoots) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Orlune\\Localize\\Scripts\\menu.cdh", "C:\\Orlune\\Localize\\Scripts", "menu.cdh"},
        {"C:/Orlune/menu.cdh", "C:/Orlune", "menu.cdh"},
        {"C:\\Orlune/Localize\\menu.cdh", "C:\\Orlune/Localize", "menu.cdh"},
        {"C:\\menu.cdh", "C:\\", "menu.cdh"},
        {"\\\\server\\share\\menu.cdh", "\\\\server\\share", "menu.cdh"},
        {"\\menu.cdh", "\\", "menu.cdh"},
        {"menu.cdh", "", "menu.cdh"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
    }
    EXPECT_EQ(pathSeparator(), "\\");
    // A separator is added only when the folder does not end in one, and "/" counts too:
    // "C:/Orlune/" gets no second separator and keeps its "/".
    EXPECT_EQ(joinPath("C:\\Orlune", "menu.cdh"), "C:\\Orlune\\menu.cdh");
    EXPECT_EQ(joinPath("C:\\Orlune\\", "menu.cdh"), "C:\\Orlune\\menu.cdh");
    EXPECT_EQ(joinPath("C:/Orlune/", "menu.cdh"), "C:/Orlune/menu.cdh");
    EXPECT_EQ(joinPath("C:\\", "menu.cdh"), "C:\\menu.cdh");
    EXPECT_TRUE(folderExists("C:\\"));
    EXPECT_TRUE(folderExists("C:/"));
    EXPECT_EQ(resolvePath("C:\\"), "C:\\");
    EXPECT_EQ(resolvePath("C:"), "C:");
}

class WindowsFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return joinPath(folder.path(), name); }
    // Dereferences the converted path without a check, so only names that are valid UTF-8 may be
    // passed.
    std::wstring wide(const std::string& name) const { return *windows::toWidePath(path(name)); }
    DWORD attributes(const std::string& name) const {
        return ::GetFileAttributesW(wide(name).c_str());
    }
    test::TempFolder folder;
};

TEST_F(WindowsFiles, NamesOutsideTheAnsiCodePage) {
    // Greek, Cyrillic and a character beyond the 16-bit range: no ANSI code page holds all three.
    const std::string name =
        "\xce\xba\xce\xbb\xce\xb5\xce\xb9\xce\xb4\xce\xaf "
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xf0\x9f\x94\x91.cdh";
    const std::string sub = "\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0";
    ASSERT_TRUE(createFolder(path(sub)).ok);
    EXPECT_TRUE(folderExists(path(sub)));
    const std::string file = joinPath(path(sub), name);
    ASSERT_TRUE(replaceFile(file, "[MACROS]\r\n").ok);
    EXPECT_TRUE(fileExists(file));
    EXPECT_EQ(listFolder(path(sub)), std::vector<std::string>{name});
    // The name on disk is the one given, as the system's own listing shows.
    std::vector<std::string> onDisk;
    // Listed through the wide path and converted with toUtf8, so the check does not depend on how
    // the standard library narrows a path.
    for (const auto& e : fs::directory_iterator(*windows::toWidePath(path(sub)))) {
        onDisk.push_back(windows::toUtf8(e.path().filename().wstring()));
    }
    EXPECT_EQ(onDisk, std::vector<std::string>{name});
    std::string bytes;
    ASSERT_TRUE(readBytes(file, bytes).ok);
    EXPECT_EQ(bytes, "[MACROS]\r\n");
    ASSERT_TRUE(copyFile(file, file + ".bak").ok);
    EXPECT_TRUE(deleteFile(file).ok);
    EXPECT_EQ(listFolder(path(sub)), std::vector<std::string>{name + ".bak"});
}

TEST_F(WindowsFiles, NamesThatAreNoUtf8AreRefusedNotGuessed) {
    // The byte 0xFF occurs in no UTF-8 text, so this name has no proper wide form. The empty
    // listing at the end also rules out a file or folder made under a substitute name.
    const std::string bad = path("bad\xff.cdh");
    EXPECT_FALSE(replaceFile(bad, "x").ok);
    EXPECT_FALSE(fileExists(bad));
    EXPECT_FALSE(createFolder(bad).ok);
    EXPECT_TRUE(listFolder(folder.path()).empty());
}

TEST_F(WindowsFiles, ReplaceKeepsTheAttributesOfTheFile) {
    ASSERT_TRUE(replaceFile(path("s.cdh"), "old").ok);
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(wide("s.cdh").c_str(), kept));
    ASSERT_TRUE(replaceFile(path("s.cdh"), "new").ok);
    // The mask leaves out attributes the file system may add by itself. GetFileAttributesW returns
    // all bits set on failure, so a missing file would show the read-only bit too and fail the
    // comparison.
    EXPECT_EQ(attributes("s.cdh") & (kept | FILE_ATTRIBUTE_READONLY), kept);
    std::string bytes;
    ASSERT_TRUE(readBytes(path("s.cdh"), bytes).ok);
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(listFolder(folder.path()), std::vector<std::string>{"s.cdh"});
}

TEST_F(WindowsFiles, TheReadOnlyAttributeRefusesAReplaceButNotAForcedDelete) {
    ASSERT_TRUE(replaceFile(path("s.cdh"), "old").ok);
    ASSERT_TRUE(::SetFileAttributesW(wide("s.cdh").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(replaceFile(path("s.cdh"), "new").ok);
    std::string bytes;
    ASSERT_TRUE(readBytes(path("s.cdh"), bytes).ok);
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(listFolder(folder.path()), std::vector<std::string>{"s.cdh"});
    // The attribute is still set here: deleteFile has to get past it, as DeleteFileW alone refuses
    // a read-only file.
    EXPECT_TRUE(deleteFile(path("s.cdh")).ok);
    EXPECT_FALSE(fileExists(path("s.cdh")));
}

// A program that holds the file open without letting others replace it (as an editor may): the
// replace fails, the old content stays and nothing is left behind.
TEST_F(WindowsFiles, AFileHeldOpenIsLeftAsItWas) {
    ASSERT_TRUE(replaceFile(path("s.cdh"), "old").ok);
    // FILE_SHARE_READ alone lets others read the file but not write, rename or delete it while
    // this handle is open, which is what blocks both calls below.
    HANDLE held = ::CreateFileW(wide("s.cdh").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Both results are stored and checked only after the handle is closed, so a failed check
    // cannot leave the file locked when the folder is cleaned up.
    const WriteResult r = replaceFile(path("s.cdh"), "new");
    const WriteResult d = deleteFile(path("s.cdh"));
    ::CloseHandle(held);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(d.ok);
    std::string bytes;
    ASSERT_TRUE(readBytes(path("s.cdh"), bytes).ok);
    EXPECT_EQ(bytes, "old");
    // Wine's ReplaceFileW first makes an empty "rf*.tmp" file to move the old file to, and leaves
    // it behind when that move fails; Windows makes none. Ours is gone either way.
    auto names = listFolder(folder.path());
    if (test::runningUnderWine()) {
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& n) {
                                       // rfind with position 0 is a "starts with" test. The size
                                       // check keeps size() - 4 from wrapping below zero:
                                       // "rfab.tmp" has 8 characters, so substr(4) is ".tmp".
                                       return n.rfind("rf", 0) == 0 && n.size() > 4 &&
                                              n.substr(n.size() - 4) == ".tmp";
                                   }),
                    names.end());
    }
    EXPECT_EQ(names, std::vector<std::string>{"s.cdh"});
}

TEST(WindowsProgram, FolderAndNameFromTheModulePath) {
    wchar_t module[MAX_PATH];
    // The count returned leaves out the NUL when the path fits, so it serves directly as the
    // length of the view below.
    const DWORD n = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::string full = windows::toUtf8(std::wstring_view(module, n));
    EXPECT_EQ(joinPath(programFolder(), programFileName() + ".exe"), full);
    // The folder ends in a backslash just when it is a drive root, and "C:\" is three characters
    // long; any longer folder has none at its end.
    EXPECT_EQ(programFolder().back() == '\\', programFolder().size() == 3);
}

}  // namespace
}  // namespace tessary
