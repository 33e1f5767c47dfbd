// The restore's dry run names every file the restore and the save after it would write.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/cli_server.h"

namespace tessary::test {
namespace {

// A script line added after the first save gives the restore something to undo, since the backups
// from that save match the scripts as saved. The dry run's list is then held against two snapshots
// taken around the real restore.
TEST(RestoreDryRun, ListsEveryFileTheRestoreWrites) {
    auto server = CliServer::sample();
    ASSERT_EQ(server->run({"set", "main:MENU_NEW=9"}).status, 0);
    const std::string menu = "Macros_MenuAlternate_Custom.cdh";
    server->writeScript(menu, server->readScript(menu) + "; changed since the backup\r\n");

    const ProgramRun dry = server->run({"--documents", "html", "restore", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    std::set<std::string> listed;
    std::istringstream lines(dry.out);
    for (std::string line; std::getline(lines, line);) {
        // Paths are taken from lines indented by two spaces; lines without that indent are passed
        // over.
        if (line.rfind("  ", 0) == 0) {
            listed.insert(line.substr(2));
        }
    }
    ASSERT_FALSE(listed.empty()) << dry.out;

    const auto before = server->files();
    const ProgramRun run = server->run({"--documents", "html", "restore"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto after = server->files();
    for (const auto& [path, bytes] : after) {
        const auto was = before.find(path);
        // Folder entries and files with the same bytes do not count as written, while a path
        // absent from the first snapshot does.
        if (bytes == "<folder>" || (was != before.end() && was->second == bytes)) {
            continue;
        }
        EXPECT_EQ(listed.count(path), 1u) << "written but not listed: " << path << "\n" << dry.out;
    }
}

}  // namespace
}  // namespace tessary::test
