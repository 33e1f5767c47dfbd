#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "keymap/writers_output.h"
#include "platform/files.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(readBytes(path, bytes).ok) << path;
    return bytes;
}

// A value the file cannot hold is found before anything is written; a script that cannot be
// replaced at commit puts back the ones replaced before it. Either way the script is named with
// the reason's code.
TEST(ScriptEdits, ProblemsNameTheScriptWithTheirCodeAndLeaveEveryScriptAsItWas) {
    test::TempFolder folder;
    const std::string menu = joinPath(folder.path(), "menu.cdh");
    const std::string message = joinPath(folder.path(), "message.cde");
    std::ofstream(menu, std::ios::binary) << "[MACROS]\r\nA=1\r\n";
    std::ofstream(message, std::ios::binary) << "[MACROS]\r\nB=1\r\n";

    ScriptEdits refused;
    refused.write(menu, "A", " \"2\"");
    refused.write(message, "B", "2\r\n[X]");
    ASSERT_TRUE(refused.problem().has_value());
    EXPECT_EQ(refused.problem()->path, message);
    EXPECT_EQ(refused.problem()->code, FileError::Refused);
    EXPECT_TRUE(refused.commit().has_value());

    const auto writeBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(message, writeBits, fs::perm_options::remove);
    ScriptEdits denied;
    denied.write(menu, "A", " \"2\"");
    denied.write(message, "B", " \"2\"");
    EXPECT_FALSE(denied.problem().has_value());
    const auto problem = denied.commit();
    fs::permissions(message, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->path, message);
    EXPECT_EQ(problem->code, FileError::Denied);

    EXPECT_EQ(bytesOf(menu), "[MACROS]\r\nA=1\r\n");
    EXPECT_EQ(bytesOf(message), "[MACROS]\r\nB=1\r\n");
}

}  // namespace
}  // namespace tessary
