// The command line program run as a process on the sample server and on small installations:
// each command, each exit status, and that a refused or dry-run command leaves every file alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_server.h"
#include "host/busy_indicator.h"
#include "host/clock.h"
#include "host/script_set.h"
#include "platform/checksum.h"
#include "platform/process.h"
#include "session/form_context.h"
#include "session/save_sequence.h"
#include "session/startup.h"
#include "support/recording_process_launcher.h"
#include "support/recording_program_lifetime.h"
#include "support/scripted_dialogs.h"

namespace tessary::test {
namespace {

// Each test drives the real program against a generated server and judges the exit status, the
// text on its two output streams and the files left behind. SampleServer tests start from the
// sample server, and SmallInstallations tests build a server for a given host version. The usual
// path is to edit scripts if the case needs it, take a snapshot with files() or scriptsOf(), run a
// command and compare. A snapshot must come after the test's own edits, or those would count as
// the command's.
constexpr const char* kMenuScript = "Macros_MenuAlternate_Custom.cdh";
constexpr const char* kMessageScript = "SubMsgPlay_Alternate_Custom.cde";

// The menu script of the sample with one more line in its [MACROS] section.
std::string withMacro(const std::string& script, const std::string& line) {
    std::string out = script;
    // The 10 is the length of the header with its CRLF, 8 characters and 2, so the new line
    // becomes the first of the section. The script must hold the header in just this form.
    const auto at = out.find("[MACROS]\r\n");
    out.insert(at + 10, line + "\r\n");
    return out;
}

// The scripts of every custom conversation: what a refused save must leave as they were. (A refused
// save still starts the HTML document afresh from its template, as every save does.)
std::map<std::string, std::string> scriptsOf(const CliServer& server) {
    std::map<std::string, std::string> scripts;
    for (const auto& [path, bytes] : server.files()) {
        // With a start position of 0, rfind tries only the beginning of the path, so this is a
        // prefix test. Backups and documents in the program folder fall outside it.
        if (path.rfind(server.scriptFolder(), 0) == 0) {
            scripts[path] = bytes;
        }
    }
    return scripts;
}

class SampleServer : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so scripts edited in one test do not
    // reach the next.
    void SetUp() override { server = CliServer::sample(); }
    std::unique_ptr<CliServer> server;
};

TEST_F(SampleServer, ShowPrintsEveryTabInEachFormat) {
    struct Case {
        const char* format;
        const char* expected;  // a line every output of that format holds
    };
    for (const Case& c : {Case{"text", "MENU_NEW"}, Case{"csv", "main,MENU_NEW,"},
                          Case{"json", "\"token\": \"MENU_NEW\""}}) {
        SCOPED_TRACE(c.format);
        const ProgramRun run = server->run({"show", "--format", c.format});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        // This name is a setup option and not a key map row, so finding it shows that each format
        // goes on past the tabs to the setup part.
        EXPECT_NE(run.out.find("MESSAGESETTINGS_FAXDELIVERY"), std::string::npos);
    }
    // Only standard output is parsed, so a stray message on that stream would make the parse throw
    // and fail the test.
    const auto doc = nlohmann::json::parse(server->run({"show", "--format", "json"}).out);
    EXPECT_EQ(doc["format"], "tessary-keymap");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["host"]["version"], "7.0(0.1)");
    EXPECT_EQ(doc["tabs"].size(), 6u);
    // One option that is off and one that is on, so a fixed value for both could not pass.
    EXPECT_EQ(doc["setup"]["MESSAGESETTINGS_FAXDELIVERY"], false);
    EXPECT_EQ(doc["setup"]["MAIN_GREETINGS"], true);
}

TEST_F(SampleServer, CheckFindsOnlyWarningsInTheSampleAndNothingInAKeyMapWithoutKeys) {
    // The sample's menus have keys that start longer ones ("4" and "44"): warnings the save lets
    // pass.
    const ProgramRun sample = server->run({"check", "--all"});
    EXPECT_EQ(sample.status, 1) << sample.out << sample.err;
    // A finding is one line of tab-separated fields: conversation, tab, severity, keys, actions
    // and so on. Scripts that read the output depend on this order.
    EXPECT_NE(sample.out.find("1\theader\twarning\t4, 44\t"), std::string::npos) << sample.out;
    for (const char* conversation : {"\n2\t", "\n3\t"}) {
        // The newline put in front lets the pattern match on the very first line too, while still
        // tying the number to the start of a line.
        EXPECT_NE(("\n" + sample.out).find(conversation), std::string::npos) << conversation;
    }
    EXPECT_EQ(sample.out.find("\terror\t"), std::string::npos) << sample.out;

    // No keys at all, and no main menu action voiced: nothing to find.
    std::string menu = "#CRC 1\r\n[MACROS]\r\n";
    // The action names come from the program's own listing, so the emptied script covers the main
    // menu rows this host shows without a second list to maintain here.
    std::istringstream rows(server->run({"show", "--format", "csv"}).out);
    for (std::string row; std::getline(rows, row);) {
        if (row.rfind("main,", 0) == 0) {
            // "main," takes the first 5 characters. In "main,MENU_NEW,..." the next comma is at
            // 13, so 13 - 5 = 8 characters are taken, which is MENU_NEW.
            const std::string token = row.substr(5, row.find(',', 5) - 5);
            // Each action gets an empty key and the order 99999, the value that stands for not
            // voiced; ApplySetsKeysVoicingAndOrderFromTheFile sees the same number written for a
            // row with voiced set to false.
            menu += token + "= \"\"\r\nORDINAL_" + token + "= 99999\r\n";
        }
    }
    server->writeScript(kMenuScript, menu);
    // The message script is emptied as well, since its menus hold keys that would otherwise still
    // be reported.
    server->writeScript(kMessageScript, "#CRC 1\r\n[MACROS]\r\n");
    const ProgramRun empty = server->run({"check"});
    EXPECT_EQ(empty.status, 0) << empty.out;
    // With nothing to report, standard output stays empty and the remark goes to standard error,
    // so a caller can take each output line as a finding.
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("No conflicts found."), std::string::npos);
}

TEST_F(SampleServer, CheckExitsOneForWarningsOnlyAndTheSaveLetsThemPass) {
    // "8" starts the Follow-Me keys 81, 82 and 83: a prefix collision, which the save allows.
    std::string menu = server->readScript(kMenuScript);
    menu.replace(menu.find("MENU_NEW= \"1\""), 14, "MENU_NEW= \"8\"");
    server->writeScript(kMenuScript, menu);
    const ProgramRun run = server->run({"check"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The keys are not in numeric order: 80 is part of the same collision but is printed after 83.
    // The match relies on that order and on the actions being listed from the shorter key on.
    EXPECT_NE(
        run.out.find("1\tmain\twarning\t8, 81, 82, 83, 80\tHear new messages, Follow-Me Here"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("\terror\t"), std::string::npos) << run.out;
    // The edit is to another action, so the collision on 8 is still in the key map being saved.
    // Status 0 shows that a save accepts what check reports with status 1.
    EXPECT_EQ(server->run({"set", "main:MENU_SAVED=3"}).status, 0);
}

TEST_F(SampleServer, CheckExitsTwoWhereTheSaveWouldRefuseAndSaysWhy) {
    // MENU_SEND on the key of MENU_NEW: the save's duplicate rule.
    std::string menu = server->readScript(kMenuScript);
    menu.replace(menu.find("MENU_SEND= \"2\""), 14, "MENU_SEND= \"1\"");
    server->writeScript(kMenuScript, menu);
    // Taken after the duplicate has been written, so the comparison below measures only what check
    // itself does to the files.
    const auto before = server->files();

    const ProgramRun run = server->run({"check"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.out.find("1\tmain\terror\t1\tHear new messages, Send a message\t"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Duplicate key map for the main menu: 1"), std::string::npos);
    EXPECT_EQ(server->files(), before);

    // The save refuses the same key map and leaves the scripts as they were.
    const auto scripts = scriptsOf(*server);
    // The edit has nothing to do with key 1. The save judges the whole key map, so a duplicate
    // that was already in the scripts is enough to refuse it.
    const ProgramRun save = server->run({"set", "main:MENU_SAVED=3"});
    EXPECT_EQ(save.status, 2);
    EXPECT_NE(save.err.find("Duplicate key map for the main menu: 1"), std::string::npos);
    EXPECT_EQ(scriptsOf(*server), scripts);
}

TEST_F(SampleServer, SetSavesThroughTheSaveSequence) {
    // One command with an assignment to a tab and one to a setup option. They end up in different
    // scripts, and both are looked at below.
    const ProgramRun run =
        server->run({"set", "main:MENU_NEW=9", "setup:MAIN_TRANSFERSETTINGS=on"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string menu = server->readScript(kMenuScript);
    EXPECT_NE(menu.find("MENU_NEW= \"9\"\r\n"), std::string::npos);
    // Turning the option on shows in the script as a key for it, here "4", rather than as a word
    // such as on.
    EXPECT_NE(server->readScript("SubSetupMenu_Alternate1.cde").find("MAIN_TRANSFERSETTINGS=\"4\""),
              std::string::npos);
    // Stamped and backed up, and the closing message of the save on standard error. On Windows
    // the stamp comes from the server's component, which a test machine does not have: 0 then.
#ifdef _WIN32
    EXPECT_NE(menu.find("#CRC 0\r\n"), std::string::npos);
#else
    EXPECT_EQ(menu.find("#CRC 0\r\n"), std::string::npos);
#endif
    // The whole text is compared, checksum line included, so the backup has to be a copy of the
    // script as it was finally stamped.
    EXPECT_EQ(slurp(server->programFolder() + "/Backup/" + kMenuScript), menu);
    EXPECT_NE(run.err.find("Custom conversation key mappings updated."), std::string::npos);
}

TEST_F(SampleServer, KeysTheKeyBoxWouldRefuseAreRefusedWithItsMessageAndNothingIsWritten) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 3 is for an assignment that does not fit the key map, 64 for a tab name the command
    // line does not know. In the last case the first assignment is good and the second has four
    // characters: the good one must not be saved on its own.
    const Case cases[] = {
        {{"set", "main:MENU_NEW=1a"}, 3, "Key assignments can only consist of digits"},
        {{"set", "main:MENU_NEW=1 2"}, 3, "Key assignments can only consist of digits"},
        {{"set", "main:MENU_NEW=1234"}, 3, "longer than the key box"},
        {{"set", "main:MENU_NOSUCH=1"}, 3, "No action of this name"},
        {{"set", "setup:NOSUCH=on"}, 3, "No setup option of this name"},
        {{"set", "nowhere:MENU_NEW=1"}, 64, "is not a tab"},
        {{"set", "main:MENU_NEW=9", "main:MENU_SEND=**99"}, 3, "longer than the key box"},
    };
    // One snapshot serves all the cases because none of them may write; a write by one case would
    // make the later ones fail as well.
    const auto before = server->files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun run = server->run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(server->files(), before);
    }
}

TEST_F(SampleServer, DryRunPrintsTheSavesDiffAndWritesNothing) {
    const auto before = server->files();
    const ProgramRun run = server->run({"set", "--dry-run", "main:MENU_NEW=9"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(server->files(), before);
    // The diff keeps the CRLF of the script lines, so the pattern needs \r\n at the end of both
    // the removed and the added line.
    EXPECT_NE(run.out.find("-MENU_NEW= \"1\"\r\n+MENU_NEW= \"9\"\r\n"), std::string::npos)
        << run.out;
    // The checksum line is part of the diff too, which shows that the dry run goes through the
    // stamping and does not just compare keys.
    EXPECT_NE(run.out.find("+#CRC "), std::string::npos);
    EXPECT_NE(run.err.find("Dry run: nothing was written."), std::string::npos);
    // A refused dry run says what the save would say.
    const ProgramRun refused = server->run({"set", "--dry-run", "main:MENU_NEW=2"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(server->files(), before);
}

TEST_F(SampleServer, ExportAppliedToAnEditedCopyGivesTheBytesOfAnUnchangedSave) {
    // The export has to come before the save below, so that the file describes the sample as it
    // was found.
    const std::string file = server->scratchPath("keymap.json");
    ASSERT_EQ(server->run({"export", file}).status, 0);

    // The unchanged save, by the core's own save sequence on this copy.
    {
        ScriptedDialogs dialogs;
        RecordingProgramLifetime lifetime;
        KeyMapEditor editor;
        HostEnvironment host(
            RegistryAPI(RegFileRegistry::fromFile(server->scratchPath("registry.reg"))), dialogs);
        FormContext ctx{{{editor, host, dialogs}, server->programFolder()}, lifetime};
        // The form must be loaded before the save is called, since the save works on the key map
        // in this context. A failed load ends the test here instead of giving a wrong reference.
        ASSERT_TRUE(Form_Load(ctx));
        FileScriptChecksum checksum;
        SystemClock clock;
        NoBusyIndicator busy;
        RecordingProcessLauncher launcher;
        SaveServices services{checksum, clock, busy, launcher};
        ASSERT_EQ(cmdSave_Click(ctx, services), SaveOutcome::Saved);
    }
    // These two scripts are the reference, read back from disk after the block above has ended its
    // session.
    const std::string savedMenu = server->readScript(kMenuScript);
    const std::string savedMessage = server->readScript(kMessageScript);

    // A copy whose key of MENU_NEW was changed by hand: the file puts it back, and the save
    // writes what a save without edits of the original writes.
    auto fresh = CliServer::sample();
    std::string menu = fresh->readScript(kMenuScript);
    menu.replace(menu.find("MENU_NEW= \"1\""), 14, "MENU_NEW= \"9\"");
    fresh->writeScript(kMenuScript, menu);
    const ProgramRun run = fresh->run({"apply", file});
    ASSERT_EQ(run.status, 0) << run.err;
    // The checksum values are taken out on both sides, so the comparison is about the rest of the
    // script, down to order and line ends.
    EXPECT_EQ(withoutChecksumValues(fresh->readScript(kMenuScript)),
              withoutChecksumValues(savedMenu));
    EXPECT_EQ(withoutChecksumValues(fresh->readScript(kMessageScript)),
              withoutChecksumValues(savedMessage));
}

TEST_F(SampleServer, ApplySetsKeysVoicingAndOrderFromTheFile) {
    const std::string file = server->scratchPath("keymap.json");
    ASSERT_EQ(server->run({"export", file}).status, 0);
    auto doc = nlohmann::json::parse(slurp(file));
    // The loop variable is a reference, so the changes go into doc itself, which is then written
    // back over the exported file. Tab 0 is the main menu.
    for (auto& row : doc["tabs"][0]["rows"]) {
        if (row["token"] == "MENU_NEW") {
            row["keys"] = "8";
            row["order"] = 999;  // spoken last
        }
        if (row["token"] == "MENU_SAVED") {
            row["voiced"] = false;
        }
    }
    spill(file, doc.dump());
    const ProgramRun run = server->run({"apply", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string menu = server->readScript(kMenuScript);
    EXPECT_NE(menu.find("MENU_NEW= \"8\""), std::string::npos);
    // A row that is not voiced keeps its order line, with 99999 in place of a position.
    EXPECT_NE(menu.find("ORDINAL_MENU_SAVED= 99999"), std::string::npos);
    const auto shown = nlohmann::json::parse(server->run({"show", "--format", "json"}).out);
    // Finds the voiced row with the highest order. The test asks only that MENU_NEW comes last,
    // not that 999 is kept as its number.
    int last = 0;
    std::string lastToken;
    for (const auto& row : shown["tabs"][0]["rows"]) {
        // The voiced test must stand first: it keeps get<int>() away from rows without a spoken
        // place, whose order need not be a number and would then make it throw.
        if (row["voiced"] == true && row["order"].get<int>() > last) {
            last = row["order"].get<int>();
            lastToken = row["token"];
        }
    }
    EXPECT_EQ(lastToken, "MENU_NEW");
}

TEST_F(SampleServer, ApplyOfAFileThatDoesNotFitWritesNothingUnlessForced) {
    const std::string file = server->scratchPath("keymap.json");
    ASSERT_EQ(server->run({"export", file}).status, 0);
    auto doc = nlohmann::json::parse(slurp(file));
    // The file is made to misfit in both directions: this row names an action the server does not
    // have, and the erase below leaves out one it does have.
    doc["tabs"][0]["rows"].push_back(
        {{"token", "MENU_FROM_ELSEWHERE"}, {"keys", "9"}, {"voiced", false}});
    doc["tabs"][0]["rows"].erase(doc["tabs"][0]["rows"].begin());  // MENU_NEW missing
    for (auto& row : doc["tabs"][5]["rows"]) {
        row["keys"] = "*9";  // on every global: the save refuses
    }
    const std::string refused = server->scratchPath("refused.json");
    // Written before the globals tab is erased, so this file holds both the misfits and the
    // duplicate on *9. The other file, written after the erase, holds the misfits alone.
    spill(refused, doc.dump());
    doc["tabs"].erase(5);
    spill(file, doc.dump());
    const std::string broken = server->scratchPath("broken.json");
    // This is well-formed JSON with the right format name, so the refusal can come only from the
    // version number and not from the parser.
    spill(broken, "{\"format\": \"tessary-keymap\", \"version\": 99}");

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // --force-partial lifts only the demand that the file fits the server. The duplicate rule of
    // the save still holds, so the third case gets past the fit and ends with status 2 instead of
    // 3.
    const Case cases[] = {
        {{"apply", file}, 3, "Nothing was written"},
        {{"apply", "--dry-run", file}, 3, "MENU_FROM_ELSEWHERE"},
        {{"apply", "--force-partial", refused}, 2, "Duplicate key map for the global commands"},
        {{"apply", broken}, 3, "format version 99 is not supported"},
        {{"apply", server->scratchPath("missing.json")}, 3, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Taken anew for each case, because the save refused with status 2 may change files other
        // than the scripts, and the cases after it must be compared with that state.
        const auto before = server->files();
        const auto scripts = scriptsOf(*server);
        const ProgramRun run = server->run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Refused before the save: nothing at all; refused by the save: the scripts.
        if (c.status == 2) {
            EXPECT_EQ(scriptsOf(*server), scripts);
        } else {
            EXPECT_EQ(server->files(), before);
        }
    }
    const auto before = server->files();
    // The same file that was refused with status 3 above now goes through, with the rows that do
    // fit.
    const ProgramRun forced = server->run({"apply", "--force-partial", file});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(server->files(), before);
}

TEST_F(SampleServer, ResetAsksAndOnlyYesResets) {
    const auto before = server->files();
    // Without --yes the question counts as answered No. That has a status of its own, 6, and the
    // message names the option that would have confirmed it.
    const ProgramRun declined = server->run({"reset", "standard"});
    EXPECT_EQ(declined.status, 6) << declined.err;
    EXPECT_NE(declined.err.find("--yes"), std::string::npos);
    EXPECT_EQ(server->files(), before);

    // --yes answers the question but does not outrank --dry-run: the diff, known by its @@ hunk
    // marks, is printed and the files stay as they were.
    const ProgramRun dry = server->run({"--yes", "reset", "--dry-run", "alternate-n"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("@@"), std::string::npos);
    EXPECT_EQ(server->files(), before);

    const ProgramRun reset = server->run({"--yes", "reset", "alternate-n"});
    EXPECT_EQ(reset.status, 0) << reset.err;
    // The map is keyed by full path, and at() throws if the script was not in the snapshot, so a
    // misspelt name cannot pass as a change.
    EXPECT_NE(server->readScript(kMessageScript),
              before.at(server->scriptFolder() + kMessageScript));
}

TEST_F(SampleServer, RestoreBringsBackTheLastSavedScripts) {
    // No save has run on this copy yet, so there is nothing to restore from. The set command below
    // makes the first backup.
    const ProgramRun none = server->run({"restore"});
    EXPECT_EQ(none.status, 4);
    EXPECT_NE(none.err.find("No backup directory found"), std::string::npos);

    ASSERT_EQ(server->run({"set", "main:MENU_NEW=9"}).status, 0);
    const std::string saved = server->readScript(kMenuScript);
    // The extra line goes into the live script only. The backup lacks it, so a restore has to take
    // it out, and the dry run shows it as a removed line.
    server->writeScript(kMenuScript, withMacro(saved, "SOMETHING=else"));

    const auto before = server->files();
    const ProgramRun dry = server->run({"restore", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("-SOMETHING=else"), std::string::npos) << dry.out;
    EXPECT_EQ(server->files(), before);

    // The restore is followed by a save: the restored key map is stamped afresh, backed up again
    // and described by the documents asked for.
    std::filesystem::remove(server->programFolder() + "/XMLKeyMap.XML");
    const ProgramRun run = server->run({"--documents", "html", "restore"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string restored = server->readScript(kMenuScript);
    EXPECT_EQ(withoutChecksumValues(restored), withoutChecksumValues(saved));
    EXPECT_EQ(restored.find("SOMETHING=else"), std::string::npos);
    // The backup must match the newly stamped script, not the one saved before; the two can differ
    // in their checksum line.
    EXPECT_EQ(slurp(server->programFolder() + "/Backup/" + kMenuScript), restored);
    EXPECT_TRUE(std::filesystem::exists(server->programFolder() + "/XMLKeyMap.XML"));
}

TEST_F(SampleServer, TheCommandLineItselfIsChecked) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* output;  // in standard output or standard error
    };
    // Status 64 marks a mistake in the command line itself. The last case pairs a valid set with
    // an unknown document kind, which must be caught as a bad option.
    const Case cases[] = {
        {{"--help"}, 0, "Exit status:"},
        {{"apply", "--help"}, 0, "--force-partial"},
        {{"--version"}, 0, "tessary-cli 1."},
        {{}, 64, "subcommand"},
        {{"frobnicate"}, 64, "subcommand"},
        {{"--conversation", "4", "show"}, 64, "conversation"},
        {{"reset", "nosuch"}, 64, "nosuch"},
        {{"--documents", "word", "set", "main:MENU_NEW=9"}, 64, "--documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const ProgramRun run = server->run(c.args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.output), std::string::npos) << run.out << run.err;
    }
}

TEST_F(SampleServer, DocumentsAreWrittenWhenAskedFor) {
    const ProgramRun run = server->run({"--documents", "html", "set", "main:MENU_NEW=9"});
    // Declining to view the document does not count as a failure: the save is done and the status
    // stays 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(server->programFolder() + "/XMLKeyMap.XML"));
    // The offer to view the document is a question: answered No without --yes.
    EXPECT_NE(run.err.find("View HTML key map document now?"), std::string::npos);
}

TEST(SmallInstallations, ConversationsAndServersTheProgramCannotEdit) {
    struct Case {
        const char* name;
        HostSpec host;
        bool scripts;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"second conversation",
         HostSpec::orlune(7, 0, 0, 1),
         true,
         {"--conversation", "2", "show"},
         0,
         ""},
        {"no choice on Sarvik",
         HostSpec::sarvikHost(5, 0, 0, 1),
         true,
         {"--conversation", "2", "show"},
         4,
         "only conversation 1"},
        {"no choice before 4.2.0.20",
         HostSpec::orlune(4, 2, 0, 1),
         true,
         {"--conversation", "3", "check"},
         4,
         "only conversation 1"},
        {"too old", HostSpec::orlune(4, 0, 4, 100), true, {"show"}, 4, ""},
        {"no scripts", HostSpec::orlune(7, 0, 0, 1), false, {"check"}, 4, "Cannot find "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = CliServer::small(c.host, c.scripts);
        const auto before = server->files();
        const ProgramRun run = server->run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // An empty message is found at position 0 of any text, so for the cases without one this
        // line checks nothing and the status alone decides.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(server->files(), before);
    }
}

// On the 4.3 server family the after message menu's row to the last message may have no order
// line. Each conversation is reached from the first, whose load must not decide what the next
// one gives: the row is never voiced in any of them, as it is in the first.
TEST(SmallInstallations, EveryConversationGivesItsGotoRowTheSamePlace) {
    // The three conversations are changed alike before the first run, so a difference between
    // their rows could come only from how the program loads them.
    auto server = CliServer::small(HostSpec::orlune(4, 3, 0, 15));
    for (int n = 1; n <= 3; ++n) {
        const std::string name = conversationScriptNames(n).message;
        std::string script = server->readScript(name);
        const auto line = [&](const std::string& key) {
            // The newline ties the key to the start of a line; without it MSGMENU_GOTO_LAST= would
            // also match inside ORDINAL_MSGMENU_GOTO_LAST=.
            const auto at = script.find("\n" + key);
            EXPECT_NE(at, std::string::npos) << key;
            // Gives the start of the line and its length with the line end. With the newline
            // before it at 10 and its own at 30, the line starts at 11 and is 20 long.
            return std::pair(at + 1, script.find('\n', at + 1) - at);
        };
        const auto [order, orderLength] = line("ORDINAL_MSGMENU_GOTO_LAST=");
        script.erase(order, orderLength);
        // Looked up only after the erase, since removing the order line shifts the positions
        // behind it. The lambda holds the script by reference and so sees the shortened text.
        const auto [keys, keysLength] = line("MSGMENU_GOTO_LAST=");
        script.replace(keys, keysLength, "MSGMENU_GOTO_LAST= \"*9\"\r\n");
        server->writeScript(name, script);
    }
    for (const char* conversation : {"1", "2", "3"}) {
        SCOPED_TRACE(conversation);
        const ProgramRun run =
            server->run({"--conversation", conversation, "show", "--format", "csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        // The field between *9 and no is the order. It must be empty in each conversation, as the
        // row has no order line to take a number from.
        EXPECT_NE(
            run.out.find("\nafter-message,MSGMENU_GOTO_LAST,Jump to end of message stack,*9,,no"),
            std::string::npos)
            << run.out;
    }
}

TEST(SmallInstallations, SarvikHasNoGlobalsOrSetupTab) {
    auto server = CliServer::small(HostSpec::sarvikHost(5, 0, 0, 1));
    const ProgramRun run = server->run({"show", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["host"]["edition"], "Orlune Sarvik");
    EXPECT_EQ(doc["tabs"].size(), 5u);
    EXPECT_FALSE(doc.contains("setup"));
    // Legacy hosts keep at most two keys.
    EXPECT_EQ(server->run({"set", "main:MENU_NEW=123"}).status, 3);
}

}  // namespace
}  // namespace tessary::test
