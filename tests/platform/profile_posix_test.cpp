/*
 * Checks that profile writes respect and preserve POSIX permissions, for single writes and for
 * edit sessions. The fixture creates files with an exact mode in a temporary folder, and the tests
 * then compare result, bytes, mode and listing. Since root is not bound by permission bits, one
 * test forks a child that gives up root, tries the writes and reports what went wrong through its
 * exit code, while the parent checks the files.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/profile.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

class ProfilePermissions : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tessary-profile-XXXXXX";
        // mkdtemp fills in the X characters in place, hence the writable array, and creates the
        // folder with access for its owner only.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& bytes, mode_t mode) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        // chmod is not subject to the umask, unlike the mode a file gets on creation, so the test
        // starts from exactly this mode.
        ASSERT_EQ(::chmod(path(name).c_str(), mode), 0);
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    mode_t modeOf(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::stat(path(name).c_str(), &st), 0);
        // Drops the file type bits and keeps the permissions together with the setuid, setgid and
        // sticky bits.
        return st.st_mode & 07777;
    }
    // Every entry of the folder, hidden ones (a left-over temporary file) included.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

const std::string kScript = "[MACROS]\r\nMENU_NEW= \"1\"\r\n#CRC 5\r\n";

// This also runs as root, who could open the file in spite of 0444, so the refusal cannot rest on
// a failed open alone.
TEST_F(ProfilePermissions, ReadOnlyFileIsRefusedAndLeftWhole) {
    put("menu.cdh", kScript, 0444);
    WriteResult single = writeProfileString("MACROS", "MENU_NEW", " \"7\"", path("menu.cdh"));
    EXPECT_FALSE(single.ok);
    EXPECT_EQ(single.code, FileError::Denied);
    EXPECT_FALSE(single.error.empty());

    ProfileEditSession session(path("menu.cdh"));
    // A set changes only the session's copy in memory; the refusal comes at commit.
    EXPECT_TRUE(session.set("MACROS", "MENU_NEW", " \"7\"").ok);
    const WriteResult commit = session.commit();
    EXPECT_FALSE(commit.ok);
    EXPECT_EQ(commit.code, FileError::Denied);

    EXPECT_EQ(bytesOf("menu.cdh"), kScript);
    EXPECT_EQ(modeOf("menu.cdh"), 0444u);
    EXPECT_EQ(entries(), std::vector<std::string>{"menu.cdh"});
}

TEST_F(ProfilePermissions, PermissionsSurviveAWrite) {
    // A replacement file created under a umask of 022 would turn 0664 into 0644, so the old mode
    // has to be carried over.
    for (mode_t mode : {0600, 0640, 0604, 0664}) {
        put("menu.cdh", kScript, mode);
        ASSERT_TRUE(writeProfileString("MACROS", "MENU_NEW", " \"7\"", path("menu.cdh")).ok);
        EXPECT_EQ(modeOf("menu.cdh"), mode) << std::oct << mode;
        EXPECT_EQ(bytesOf("menu.cdh"), "[MACROS]\r\nMENU_NEW= \"7\"\r\n#CRC 5\r\n");
        fs::remove(path("menu.cdh"));
    }
}

// What the child found wrong, as bits of its exit code.
enum ChildFault {
    // An exit status keeps only 8 bits; all seven flags together give 127 and fit.
    CouldNotDropToNobody = 1,
    WroteAFileItMayNotWrite = 2,
    SilentRefusal = 4,
    SessionWroteAFileItMayNotWrite = 8,
    WroteAFileItMayNotRead = 16,
    SessionWroteAFileItMayNotRead = 32,
    CouldNotReadAReadableFile = 64,
};

int writeAsNobody(const std::string& writable, const std::string& unreadable) {
    // The user id goes last, because without root the process may no longer change its groups.
    // Setting the real, effective and saved ids leaves no way back to root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0) {
        return CouldNotDropToNobody;
    }
    int faults = 0;
    WriteResult r = writeProfileString("MACROS", "MENU_NEW", " \"7\"", writable);
    if (r.ok) {
        faults |= WroteAFileItMayNotWrite;
    } else if (r.error.empty()) {
        faults |= SilentRefusal;
    }
    ProfileEditSession session(writable);
    // The set may succeed, since this file can be read; it is a fault only if the commit does too.
    if (session.set("MACROS", "MENU_NEW", " \"8\"").ok && session.commit().ok) {
        faults |= SessionWroteAFileItMayNotWrite;
    }
    if (writeProfileString("MACROS", "MENU_NEW", " \"7\"", unreadable).ok) {
        faults |= WroteAFileItMayNotRead;
    }
    ProfileEditSession blind(unreadable);
    // When the file cannot be read, the commit after the failed set must fail as well, unlike one
    // after a refused value.
    if (blind.set("MACROS", "MENU_NEW", " \"8\"").ok || blind.commit().ok) {
        faults |= SessionWroteAFileItMayNotRead;
    }
    if (strReadIniValue("MACROS", "MENU_NEW", writable) != "1") {
        faults |= CouldNotReadAReadableFile;
    }
    return faults;
}

// Root ignores permission bits, so the refusal is checked as an ordinary user: the folder is open
// to everyone (so a rename over the file would succeed), the files belong to root.
TEST_F(ProfilePermissions, FileAnOrdinaryUserMayNotWriteIsLeftWhole) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to drop to another user";
    }
    // Without this the child could not even reach the files in the owner-only folder.
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    put("menu.cdh", kScript, 0644);
    put("secret.cde", kScript, 0600);

    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // Checks recorded in the child would be lost with its memory, so it reports by exit code.
    // _exit skips the exit handlers and buffered output inherited from the parent.
    if (child == 0) {
        ::_exit(writeAsNobody(path("menu.cdh"), path("secret.cde")));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "fault bits of the child";

    EXPECT_EQ(bytesOf("menu.cdh"), kScript);
    EXPECT_EQ(bytesOf("secret.cde"), kScript);
    EXPECT_EQ(modeOf("menu.cdh"), 0644u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"menu.cdh", "secret.cde"}));
}

}  // namespace
}  // namespace tessary
