// The Windows launcher: command lines as the system splits them, and real starts.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/command_line_cases.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/windows_text.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

// The arguments the system's own splitter finds in a command line.
std::vector<std::string> systemSplit(const std::string& line) {
    const auto wide = windows::toWide(line);
    if (!wide) {
        return {};
    }
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(wide->c_str(), &count);
    std::vector<std::string> argv;
    for (int i = 0; args && i < count; ++i) {
        argv.push_back(windows::toUtf8(args[i]));
    }
    ::LocalFree(args);
    return argv;
}

TEST(WindowsCommandLine, TheSystemSplitsItBackIntoTheArguments) {
    for (const auto& c : test::commandLineCases()) {
        EXPECT_EQ(systemSplit(windowsCommandLine(c.argv)), c.argv) << c.what;
    }
}

// Arguments made of the characters that need care, in every order of three.
TEST(WindowsCommandLine, AnyMixOfBlanksQuotesAndBackslashesComesBack) {
    const std::string parts[] = {" ", "\"", "\\", "\\\\", "a", ";", ","};
    for (const auto& x : parts) {
        for (const auto& y : parts) {
            for (const auto& z : parts) {
                const std::vector<std::string> argv{"p", x + y + z, z + x, y};
                EXPECT_EQ(systemSplit(windowsCommandLine(argv)), argv) << windowsCommandLine(argv);
            }
        }
    }
}

class Launcher : public ::testing::Test {
protected:
    // Waits for a file the started program writes; programs are not waited for, so a test can only
    // look for what they leave.
    bool appears(const std::string& path) const {
        for (int i = 0; i < 1000; ++i) {
            std::string bytes;
            if (fileExists(path) && readBytes(path, bytes).ok && !bytes.empty()) {
                // The writer may still be at it: wait until the content settles.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::string again;
                if (readBytes(path, again).ok && again == bytes) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string thisProgram() const {
        return joinPath(programFolder(), programFileName() + ".exe");
    }
    test::TempFolder folder;
    SystemProcessLauncher launcher;
};

// This test program started again to list no tests into a report file whose path needs quoting,
// after an argument with quotes and a trailing backslash: the report lands there only when every
// argument arrived as one, letter for letter. (Quotes are no part of a Windows file name, so the
// path has none.)
TEST_F(Launcher, ArgumentsArriveAsGiven) {
    const std::string reportFolder = joinPath(folder.path(), "a b;c,d 'e'");
    ASSERT_TRUE(createFolder(reportFolder).ok);
    const std::string report = joinPath(reportFolder, "report one.xml");
    std::string error;
    const auto handle =
        launcher.start({{thisProgram(), "say \"hi\" C:\\dir\\", "--gtest_list_tests",
                         "--gtest_filter=NoSuchTest.None", "--gtest_output=xml:" + report},
                        "",
                        WindowStyle::Hidden,
                        {}},
                       &error);
    ASSERT_GT(handle, 0) << error;
    EXPECT_TRUE(appears(report));
}

TEST_F(Launcher, StartsInTheWorkingFolderAndFindsTheProgramOnThePath) {
    const std::string work = joinPath(folder.path(), "work folder");
    ASSERT_TRUE(createFolder(work).ok);
    std::string error;
    const auto handle = launcher.start(
        {{"cmd", "/c", "cd", ">", "here.txt"}, work, WindowStyle::Hidden, {}}, &error);
    ASSERT_GT(handle, 0) << error;
    ASSERT_TRUE(appears(joinPath(work, "here.txt")));
    std::string here;
    ASSERT_TRUE(readBytes(joinPath(work, "here.txt"), here).ok);
    while (!here.empty() && (here.back() == '\n' || here.back() == '\r')) {
        here.pop_back();
    }
    EXPECT_EQ(_stricmp(here.c_str(), work.c_str()), 0) << here;
}

TEST_F(Launcher, WhatCannotStartIsReported) {
    const struct {
        const char* what;
        StartRequest request;
    } cases[] = {
        {"nothing to start", {{}, "", WindowStyle::Normal, {}}},
        {"no such program", {{"tessary-no-such-program"}, "", WindowStyle::Normal, {}}},
        {"no such file", {{joinPath(folder.path(), "none.exe")}, "", WindowStyle::Normal, {}}},
        {"a quote in the program name", {{"C:\\a\"b.exe"}, "", WindowStyle::Normal, {}}},
        {"no such working folder",
         {{"cmd", "/c", "exit"}, joinPath(folder.path(), "missing"), WindowStyle::Hidden, {}}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(launcher.start(c.request, &error), 0) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A program put into the current folder is not started in place of one on the path (here a copy
// of the command interpreter, which would start and end at once if it were found).
TEST_F(Launcher, TheCurrentFolderIsNotSearched) {
    wchar_t system[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::string cmd = joinPath(windows::toUtf8(std::wstring_view(system, n)), "cmd.exe");
    ASSERT_TRUE(copyFile(cmd, joinPath(folder.path(), "tessary-planted.exe")).ok);
    wchar_t previous[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(windows::toWidePath(folder.path())->c_str()));
    std::string error;
    const auto handle =
        launcher.start({{"tessary-planted", "/c", "exit"}, "", WindowStyle::Hidden, {}}, &error);
    ::SetCurrentDirectoryW(previous);
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(error.empty());
    // Named with its folder, the same file starts.
    const auto named = launcher.start(
        {{joinPath(folder.path(), "tessary-planted"), "/c", "exit"}, "", WindowStyle::Hidden, {}},
        &error);
    EXPECT_GT(named, 0) << error;
}

TEST_F(Launcher, ACloseRequestForAProgramThatIsGoneOrNotOursDoesNothing) {
    std::string error;
    const auto handle =
        launcher.start({{"cmd", "/c", "exit"}, "", WindowStyle::Hidden, {}}, &error);
    ASSERT_GT(handle, 0) << error;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(handle));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(::WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
    ::CloseHandle(process);
    EXPECT_FALSE(launcher.requestClose(handle));
    EXPECT_FALSE(launcher.requestClose(0));
    // A process this launcher did not start is never asked, whatever its id.
    EXPECT_FALSE(
        launcher.requestClose(static_cast<ProcessLauncher::Handle>(::GetCurrentProcessId())));
}

TEST(WindowsPlatformNames, ClassPathAndFileBrowser) {
    EXPECT_STREQ(classPathSeparator(), ";");
    EXPECT_EQ(desktopOpenCommand("C:\\x\\Conversation Key Mappings.HTM"),
              (std::vector<std::string>{"explorer", "C:\\x\\Conversation Key Mappings.HTM"}));
}

}  // namespace
}  // namespace tessary
