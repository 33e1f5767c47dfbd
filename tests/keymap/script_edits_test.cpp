#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// A damaged script (a NUL byte) is refused at whichever of its keys comes first, and stays
// refused for every key after it; a sound script beside it is never taken for it.
TEST(ScriptEdits, ADamagedScriptIsRefusedAtEveryKeyAndNamedOnce) {
    test::TempFolder folder;
    const std::string sound = joinPath(folder.path(), "menu.cdh");
    const std::string damaged = joinPath(folder.path(), "message.cde");
    std::ofstream(sound, std::ios::binary) << "[MACROS]\r\nA=1\r\nB=1\r\n";
    std::ofstream(damaged, std::ios::binary) << std::string("[MACROS]\r\nC=1\0\r\nD=1\r\n", 22);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> writes;  // script, key
    };
    const std::vector<Case> cases = {
        {"damaged first", {{damaged, "C"}, {sound, "A"}, {damaged, "D"}, {sound, "B"}}},
        {"sound first", {{sound, "A"}, {sound, "B"}, {damaged, "C"}, {damaged, "D"}}},
        {"damaged twice", {{damaged, "C"}, {damaged, "D"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptEdits edits;
        for (const auto& [script, key] : c.writes) {
            edits.write(script, key, " \"2\"");
            if (script == damaged) {
                ASSERT_TRUE(edits.problem().has_value());
            }
        }
        ASSERT_TRUE(edits.problem().has_value());
        EXPECT_EQ(edits.problem()->path, damaged);
        EXPECT_EQ(edits.problem()->code, FileError::Refused);
        EXPECT_TRUE(edits.problem()->reason.ends_with(" 13")) << edits.problem()->reason;
        EXPECT_TRUE(edits.commit().has_value());
    }
    ScriptEdits soundOnly;
    soundOnly.write(sound, "A", " \"2\"");
    soundOnly.write(sound, "B", " \"3\"");
    EXPECT_FALSE(soundOnly.problem().has_value());
    EXPECT_FALSE(soundOnly.commit().has_value());
    EXPECT_EQ(bytesOf(sound), "[MACROS]\r\nA= \"2\"\r\nB= \"3\"\r\n");
    EXPECT_EQ(bytesOf(damaged), std::string("[MACROS]\r\nC=1\0\r\nD=1\r\n", 22));
}

}  // namespace
}  // namespace tessary
