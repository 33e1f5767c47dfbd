// The command line program's save killed with SIGKILL at moments spread over its run: the scripts
// of the conversation are all old or all new, and the next start completes a save cut short.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "cli/cli_server.h"
#include "platform/files.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> kScripts = {"Macros_MenuAlternate_Custom.cdh",
                                           "SubMsgPlay_Alternate_Custom.cde",
                                           "SubSetupMenu_Alternate1.cde"};
const std::vector<std::string> kSave = {"--documents", "html", "set", "main:MENU_NEW=9",
                                        "footer:FOOTER_FORWARD=78"};

std::vector<std::string> scriptsOf(const CliServer& server) {
    std::vector<std::string> out;
    for (const std::string& name : kScripts) {
        out.push_back(server.readScript(name));
    }
    return out;
}

// Starts the program on the server's save and kills it after `delay`; false when it had ended.
bool killedAfter(const CliServer& server, std::chrono::microseconds delay) {
    const std::vector<std::string> args = server.arguments(kSave);
    const std::string program = cliProgram();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

TEST(KilledSave, ScriptsAreOldOrNewAsASet) {
    // What a save that runs to its end leaves, and how long it takes: the quickest of a few runs,
    // since a first run pays for cold caches and kills timed by it would mostly come too late.
    auto reference = CliServer::sample();
    const std::vector<std::string> old = scriptsOf(*reference);
    std::chrono::microseconds took = std::chrono::microseconds::max();
    std::vector<std::string> saved;
    for (int round = 0; round < 3; ++round) {
        auto timed = CliServer::sample();
        const auto start = Clock::now();
        const ProgramRun full = timed->run(kSave);
        took = std::min(
            took, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
        ASSERT_EQ(full.status, 0) << full.err;
        saved = scriptsOf(*timed);
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        ASSERT_NE(saved[i], old[i]) << kScripts[i];
    }

    std::mt19937 random(20261218);
    // Within the first three quarters of the quickest run: a run of the loop may be quicker than
    // the reference ones were, and a kill after its end shows nothing.
    std::uniform_int_distribution<long long> moment(0, took.count() * 3 / 4);
    int killed = 0;
    constexpr int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        auto server = CliServer::sample();
        const std::chrono::microseconds delay(moment(random));
        const std::string where = "killed after " + std::to_string(delay.count()) + " us";
        killed += killedAfter(*server, delay) ? 1 : 0;
        const std::string journal = joinPath(server->scriptFolder(), "Tessary.journal");
        const std::vector<std::string> left = scriptsOf(*server);
        EXPECT_TRUE(left == old || left == saved || fs::exists(journal)) << where;

        // A command that only reads completes nothing: it says that a save is pending.
        const ProgramRun look = server->run({"show"});
        if (fs::exists(journal)) {
            EXPECT_TRUE(look.status == 7 || look.status == 0) << where << ": " << look.err;
        } else {
            EXPECT_EQ(look.status, 0) << where << ": " << look.err;
        }
        EXPECT_EQ(scriptsOf(*server), left) << where;
        // The next save completes or leaves the set and leaves nothing behind.
        EXPECT_EQ(server->run(kSave).status, 0) << where;
        EXPECT_FALSE(fs::exists(journal)) << where;
        EXPECT_EQ(scriptsOf(*server), saved) << where;
        for (const auto& e : fs::recursive_directory_iterator(server->root())) {
            EXPECT_FALSE(isTemporaryFileName(e.path().filename().string()))
                << where << ": " << e.path();
        }
    }
    // Most kills must land inside the run, or the test shows nothing.
    EXPECT_GT(killed, kRuns / 2);
}

}  // namespace
}  // namespace tessary::test
