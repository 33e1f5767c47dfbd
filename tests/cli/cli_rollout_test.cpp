// The command line as a roll-out over many servers uses it: the same command twice changes
// nothing the second time, a key map file applies only what differs, key map files that cannot be
// meant are refused with where and why, and --json gives the result of each command.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_server.h"
#include "host/host_environment.h"
#include "host/script_set.h"

namespace tessary::test {
namespace {

using nlohmann::json;

// The menu script of the sample's first custom conversation, which several tests below edit
// directly to plant a state before the program runs.
constexpr const char* kMenuScript = "Macros_MenuAlternate_Custom.cdh";

// The script with one macro's value replaced.
std::string withValue(std::string script, const std::string& key, const std::string& value) {
    // The leading line break ties the match to the start of a line, so a key that is the tail of a
    // longer name is not hit. A macro on the script's very first line would not be found.
    const std::string start = "\r\n" + key + "=";
    const auto at = script.find(start);
    EXPECT_NE(at, std::string::npos) << key;
    const auto end = script.find("\r\n", at + start.size());
    // What is replaced runs from just after the equals sign up to the line break, which stays. The
    // caller therefore supplies the space and the quotes: MENU_HELP with the value ` "0000"`
    // becomes MENU_HELP= "0000".
    script.replace(at + start.size(), end - at - start.size(), value);
    return script;
}

// The result --json printed; a failed parse fails the test.
json resultOf(const ProgramRun& run) {
    // With exceptions turned off, a text that does not parse comes back as a discarded value, so
    // the failure can be reported together with what the program printed.
    const json doc = json::parse(run.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << run.out << run.err;
    // The empty object keeps later value() look-ups working, as in hasCode; on a discarded value
    // they would throw.
    return doc.is_discarded() ? json::object() : doc;
}

// A result without a findings list counts as having none, and a finding without a code matches no
// real code, so a missing field gives false instead of an exception.
bool hasCode(const json& result, const std::string& code) {
    for (const json& f : result.value("findings", json::array())) {
        if (f.value("code", "") == code) {
            return true;
        }
    }
    return false;
}

// The servers of the kinds a roll-out meets, each as a fresh installation.
struct ServerKind {
    // Goes into SCOPED_TRACE, so that a failure inside the shared loops tells which server it
    // happened on.
    const char* name;
    // A factory and not a ready server, because tests change the installation and some need two
    // equal fresh ones, one after the other.
    std::function<std::unique_ptr<CliServer>()> make;
    std::vector<std::string> options;  // before the command
};

std::vector<ServerKind> serverKinds() {
    // The same host version as other servers here use, with just the connector changed, so a
    // difference in behaviour comes from the store.
    HostSpec domino = HostSpec::orlune(7, 0, 0, 1);
    domino.idcProgId = kDominoConnector;
    // Takes the goto row's order line out of the message scripts of conversations 1 to 3, so one
    // factory serves the entries for conversation 2 and for conversation 3.
    const auto gotoWithoutOrder = [] {
        auto server = CliServer::small(HostSpec::orlune(4, 3, 0, 15));
        for (int n = 1; n <= 3; ++n) {
            const std::string name = conversationScriptNames(n).message;
            std::string script = server->readScript(name);
            const auto at = script.find("\nORDINAL_MSGMENU_GOTO_LAST=");
            EXPECT_NE(at, std::string::npos) << name;
            // The erase starts after the line break found and takes the line with its own ending.
            // With that break at 10 and the next at 30, it removes the 20 characters 11 to 30,
            // leaving no blank line.
            script.erase(at + 1, script.find('\n', at + 1) - at);
            server->writeScript(name, script);
        }
        return server;
    };
    return {
        {"sample, conversation 1", [] { return CliServer::sample(); }, {}},
        {"sample, conversation 2", [] { return CliServer::sample(); }, {"--conversation", "2"}},
        {"sample, conversation 3", [] { return CliServer::sample(); }, {"--conversation", "3"}},
        // A stored key longer than the key box takes: the window keeps it unless it is retyped.
        {"stored key longer than its box",
         [] {
             auto server = CliServer::sample();
             server->writeScript(
                 kMenuScript, withValue(server->readScript(kMenuScript), "MENU_HELP", " \"0000\""));
             return server;
         },
         {}},
        // The after message menu's goto row without its order line is never voiced; a file
        // that lists it must not renumber the menu.
        {"Orlune 4.3, goto row without an order, conversation 2",
         gotoWithoutOrder,
         {"--conversation", "2"}},
        {"Orlune 4.3, goto row without an order, conversation 3",
         gotoWithoutOrder,
         {"--conversation", "3"}},
        {"Domino store", [domino] { return CliServer::small(domino); }, {}},
        {"Orlune 4.2", [] { return CliServer::small(HostSpec::orlune(4, 2, 0, 1)); }, {}},
        {"Orlune 6.0", [] { return CliServer::small(HostSpec::orlune(6, 0, 0, 1)); }, {}},
        {"Sarvik 5.0", [] { return CliServer::small(HostSpec::sarvikHost(5, 0, 0, 1)); }, {}},
    };
}

// The first list is taken by value, so appending to it leaves the caller's options as they were
// for the next command. Order matters: general options come first, the command and its arguments
// after them.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A round trip through the key map file: what the program exports must mean to apply exactly what
// the scripts already hold, for all the server kinds above.
TEST(Rollout, ExportThenApplyWritesNothingAndSaysUnchanged) {
    for (const ServerKind& kind : serverKinds()) {
        SCOPED_TRACE(kind.name);
        auto server = kind.make();
        const std::string file = server->scratchPath("keymap.json");
        ASSERT_EQ(server->run(joined(kind.options, {"export", file})).status, 0);
        // Taken after the export, so the key map file just written cannot show up as a difference
        // later.
        const auto before = server->files();

        const ProgramRun apply = server->run(joined(kind.options, {"--json", "apply", file}));
        EXPECT_EQ(apply.status, 0) << apply.err;
        // The whole standard output is parsed as one JSON document, so any message mixed into it
        // would fail here. The text for people is looked for in the error output instead.
        const json result = resultOf(apply);
        EXPECT_EQ(result["outcome"], "unchanged") << apply.out;
        EXPECT_TRUE(result["files"]["scripts"].empty());
        EXPECT_NE(apply.err.find("already hold this key map"), std::string::npos) << apply.err;
        EXPECT_EQ(server->files(), before);

        // So does the dry run, and a `set` of the key a row already has.
        const ProgramRun dry =
            server->run(joined(kind.options, {"--json", "apply", "--dry-run", file}));
        EXPECT_EQ(resultOf(dry)["outcome"], "unchanged") << dry.err;
        EXPECT_EQ(resultOf(dry)["diff"], "");
        const json exported = json::parse(slurp(file));
        const json& row = exported["tabs"][0]["rows"][0];
        // The argument is put together from the exported row itself: a row with token MENU_NEW and
        // keys 1 gives main:MENU_NEW=1. The prefix relies on the first exported tab being the main
        // one.
        const ProgramRun set =
            server->run(joined(kind.options, {"--json", "set",
                                              "main:" + row["token"].get<std::string>() + "=" +
                                                  row["keys"].get<std::string>()}));
        EXPECT_EQ(resultOf(set)["outcome"], "unchanged") << set.err;
        EXPECT_EQ(server->files(), before);
    }
}

TEST(Rollout, ApplyEditsOnlyTheRowsThatDiffer) {
    // The file unvoices one action: the save must write what `set` of that one key writes, every
    // other row left as a save without edits leaves it.
    // One installation at a time: on Windows each one's keys go to the one system registry.
    for (const ServerKind& kind : serverKinds()) {
        SCOPED_TRACE(kind.name);
        // Keyed by the path below the script folder, so that the files of two separate
        // installations can be matched. It outlives the inner block, whose server is gone before
        // the second one is made.
        std::map<std::string, std::string> applied;  // the scripts, by name
        std::string token;
        {
            auto byFile = kind.make();
            const std::string file = byFile->scratchPath("keymap.json");
            ASSERT_EQ(byFile->run(joined(kind.options, {"export", file})).status, 0);
            json doc = json::parse(slurp(file));
            for (json& row : doc["tabs"][0]["rows"]) {
                // Picks the first spoken row that has a key. Once the token is set the condition
                // fails for the rows after it, so exactly one row of the file is edited.
                if (token.empty() && row["voiced"] == true && row["keys"] != "") {
                    token = row["token"];
                    row["keys"] = "";
                    row["voiced"] = false;
                    // The order goes together with the voiced flag and the key, so that the file
                    // describes a row with no place in the spoken menu.
                    row.erase("order");
                }
            }
            // Without a suitable row the file would be applied unedited and the comparison below
            // would say nothing, so the test stops here.
            ASSERT_FALSE(token.empty());
            spill(file, doc.dump(2));
            const ProgramRun apply = byFile->run(joined(kind.options, {"apply", file}));
            EXPECT_EQ(apply.status, 0) << apply.err;
            for (const auto& [path, bytes] : byFile->files()) {
                // The snapshot also holds paths outside the script folder. Those are dropped, and
                // the folder's own prefix is cut off to leave the name.
                if (path.rfind(byFile->scriptFolder(), 0) == 0) {
                    applied[path.substr(byFile->scriptFolder().size())] = bytes;
                }
            }
        }
        auto bySet = kind.make();
        // Nothing after the equals sign clears the key, for example main:MENU_NEW= for the token
        // MENU_NEW. This is the counterpart of the row emptied in the file.
        const ProgramRun set = bySet->run(joined(kind.options, {"set", "main:" + token + "="}));
        EXPECT_EQ(set.status, 0) << set.err;
        for (const auto& [path, bytes] : bySet->files()) {
            if (path.rfind(bySet->scriptFolder(), 0) != 0) {
                continue;
            }
            const std::string name = path.substr(bySet->scriptFolder().size());
            // Checksum values are left out of the comparison on both sides. A file that the apply
            // did not leave behind reads as empty from the map, so it shows up as a difference
            // unless it is empty here too.
            EXPECT_EQ(withoutChecksumValues(applied[name]), withoutChecksumValues(bytes)) << name;
        }
    }
}

TEST(Rollout, TheSameCommandTwiceChangesNothingTheSecondTime) {
    // A changed key, a switched setting, a reset and a save that also writes documents. The reset
    // carries --yes so that it goes ahead without being confirmed.
    const std::vector<std::vector<std::string>> commands = {
        {"set", "main:MENU_NEW=9"},
        {"set", "setup:MAIN_TRANSFERSETTINGS=on"},
        {"--yes", "reset", "alternate-n"},
        {"--documents", "html", "set", "main:MENU_NEW=9"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.back());
        auto server = CliServer::sample();
        const json first = resultOf(server->run(joined({"--json"}, command)));
        // The first run must really have changed scripts and made backups; otherwise an unchanged
        // second run would prove nothing.
        EXPECT_EQ(first["outcome"], "changed");
        EXPECT_FALSE(first["files"]["scripts"].empty());
        EXPECT_FALSE(first["files"]["backups"].empty());
        const auto before = server->files();
        const ProgramRun again = server->run(joined({"--json"}, command));
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(resultOf(again)["outcome"], "unchanged") << again.err;
        EXPECT_EQ(server->files(), before);
    }
    // A restore of the backups the last save made: they hold what the scripts hold.
    auto server = CliServer::sample();
    ASSERT_EQ(server->run({"set", "main:MENU_NEW=9"}).status, 0);
    const auto before = server->files();
    EXPECT_EQ(resultOf(server->run({"--json", "restore"}))["outcome"], "unchanged");
    EXPECT_EQ(server->files(), before);
}

// The doubled key is written straight into the script, on another row than the one the command
// names. The refusal must therefore come from a check of the whole key map, and it must come
// before the program concludes that there is nothing to do.
TEST(Rollout, AKeyMapTheSaveRefusesIsRefusedEvenWhenNothingChanges) {
    auto server = CliServer::sample();
    server->writeScript(kMenuScript,
                        withValue(server->readScript(kMenuScript), "MENU_SEND", " \"1\""));
    const auto before = server->files();
    const ProgramRun run = server->run({"--json", "set", "main:MENU_SAVED=3"});
    // Status 2 stands for a key map that breaks a rule as a whole; arguments and files refused on
    // their own account end with 3 in the tests below.
    EXPECT_EQ(run.status, 2) << run.err;
    const json result = resultOf(run);
    EXPECT_EQ(result["outcome"], "refused");
    EXPECT_TRUE(hasCode(result, "duplicate-key")) << run.out;
    EXPECT_EQ(server->files(), before);
}

// Both 0000 and 9999 have four digits, so length alone does not decide. The first is accepted
// because it equals what the script already stores for that row, the second is refused as a new
// value.
TEST(Rollout, StoredKeysLongerThanTheBoxStayButTypedOnesAreRefused) {
    auto server = CliServer::sample();
    server->writeScript(kMenuScript,
                        withValue(server->readScript(kMenuScript), "MENU_HELP", " \"0000\""));
    // Another row changes: the long key is written back as it was.
    const ProgramRun set = server->run({"set", "main:MENU_HELP=0000", "main:MENU_NEW=9"});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string menu = server->readScript(kMenuScript);
    EXPECT_NE(menu.find("MENU_HELP= \"0000\""), std::string::npos);
    EXPECT_NE(menu.find("MENU_NEW= \"9\""), std::string::npos);
    const ProgramRun typed = server->run({"--json", "set", "main:MENU_NEW=9999"});
    EXPECT_EQ(typed.status, 3);
    EXPECT_TRUE(hasCode(resultOf(typed), "key-too-long")) << typed.out;
}

// The tab is missing from this kind of server altogether, so the command is refused before any key
// is weighed, with the argument repeated in the message and no file touched.
TEST(Rollout, TabsTheServerDoesNotOfferAreRefused) {
    auto server = CliServer::small(HostSpec::sarvikHost(5, 0, 0, 1));
    const auto before = server->files();
    const ProgramRun run = server->run({"--json", "set", "globals:GLOBAL_HELP=0"});
    EXPECT_EQ(run.status, 3) << run.err;
    const json result = resultOf(run);
    EXPECT_EQ(result["outcome"], "refused");
    EXPECT_TRUE(hasCode(result, "tab-not-offered")) << run.out;
    EXPECT_NE(run.err.find("does not offer this tab: globals:GLOBAL_HELP"), std::string::npos)
        << run.err;
    EXPECT_EQ(server->files(), before);
}

// A file is exported once, then each case applies a damaged or altered text. Status 3 means
// refused; the two cases with status 0 pass with a finding in the result. No case may change a
// file.
TEST(Rollout, KeyMapFilesThatCannotBeMeantAreRefusedNamingWhereAndWhy) {
    auto server = CliServer::sample();
    const std::string file = server->scratchPath("keymap.json");
    ASSERT_EQ(server->run({"export", file}).status, 0);
    const std::string exported = slurp(file);
    // Parses the exported text anew on each call, so one case's edit does not carry over into the
    // next.
    const auto edited = [&](const std::function<void(json&)>& edit) {
        json doc = json::parse(exported);
        edit(doc);
        return doc.dump(2);
    };
    // The return type must be spelled out as a reference: deduced, it would be a copy, and edits
    // to the row would not reach the document. An unknown token throws, so no case runs on a text
    // left unedited by mistake.
    const auto mainRow = [](json& doc, const std::string& token) -> json& {
        for (json& row : doc["tabs"][0]["rows"]) {
            if (row["token"] == token) {
                return row;
            }
        }
        throw std::runtime_error(token);
    };
    struct Case {
        const char* name;
        std::string text;
        int status;
        const char* code;
        std::vector<std::string> said;  // in the message
    };
    // In the NUL case a complete key map precedes the NUL, so a reader stopping there would accept
    // it. The syntax error is at 3:13 because two spaces, nine characters of "version" with its
    // quotes and one more space put the 1 in column 13. The order of 1000000000000 does not fit in
    // 32 bits and must be reported unwrapped.
    const Case cases[] = {
        {"duplicate token",
         edited([](json& d) { d["tabs"][0]["rows"].push_back(d["tabs"][0]["rows"][0]); }),
         3,
         "duplicate-token",
         {"keymap.json:", "main:MENU_NEW", "more than once"}},
        {"order out of range",
         edited([&](json& d) { mainRow(d, "MENU_SAVED")["order"] = 1000000000000LL; }),
         3,
         "order-out-of-range",
         {"keymap.json:", "main:MENU_SAVED", "1000000000000"}},
        {"NUL byte", exported + std::string(1, '\0') + "{\"tabs\": 5}", 3, "file-invalid", {"NUL"}},
        {"syntax error",
         "{\n  \"format\": \"tessary-keymap\",\n  \"version\" 1\n}\n",
         3,
         "file-syntax",
         {"keymap.json:3:13:"}},
        {"refused key",
         edited([&](json& d) { mainRow(d, "MENU_SAVED")["keys"] = "1a"; }),
         3,
         "key-refused",
         {"keymap.json:", "main:MENU_SAVED=1a", "digits"}},
        {"other conversation",
         edited([](json& d) { d["conversation"] = 2; }),
         0,
         "conversation-mismatch",
         {"another custom conversation"}},
        {"never-spoken action voiced",
         edited([&](json& d) {
             json& row = mainRow(d, "MENU_REPEAT");
             row["voiced"] = true;
             row["order"] = 5;
         }),
         0,
         "never-voiced",
         {"main:MENU_REPEAT", "never spoken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spill(file, c.text);
        // Taken after the case's text is in place, so that only what the apply itself does can
        // differ.
        const auto before = server->files();
        const ProgramRun run = server->run({"--json", "apply", file});
        EXPECT_EQ(run.status, c.status) << run.err;
        const json result = resultOf(run);
        EXPECT_TRUE(hasCode(result, c.code)) << run.out;
        for (const std::string& said : c.said) {
            EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run.err;
        }
        EXPECT_EQ(server->files(), before);
    }
}

// Seventeen blocks of 1 MiB and two characters make 17825794 bytes, above the limit of 16777216.
// Spaces before a value are legal JSON, so the size is what must stop this file, not its syntax.
TEST(Rollout, AKeyMapFileOverTheLimitIsNotRead) {
    auto server = CliServer::sample();
    const std::string file = server->scratchPath("huge.json");
    {
        // The stream lives in its own block, so it is flushed and closed before the program opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        const std::string spaces(1 << 20, ' ');
        for (int i = 0; i < 17; ++i) {
            out << spaces;
        }
        out << "{}";
    }
    const ProgramRun run = server->run({"--json", "apply", file});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(hasCode(resultOf(run), "file-too-large")) << run.out;
    EXPECT_NE(run.err.find("16 MiB"), std::string::npos) << run.err;
}

TEST(Rollout, EveryCommandGivesOneJsonResult) {
    auto server = CliServer::sample();
    const std::string file = server->scratchPath("keymap.json");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* outcome;
    };
    // The cases share one server and can run in any order, since each only reads, is a dry run, is
    // refused or is skipped. Outcome and status are separate: check ends with 1 because it has
    // findings, yet its outcome is unchanged.
    const Case cases[] = {
        {{"check"}, 1, "unchanged"},
        {{"show"}, 0, "unchanged"},
        {{"export", "-"}, 0, "unchanged"},
        {{"export", file}, 0, "unchanged"},
        {{"set", "--dry-run", "main:MENU_NEW=9"}, 0, "changed"},
        {{"set", "main:MENU_NEW=2"}, 2, "refused"},
        {{"set", "main:NOSUCH=2"}, 3, "refused"},
        {{"reset", "standard"}, 6, "skipped"},
        {{"--conversation", "4", "show"}, 64, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const ProgramRun run = server->run(joined({"--json"}, c.args));
        EXPECT_EQ(run.status, c.status) << run.err;
        const json result = resultOf(run);
        EXPECT_EQ(result["outcome"], c.outcome);
        EXPECT_EQ(result["exitStatus"], c.status);
        // A usage error, status 64, still gives a result, but the server and command fields are
        // not asked of it.
        if (c.status != 64) {
            EXPECT_EQ(result["server"]["version"], "7.0(0.1)");
            // The command's name is the first argument, or the third when --conversation and its
            // value stand before it.
            EXPECT_EQ(result["command"], c.args[c.args[0] == "--conversation" ? 2 : 0]);
        }
    }
    // The dry run's diff is in the result; check's findings are the lines check prints.
    const json dry = resultOf(server->run({"--json", "set", "--dry-run", "main:MENU_NEW=9"}));
    EXPECT_NE(dry["diff"].get<std::string>().find("+MENU_NEW= \"9\""), std::string::npos);
    // One changed key touches three scripts, and the dry run has to list them all.
    EXPECT_EQ(dry["files"]["scripts"].size(), 3u);
    const json check = resultOf(server->run({"--json", "check"}));
    const std::string lines = server->run({"check"}).out;
    // Each finding is one printed line, so counting line breaks in the plain output gives the
    // number that the JSON list must have.
    EXPECT_EQ(check["findings"].size(),
              static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')));
    EXPECT_TRUE(hasCode(check, "prefix-collision"));
    // A server without the conversation asked for is skipped, not failed.
    auto sarvik = CliServer::small(HostSpec::sarvikHost(5, 0, 0, 1));
    const ProgramRun skipped = sarvik->run({"--json", "--conversation", "2", "show"});
    EXPECT_EQ(skipped.status, 4);
    EXPECT_EQ(resultOf(skipped)["outcome"], "skipped");
}

// The scripts are in order here and just the program folder is missing, so a dry run that looked
// at the scripts alone would promise a save that then fails.
TEST(Rollout, TheDryRunChecksTheFoldersTheSaveWritesInto) {
    auto server = CliServer::sample();
    const std::string missing = server->scratchPath("no-such-folder");
    // Builds the command line by hand instead of going through the server's own run, in order to
    // name a program folder that does not exist while keeping the registry file of the sample.
    const auto run = [&](const std::vector<std::string>& command) {
        std::vector<std::string> all = {"--registry", server->scratchPath("registry.reg"),
                                        "--program-folder", missing};
        all.insert(all.end(), command.begin(), command.end());
        return runProgram(cliProgram(), all);
    };
    const auto before = server->files();
    const ProgramRun dry = run({"--json", "set", "--dry-run", "main:MENU_NEW=9"});
    // Status 5 is the answer to a folder that cannot be written, which includes one that is not
    // there; the message has to name it.
    EXPECT_EQ(dry.status, 5) << dry.err;
    EXPECT_TRUE(hasCode(resultOf(dry), "folder-not-writable")) << dry.out;
    EXPECT_NE(dry.err.find(missing), std::string::npos) << dry.err;
    // The save itself fails there too, writing nothing.
    EXPECT_NE(run({"set", "main:MENU_NEW=9"}).status, 0);
    EXPECT_EQ(server->files(), before);
}

}  // namespace
}  // namespace tessary::test
