#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/checksum.h"
#include "platform/files.h"
#include "platform/process.h"

namespace tessary {
namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tessary-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        [[maybe_unused]] int rc = std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::string bytes;
        EXPECT_TRUE(readBytes(path(name), bytes).ok) << name;
        return bytes;
    }
    std::string dir;
};

using PosixFiles = TempFolder;

// The file system here tells letter cases apart: the name is looked up without case only when the
// exact one does not exist, and the spelling on disk is what the caller gets.
TEST_F(PosixFiles, ACaseVariantResolvesToTheSpellingOnDisk) {
    put("Macros_MenuAlternate_Custom.cdh", "x");
    EXPECT_EQ(resolvePath(path("MACROS_menualternate_CUSTOM.cdh")),
              path("Macros_MenuAlternate_Custom.cdh"));
}

TEST_F(PosixFiles, ExactNameWinsOverACaseVariant) {
    put("a.txt", "lower");
    put("A.txt", "upper");
    EXPECT_EQ(get("A.txt"), "upper");
    EXPECT_EQ(get("a.txt"), "lower");
}

// A read gives the file byte for byte at every size, around the sizes read at a time too; a file
// whose status tells no size (as the kernel's own files do) is read to its end all the same.
TEST_F(PosixFiles, AReadGivesEveryByteWhateverTheSize) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535},
                                   std::size_t{65536}, std::size_t{65537}, std::size_t{300001}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>('a' + i % 23);
        }
        put("s.cdh", bytes);
        EXPECT_EQ(get("s.cdh"), bytes) << size;
    }
    std::string status;
    ASSERT_TRUE(readBytes("/proc/self/status", status).ok);
    EXPECT_NE(status.find("\nPid:"), std::string::npos) << status;
}

TEST_F(PosixFiles, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
    put("s.cdh", "old");
    ::chmod(path("s.cdh").c_str(), 0640);
    ASSERT_TRUE(replaceFile(path("s.cdh"), "new bytes\r\n").ok);
    EXPECT_EQ(get("s.cdh"), "new bytes\r\n");
    struct stat st {};
    ::stat(path("s.cdh").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(listFolder(dir), std::vector<std::string>{"s.cdh"});
}

using Processes = TempFolder;

TEST_F(Processes, StartsFromAnArgumentVectorInTheWorkingFolderWithoutAShell) {
    // An argument full of shell syntax must arrive as one literal argument.
    const std::string tricky = "a b; touch '" + path("injected") + "' $(id) \"q\"";
    SystemProcessLauncher launcher;
    std::string error;
    auto handle = launcher.start(
        {{"/bin/sh", "-c", "printf '%s' \"$1\" > out.txt; pwd > pwd.txt", "sh", tricky},
         dir,
         WindowStyle::Hidden,
         {}},
        &error);
    ASSERT_GT(handle, 0) << error;
    for (int i = 0; i < 200 && !fileExists(path("pwd.txt")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(get("out.txt"), tricky);
    EXPECT_EQ(get("pwd.txt"), dir + "\n");
    EXPECT_FALSE(fileExists(path("injected")));
}

TEST_F(Processes, AProgramThatCannotStartIsReported) {
    SystemProcessLauncher launcher;
    std::string error;
    EXPECT_EQ(launcher.start({{path("no-such-program")}, "", WindowStyle::Normal, {}}, &error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(launcher.start({{"/bin/true"}, path("no-such-folder"), WindowStyle::Normal, {}}), 0);
}

// A PATH with an empty entry (the current folder) must not find a program planted in the folder
// the program is started in: the lookup happens before the change of folder.
TEST_F(Processes, AProgramIsNotLookedUpInItsWorkingFolder) {
    put("planted", "#!/bin/sh\ntouch planted-ran\n");
    ASSERT_EQ(::chmod(path("planted").c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (":" + oldPath).c_str(), 1);
    SystemProcessLauncher launcher;
    std::string error;
    const auto handle = launcher.start({{"planted"}, dir, WindowStyle::Hidden, {}}, &error);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(error, std::strerror(ENOENT));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fileExists(path("planted-ran")));
}

// The started program's error and the helper process's number travel apart, so a failed start
// always names its own reason, never a number read as an error.
TEST_F(Processes, EveryFailedStartNamesItsReason) {
    SystemProcessLauncher launcher;
    for (int i = 0; i < 300; ++i) {
        std::string error;
        ASSERT_EQ(launcher.start({{"/bin/true"}, path("no-such-folder"), WindowStyle::Hidden, {}},
                                 &error),
                  0);
        ASSERT_EQ(error, std::strerror(ENOENT)) << "start " << i;
    }
}

TEST_F(Processes, CloseRequestEndsTheProgram) {
    SystemProcessLauncher launcher;
    auto handle = launcher.start({{"sleep", "30"}, "", WindowStyle::Normal, {}});
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(launcher.requestClose(handle));
    bool gone = false;
    for (int i = 0; i < 300 && !gone; ++i) {
        gone = ::kill(static_cast<pid_t>(handle), 0) != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
    // Once asked, the handle is spent: its number may name another program by now.
    EXPECT_FALSE(launcher.requestClose(handle));
    // A number this launcher never started is never signalled.
    EXPECT_FALSE(launcher.requestClose(1));
}

// A watched program's end is told with its exit code, without waiting for it; an end the
// program was asked for is not told, and a program that never started is never watched.
TEST_F(Processes, AWatchedProgramsEndIsToldWithItsExitCode) {
    SystemProcessLauncher launcher;
    std::vector<std::pair<std::string, int>> told;
    const auto watched = [&](std::vector<std::string> argv, const std::string& name) {
        StartRequest request;
        request.argv = std::move(argv);
        request.whenEnded = [&told, name](int code) { told.emplace_back(name, code); };
        return launcher.start(request);
    };
    const auto untilEnded = [&] {
        std::size_t running = 1;
        for (int i = 0; i < 500 && running > 0; ++i) {
            running = launcher.pollEnded();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return running;
    };
    ASSERT_GT(watched({"/bin/sh", "-c", "sleep 0.2; exit 3"}, "three"), 0);
    // Still running: asking does not wait for it.
    EXPECT_EQ(launcher.pollEnded(), 1u);
    EXPECT_TRUE(told.empty());
    ASSERT_GT(watched({"/bin/true"}, "zero"), 0);
    ASSERT_GT(watched({"/bin/sh", "-c", "kill -KILL $$"}, "killed"), 0);
    const auto asked = watched({"sleep", "30"}, "asked");
    ASSERT_GT(asked, 0);
    EXPECT_TRUE(launcher.requestClose(asked));
    EXPECT_EQ(watched({path("no-such-program")}, "missing"), 0);
    EXPECT_EQ(untilEnded(), 0u);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::pair<std::string, int>>{
                        {"killed", 128 + SIGKILL}, {"three", 3}, {"zero", 0}}));
    // Each end is told once.
    EXPECT_EQ(launcher.pollEnded(), 0u);
    EXPECT_EQ(told.size(), 3u);
}

using Checksum = TempFolder;

TEST_F(Checksum, DependsOnTheTextNotOnCheckSumLinesOrLineEnds) {
    const std::string a = "[MACROS]\r\nMENU_NEW= \"1\"\r\n#CRC 17\r\n";
    const std::string restamped = "[MACROS]\nMENU_NEW= \"1\"\n   #crc -99";
    const std::string changed = "[MACROS]\r\nMENU_NEW= \"7\"\r\n#CRC 17\r\n";
    auto v = FileScriptChecksum::compute(1, a);
    EXPECT_NE(v, 0);
    EXPECT_EQ(FileScriptChecksum::compute(123456, a), v);
    EXPECT_EQ(FileScriptChecksum::compute(1, restamped), v);
    EXPECT_NE(FileScriptChecksum::compute(1, changed), v);
    put("s.cdh", a);
    FileScriptChecksum component;
    EXPECT_EQ(component.checksum(5, path("s.cdh")), v);
    EXPECT_EQ(component.checksum(5, path("missing.cdh")), 0);
    EXPECT_NE(FileScriptChecksum::compute(0, ""), 0);
}

}  // namespace
}  // namespace tessary
