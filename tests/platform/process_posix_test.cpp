// Whether a program would be found, as the start looks for it, so that a failed start can tell a
// missing program from one that does not run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/process.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

class ProgramLookup : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("PATH")) {
            saved = v;
        }
        put("runnable", 0755);
        put("plain", 0644);
        ::setenv("PATH", ("/nonexistent:" + folder.path()).c_str(), 1);
    }
    void TearDown() override {
        if (saved) {
            ::setenv("PATH", saved->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    void put(const std::string& name, mode_t mode) const {
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), mode);
    }

    testing::TempFolder folder;
    std::optional<std::string> saved;
};

TEST_F(ProgramLookup, BareNamesAlongPathAndNamesWithAFolderAsTheyAre) {
    const struct {
        std::string program;
        bool found;
    } cases[] = {
        {"runnable", true},    {folder.path() + "/runnable", true},
        {"plain", false},  // not executable: the start passes it by along PATH
        {"missing", false},    {folder.path(), false},  // a folder
        {"./runnable", false},                          // a folder part is not looked up along PATH
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessLauncher::programFound(c.program), c.found) << c.program;
    }
}

}  // namespace
}  // namespace tessary
