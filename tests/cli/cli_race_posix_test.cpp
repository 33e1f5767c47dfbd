// Two administrators at once: command line saves of one server racing each other, a save while
// another process holds the server's lock, and journals planted where the next start looks.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_server.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/server_lock.h"
#include "support/planted_journals.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;

const char* const kMenu = "Macros_MenuAlternate_Custom.cdh";
const char* const kMessage = "SubMsgPlay_Alternate_Custom.cde";

bool holds(const std::string& script, const std::string& line) {
    return script.find("\r\n" + line + "\r\n") != std::string::npos;
}

// Each side changes a key in the menu script and one in the message script, with values new in
// every round: a winner's two values are both on disk (the set is whole), a loser's neither, and
// a loser says why with the status of a lock held or of scripts changed since its load. A command
// holds the server's lock from its load, so the two mostly run one after the other, both saved.
TEST(RacingSaves, NoMixedSetAndNoChangeLostSilently) {
    auto server = CliServer::sample();
    struct Side {
        std::string menuToken, messageTab, messageToken, prefix;
    };
    const Side sides[2] = {{"MENU_NEW", "footer", "FOOTER_RESET_VOLUME", "9"},
                           {"MENU_SAVED", "header", "HEADER_RESET_VOLUME", "8"}};
    int lost = 0;
    int bothWon = 0;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        std::string values[2];
        ProgramRun runs[2];
        std::thread threads[2];
        for (int i = 0; i < 2; ++i) {
            // Two digits of the round after the prefix: a key no other row of the sample has,
            // and another than any of the last hundred rounds.
            values[i] =
                sides[i].prefix + std::to_string(round / 10 % 10) + std::to_string(round % 10);
            const std::vector<std::string> args = {
                "set", "main:" + sides[i].menuToken + "=" + values[i],
                sides[i].messageTab + ":" + sides[i].messageToken + "=" + values[i]};
            threads[i] = std::thread([&, i, args] { runs[i] = server->run(args); });
        }
        threads[0].join();
        threads[1].join();
        const std::string menu = server->readScript(kMenu);
        const std::string message = server->readScript(kMessage);
        int won = 0;
        for (int i = 0; i < 2; ++i) {
            const std::string where = "round " + std::to_string(round) + ", side " +
                                      std::to_string(i) + ": " + runs[i].err;
            const bool inMenu = holds(menu, sides[i].menuToken + "= \"" + values[i] + "\"");
            const bool inMessage =
                holds(message, sides[i].messageToken + "= \"" + values[i] + "\"");
            EXPECT_EQ(inMenu, inMessage) << "a mixed set, " << where;
            if (runs[i].status == 0) {
                ++won;
                EXPECT_TRUE(inMenu && inMessage) << "a change lost, " << where;
            } else {
                ++lost;
                EXPECT_TRUE(runs[i].status == 8 || runs[i].status == 9) << where;
                EXPECT_FALSE(runs[i].err.empty()) << where;
                EXPECT_FALSE(inMenu || inMessage) << "a loser's change on disk, " << where;
            }
        }
        bothWon += won == 2 ? 1 : 0;
        EXPECT_GE(won, 1) << "round " << round;
        EXPECT_EQ(won, 2) << "round " << round << ": " << runs[0].err << runs[1].err;
    }
    EXPECT_FALSE(fs::exists(joinPath(server->scriptFolder(), "Tessary.journal")));
    std::cout << "racing rounds: " << kRounds << ", both saved: " << bothWon
              << ", saves refused: " << lost << "\n";
}

// Another process holds the lock all the while: nothing is written, and the message names the
// lock file and the holder.
TEST(RacingSaves, ASaveWhileAnotherProcessHoldsTheLockWaitsThenSaysWho) {
    auto server = CliServer::sample();
    const std::string folder = server->scriptFolder();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ServerLock lock;
        const bool taken = lock.acquire(folder.substr(0, folder.size() - 1)).ok;
        char c = taken ? 'y' : 'n';
        (void)::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const auto before = server->files();
    const ProgramRun run = server->run({"set", "main:MENU_NEW=9"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(run.status, 9) << run.err;
    EXPECT_NE(run.err.find(joinPath(folder, kLockFileName)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("process " + std::to_string(holder)), std::string::npos) << run.err;
    EXPECT_EQ(server->files(), before);
    // Once the holder is gone, the same save goes through.
    EXPECT_EQ(server->run({"set", "main:MENU_NEW=9"}).status, 0);
}

// A journal naming anything but the server's own scripts and our temporary files beside them is
// refused whole by the next start, which renames nothing; a whole one of ours is left pending by
// a command that only reads.
TEST(PlantedJournal, TheNextStartOfTheCommandLineFollowsNoneOfIt) {
    auto server = CliServer::sample();
    const std::string folder = server->scriptFolder();
    const std::string journal = joinPath(folder, "Tessary.journal");
    const std::string victim = server->scratchPath("dst.txt");
    const std::string source = server->scratchPath("src.txt");
    const std::string tmp = folder + "." + kMenu + ".tmp-abcdef";
    fs::create_directories(server->scratchPath("victim"));
    for (const PlantedJournal& c : plantedJournals(folder, server->scratchPath(""))) {
        for (const std::string& where :
             {journal, joinPath(server->programFolder(), "Tessary.journal")}) {
            SCOPED_TRACE(std::string(c.name) + " in " + where);
            spill(source, "planted");
            spill(victim, "victim");
            spill(tmp, "planted menu");
            spill(folder + ".notes.txt.tmp-abcdef", "planted notes");
            spill(where, c.text);
            // Only root can give a file to another user; others try the rest.
            if (c.foreignOwner && (::geteuid() != 0 || ::chown(where.c_str(), 65534, 65534) != 0)) {
                fs::remove(where);
                continue;
            }
            const auto before = server->files();
            const ProgramRun run = server->run({"check"});
            EXPECT_LE(run.status, 1) << run.err;
            EXPECT_EQ(slurp(victim), "victim");
            EXPECT_EQ(slurp(source), "planted");
            EXPECT_EQ(server->files(), before);
            fs::remove(where);
        }
    }
    fs::remove(tmp);
    fs::remove(folder + ".notes.txt.tmp-abcdef");
    // A whole journal of ours: a command that only reads completes nothing and says so.
    spill(tmp, server->readScript(kMenu) + "; completed\r\n");
    spill(journal, journalText({{tmp, folder + kMenu}}));
    ::chmod(journal.c_str(), 0600);
    const auto before = server->files();
    const std::vector<std::vector<std::string>> readingCommands = {
        {"check"}, {"show"}, {"simulate", "1"}, {"set", "--dry-run", "main:MENU_NEW=9"}};
    for (const std::vector<std::string>& command : readingCommands) {
        SCOPED_TRACE(command.front());
        const ProgramRun look = server->run(command);
        EXPECT_EQ(look.status, 7) << look.err;
        EXPECT_NE(look.err.find(journal), std::string::npos) << look.err;
        EXPECT_EQ(server->files(), before);
    }
    // A save completes it first, then saves.
    EXPECT_EQ(server->run({"set", "main:MENU_NEW=9"}).status, 0);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_NE(server->readScript(kMenu).find("; completed\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tessary::test
