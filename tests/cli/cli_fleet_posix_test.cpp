// A roll-out over many servers as an administrator runs it: `fleet` over a few hundred generated
// servers, the README's loop run as it stands, and a save that starts no viewer unless asked.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_server.h"
#include "platform/files.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds small servers with known keys, lets the program or a shell script work on them, and
// compares outcomes with what each server was set up to give. The fleet test plans an outcome per
// server, writes an inventory and runs the same command twice, so the second run must find the
// first one's changes in place. The loop test runs shell text cut out of the README, and the
// viewer test puts its own opener on PATH. Server objects are held until the end of a test because
// their scripts are read after the runs.
constexpr const char* kMenu2 = "Macros_MenuAlternate_Custom2.cdh";

std::string withKey(std::string script, const std::string& key, const std::string& keys) {
    // The line end in front keeps MENU_NEW from matching inside a longer name such as
    // ORDINAL_MENU_NEW. The key must therefore not stand on the first line of the script.
    const std::string start = "\r\n" + key + "= \"";
    const auto at = script.find(start);
    EXPECT_NE(at, std::string::npos) << key;
    const auto end = script.find('"', at + start.size());
    // Only the text between the quotes is replaced, so the old and new keys may differ in length.
    script.replace(at + start.size(), end - at - start.size(), keys);
    return script;
}

std::string registryOf(const CliServer& server) {
    // Element 0 is the option and element 1 its value, so this depends on the registry coming
    // first in the arguments the server supplies.
    return server.arguments({})[1];  // --registry FILE
}

// The lines of `text` that start with `start`.
int linesStarting(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        // A last line without a line end is counted too, as getline still returns it.
        n += line.rfind(start, 0) == 0 ? 1 : 0;
    }
    return n;
}

TEST(Fleet, OneCommandOnAFewHundredServersGivesEachItsOutcome) {
    // Conversation 2 of each server is asked for MENU_NEW on 5.
    enum Kind { Changes, Holds, Conflicts, NoChoice, Missing };
    struct Group {
        Kind kind;
        int count;
        const char* outcome;
    };
    // The counts add up to 200 servers. Holds has MENU_NEW on 5 already; Conflicts has MENU_SEND
    // there, so the edit would make a duplicate; NoChoice is a host with conversation 1 only.
    const Group groups[] = {{Changes, 80, "changed"},
                            {Holds, 40, "unchanged"},
                            {Conflicts, 40, "refused"},
                            {NoChoice, 30, "skipped"},
                            {Missing, 10, "failed"}};
    TempFolder work;
    const std::string list = joinPath(work.path(), "servers.txt");
    std::vector<std::pair<Kind, std::unique_ptr<CliServer>>> servers;
    std::map<std::string, std::string> expected;  // by server name
    std::string inventory = "# name registry\n";
    for (const Group& g : groups) {
        for (int i = 0; i < g.count; ++i) {
            const std::string name = std::string(g.outcome) + "-" + std::to_string(i);
            expected[name] = g.outcome;
            if (g.kind == Missing) {
                // The registry file named here is not created, so this server fails when its turn
                // comes. It stays in expected but gets no entry in servers.
                inventory += name + " " + joinPath(work.path(), name + ".reg") + "\n";
                continue;
            }
            auto server = CliServer::small(g.kind == NoChoice ? HostSpec::sarvikHost(5, 0, 0, 1)
                                                              : HostSpec::orlune(7, 0, 0, 1));
            if (g.kind == Holds) {
                server->writeScript(kMenu2, withKey(server->readScript(kMenu2), "MENU_NEW", "5"));
            } else if (g.kind == Conflicts) {
                server->writeScript(kMenu2, withKey(server->readScript(kMenu2), "MENU_SEND", "5"));
            }
            inventory += name + " " + registryOf(*server) + "\n";
            servers.emplace_back(g.kind, std::move(server));
        }
    }
    spill(list, inventory);
    const std::string folders = joinPath(work.path(), "tessary");
    // What follows -- is the command run on each server; the options before it belong to the
    // program or to fleet.
    const std::vector<std::string> fleet = {
        "--conversation", "2",  "fleet", "--jobs",         "8", "--inventory", list, "--folders",
        folders,          "--", "set",   "main:MENU_NEW=5"};
    const ProgramRun run = runProgram(cliProgram(), fleet);
    EXPECT_EQ(run.status, 11) << run.err;
    EXPECT_NE(run.out.find("80 changed, 40 unchanged, 40 refused, 30 skipped, 10 failed"),
              std::string::npos)
        << run.out;
    // Each program folder is made, with the language libraries of the program's own folder.
    const fs::path library = fs::path(cliProgram()).parent_path() / "Tessary_DEU.dll";
    for (const auto& [name, outcome] : expected) {
        EXPECT_NE(run.out.find(name + ": " + outcome), std::string::npos) << name;
        EXPECT_TRUE(fs::is_directory(joinPath(folders, name))) << name;
        // The two existence checks are compared with each other, so the test holds whether or not
        // the build has made the language library.
        EXPECT_EQ(fs::exists(joinPath(joinPath(folders, name), "Tessary_DEU.dll")),
                  fs::exists(library));
    }
    // Holds is left out because its key was 5 from the start and would prove nothing. In Conflicts
    // the key must not have become 5.
    for (const auto& [kind, server] : servers) {
        if (kind == Changes || kind == Conflicts) {
            const bool set =
                server->readScript(kMenu2).find("MENU_NEW= \"5\"") != std::string::npos;
            EXPECT_EQ(set, kind == Changes);
        }
    }

    // Again, as JSON: what changed is now unchanged, and each result names its server.
    std::vector<std::string> again = fleet;
    again.insert(again.begin(), "--json");
    const ProgramRun second = runProgram(cliProgram(), again);
    // The 80 changed servers join the 40 unchanged ones, giving 120. With --json the summary moves
    // to standard error, so standard output can be parsed whole.
    EXPECT_NE(second.err.find("0 changed, 120 unchanged, 40 refused, 30 skipped, 10 failed"),
              std::string::npos)
        << second.err;
    const json results = json::parse(second.out);
    ASSERT_EQ(results.size(), expected.size());
    for (const json& r : results) {
        const std::string was = expected.at(r["name"].get<std::string>());
        // Equal sizes and at(), which throws on an unknown name, tie the results to the inventory.
        // Only changed turns into another outcome on the second run.
        EXPECT_EQ(r["outcome"], was == "changed" ? "unchanged" : was) << r.dump();
    }
}

TEST(Fleet, WhatItIsGivenIsChecked) {
    TempFolder work;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // None of these registry files exists, yet the status is 64 and not a failed server: the
    // arguments are judged first. x/a.reg and y/a.reg clash because a server is named after its
    // file, without the folder.
    const Case cases[] = {
        {{"fleet", "--", "check"}, "No servers"},
        {{"fleet", joinPath(work.path(), "a.reg")}, "needs a command"},
        {{"fleet", "x/a.reg", "y/a.reg", "--", "check"}, "given twice"},
        {{"fleet", "a.reg", "--", "fleet", "a.reg"}, "needs a command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const ProgramRun run = runProgram(cliProgram(), c.args);
        EXPECT_EQ(run.status, 64);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

// The README's loop, taken from the README as it stands and run by bash over generated servers.
TEST(Fleet, TheReadmeLoopWorksAsWritten) {
    const std::string readme = slurp(std::string(TESSARY_SOURCE_DIR) + "/README.md");
    const std::string marker = "<!-- tests/cli/cli_fleet_posix_test.cpp runs this loop -->";
    const auto at = readme.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The 6 is the length of the opening fence, three backticks, sh and the newline, so the cut
    // starts at the first line of the loop. The first sh fence after the marker is the one taken.
    const auto start = readme.find("```sh\n", at) + 6;
    const std::string loop = readme.substr(start, readme.find("```", start) - start);

    TempFolder work;
    fs::create_directories(joinPath(work.path(), "servers/orlune7"));
    std::vector<std::unique_ptr<CliServer>> servers;
    const auto add = [&](const std::string& name, const std::string& menuNew) {
        auto server = CliServer::small(HostSpec::orlune(7, 0, 0, 1));
        const std::string menu = "Macros_MenuAlternate_Custom.cdh";
        server->writeScript(menu, withKey(server->readScript(menu), "MENU_NEW", menuNew));
        fs::copy_file(registryOf(*server),
                      joinPath(work.path(), "servers/orlune7/" + name + ".reg"));
        servers.push_back(std::move(server));
        // The pointer stays good as more servers are added: the vector may move its unique_ptrs,
        // but the servers they own stay where they are.
        return servers.back().get();
    };
    add("reference", "9");
    CliServer* changes = add("s1", "1");
    CliServer* holds = add("s2", "9");
    CliServer* conflicts = add("s3", "2");  // on the key of MENU_SEND: check refuses
    // Both snapshots are taken before the loop runs, for the two servers it must leave alone: s2
    // has the wanted key already and s3 fails its check.
    const auto heldBefore = holds->files();
    const auto conflictBefore = conflicts->files();

    const std::string script = joinPath(work.path(), "loop.sh");
    // set -u makes bash stop at an unset variable, and the cd lets the relative paths in the loop
    // resolve inside the temporary folder.
    spill(script, "set -u\ncd " + work.path() + "\n" + loop);
    // The program's folder goes first, so the loop finds the built program by its bare name. The
    // fallback avoids building a string from a null pointer when PATH is not set.
    const std::string path = fs::path(cliProgram()).parent_path().string() + ":" +
                             (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    const ProgramRun run = runProgram("/bin/bash", {script}, {{"PATH", path}});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(linesStarting(run.out, "s3: check exit 2, skipped"), 1) << run.out;
    EXPECT_EQ(run.out.find("not applied"), std::string::npos) << run.out << run.err;
    EXPECT_NE(changes->readScript("Macros_MenuAlternate_Custom.cdh").find("MENU_NEW= \"9\""),
              std::string::npos);
    EXPECT_TRUE(fs::exists(joinPath(work.path(), "tessary/s1/Backup")));
    EXPECT_EQ(holds->files(), heldBefore);
    EXPECT_EQ(conflicts->files(), conflictBefore);
}

TEST(Viewer, TheHtmlDocumentIsShownOnlyWithOpen) {
    // A desktop opener of our own on PATH: it leaves a mark when it is started.
    TempFolder bin;
    const std::string mark = joinPath(bin.path(), "opened");
    const std::string opener = joinPath(bin.path(), "xdg-open");
    spill(opener, "#!/bin/sh\necho \"$1\" >> '" + mark + "'\n");
    ::chmod(opener.c_str(), 0755);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"PATH", bin.path() + ":/usr/bin:/bin"}};
    struct Case {
        const char* option;
        bool opened;
    };
    // --yes must not count as consent to start a viewer, though the question is printed in both
    // cases; --open is what starts it.
    for (const Case& c : {Case{"--yes", false}, Case{"--open", true}}) {
        SCOPED_TRACE(c.option);
        // Clears the mark of an earlier case. Removing a file that does not exist is no error for
        // fs::remove.
        fs::remove(mark);
        auto server = CliServer::sample();
        const ProgramRun run =
            server->run({c.option, "--documents", "html", "set", "main:MENU_NEW=9"}, env);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("View HTML key map document now?"), std::string::npos);
        // The opener is started and not waited for.
        for (int i = 0; i < 100 && c.opened && !fs::exists(mark); ++i) {
            ::usleep(20000);
        }
        // By now the opener has had up to 100 waits of 20 ms, 2 seconds in all, to leave its mark.
        // Where none is expected the wait is skipped and the mark is looked for at once.
        EXPECT_EQ(fs::exists(mark), c.opened);
    }
}

}  // namespace
}  // namespace tessary::test
