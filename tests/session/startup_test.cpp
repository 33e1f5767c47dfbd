// The start-up sequence host by host, the script set and leaving the program.

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "host/script_set.h"
#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "platform/files.h"
#include "session/exit_application.h"
#include "session/startup.h"
#include "support/recording_program_lifetime.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::HostSpec;
using test::ServerInstallation;
using test::TestForm;

// Runs the start-up, script lookup and exit code against made-up servers, and checks what the user
// would see and whether the program goes on. A test prepares a server folder or a registry export,
// builds a TestForm over it, and passes form.ctx to Form_Load, LoadScriptPaths or ExitApplication.
// The results are then read back from three places: the editor's state, the dialog texts in the
// order shown, and the recorded lifetime. Dialog texts are mostly compared whole, line breaks
// included, so a change of wording fails here as a change of behaviour does.
const char* const kRefused =
    "This application only works with Orlune 4.0(5) or Orlune Sarvik 1.1 or later.";
// The advice after it: what was found.
const char* const kNoVersionAdvice =
    "Advice: the registry names no server version; this program needs Orlune 4.0(4.101) or later.";

// Asks about each index from 0 to kTabCount - 1 and returns the offered ones as a set. Comparing
// whole sets makes a tab offered by mistake fail just as a missing one does.
std::set<int> offeredTabs(const KeyMapEditor& editor) {
    std::set<int> tabs;
    for (int t = 0; t < kTabCount; ++t) {
        if (editor.tabOffered(t)) {
            tabs.insert(t);
        }
    }
    return tabs;
}

// One host and what start-up must make of it. When starts is false the test returns before it
// reads tabs and the three flags, so refused rows just leave them empty or false.
struct MatrixCase {
    // Becomes the last part of the test's name, so it must be unique in the list and use only
    // letters, digits and underscores.
    const char* name;
    HostSpec host;
    bool starts;
    std::set<int> tabs;
    bool selectKeyMap;
    bool walletCard;
    bool legacyHost;
};

class FeatureMatrix : public ::testing::TestWithParam<MatrixCase> {};

// Loads the form for one host, then follows one of two paths: a refused host is checked for its
// message and the program's end, an accepted one for the tabs, menus and host kind it gets.
TEST_P(FeatureMatrix, TabsMenusAndLegacyHostByHost) {
    const MatrixCase& c = GetParam();
    auto server = ServerInstallation::withSampleScripts(c.host);
    TestForm form(*server);

    const bool goesOn = Form_Load(form.ctx);

    EXPECT_EQ(goesOn, c.starts);
    // The return value and the recorded end must agree: a start that returns false has also ended
    // the program.
    EXPECT_EQ(form.lifetime.ended(), !c.starts);
    if (!c.starts) {
        // Major version 0 stands for a registry without a server version. The other text has
        // 4.0(4.100) written into it, so a further refused row with a different version would need
        // its own advice here.
        const std::string advice =
            c.host.major == 0 ? std::string(kNoVersionAdvice)
                              : "Advice: the server found is version 4.0(4.100); this program "
                                "needs Orlune 4.0(4.101) or later.";
        // Refusal and advice arrive as one dialog, joined by a line break, not as two dialogs.
        EXPECT_EQ(form.texts(), std::vector<std::string>{kRefused + std::string("\r\n") + advice});
        EXPECT_EQ(form.lifetime.helpWindowCloses, 1);
        return;
    }
    // The streamed front() is evaluated only when the check fails, and then the list has at least
    // one text.
    EXPECT_TRUE(form.texts().empty()) << form.texts().front();
    EXPECT_EQ(offeredTabs(form.editor), c.tabs);
    EXPECT_EQ(form.editor.menuOffered(OfferedMenu::SelectKeyMap), c.selectKeyMap);
    EXPECT_EQ(form.editor.menuOffered(OfferedMenu::WalletCard), c.walletCard);
    EXPECT_EQ(form.host.legacyHost(), c.legacyHost);
    EXPECT_EQ(form.editor.selectedConversation(), 1);
    // Filling the grids during the load must not count as an edit, or the user would be asked
    // about unsaved changes on leaving an untouched program.
    EXPECT_FALSE(form.editor.pendingChanges());
}

// The sets differ at the upper end only: tab 6 is missing here, and tabs 5 and 6 are both missing
// from kUpToAfterMessage.
const std::set<int> kUpToGlobals{0, 1, 2, 3, 4, 5};
const std::set<int> kAllTabs{0, 1, 2, 3, 4, 5, 6};
const std::set<int> kUpToAfterMessage{0, 1, 2, 3, 4};

// The rows sit in pairs on either side of a limit. 4.0(4.100) is refused and 4.0(4.101) starts;
// 4.2(0.19) is a legacy host without SelectKeyMap and 4.2(0.20) is the reverse; 4.3(0.14) lacks
// tab 6 and 4.3(0.15) has it. 7.0(0.1) ends in a smaller number than 4.3(0.15) yet gets all tabs,
// so the leading numbers must decide first.
INSTANTIATE_TEST_SUITE_P(
    Hosts, FeatureMatrix,
    ::testing::Values(
        MatrixCase{"NoHostKeys", HostSpec::orlune(0, 0, 0, 0), false, {}, false, false, false},
        MatrixCase{
            "Orlune4_0_4_100", HostSpec::orlune(4, 0, 4, 100), false, {}, false, false, false},
        MatrixCase{"Orlune4_0_4_101", HostSpec::orlune(4, 0, 4, 101), true, kUpToGlobals, false,
                   false, true},
        MatrixCase{"Orlune4_2_0_1", HostSpec::orlune(4, 2, 0, 1), true, kUpToGlobals, false, true,
                   true},
        MatrixCase{"Orlune4_2_0_19", HostSpec::orlune(4, 2, 0, 19), true, kUpToGlobals, false, true,
                   true},
        MatrixCase{"Orlune4_2_0_20", HostSpec::orlune(4, 2, 0, 20), true, kUpToGlobals, true, true,
                   false},
        MatrixCase{"Orlune4_3_0_14", HostSpec::orlune(4, 3, 0, 14), true, kUpToGlobals, true, true,
                   false},
        MatrixCase{"Orlune4_3_0_15", HostSpec::orlune(4, 3, 0, 15), true, kAllTabs, true, true,
                   false},
        MatrixCase{"Orlune7_0_0_1", HostSpec::orlune(7, 0, 0, 1), true, kAllTabs, true, true,
                   false},
        MatrixCase{"Sarvik1_1_0_0", HostSpec::sarvikHost(1, 1, 0, 0), true, kUpToAfterMessage,
                   false, true, true},
        // The edition passes the version gate and decides tab 6, whatever the numbers say.
        MatrixCase{"Sarvik5_0_0_1", HostSpec::sarvikHost(5, 0, 0, 1), true, kUpToAfterMessage,
                   false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, UnsupportedHostMessageComesFromTheBuiltInTable) {
    EXPECT_EQ(builtinText(ids::kUnsupportedHost), kRefused);
}

TEST(Startup, TheSampleServerStartsWithEveryGridLoadedAndNoChangesPending) {
    auto server = ServerInstallation::withSampleScripts();
    TestForm form(*server);

    // Asserted rather than expected, because the checks below read grids and paths that only a
    // completed load fills.
    ASSERT_TRUE(Form_Load(form.ctx));

    EXPECT_TRUE(form.texts().empty());
    EXPECT_FALSE(form.lifetime.ended());
    EXPECT_FALSE(form.editor.pendingChanges());
    const KeyMapEditor& e = form.editor;
    // The row counts depend on the sample scripts, so a change to the samples can require new
    // numbers here.
    EXPECT_EQ(e.grid(kMainMenuTab).dataRowCount(), 16);
    EXPECT_EQ(e.grid(kHeaderTab).dataRowCount(), 35);
    EXPECT_EQ(e.grid(kBodyTab).dataRowCount(), 35);
    EXPECT_EQ(e.grid(kFooterTab).dataRowCount(), 35);
    EXPECT_EQ(e.grid(kAfterMessageTab).dataRowCount(), 23);
    EXPECT_EQ(e.grid(kGlobalsTab).dataRowCount(), 2);
    // Every grid must end on its first data row with drawing switched on; a load that left redraw
    // off would leave a grid that no longer repaints.
    for (int g = 0; g < kGridCount; ++g) {
        EXPECT_EQ(e.grid(g).currentRow(), 1) << g;
        EXPECT_TRUE(e.grid(g).redraw()) << g;
    }
    // Conversation 1 of the sample: transfer settings and fax delivery are off.
    EXPECT_TRUE(e.setupTicked(SetupOption::MainGreetings));
    EXPECT_TRUE(e.setupTicked(SetupOption::MainMessageSettings));
    EXPECT_FALSE(e.setupTicked(SetupOption::MainTransfer));
    EXPECT_FALSE(e.setupTicked(SetupOption::MessageFax));
    EXPECT_TRUE(e.setupTicked(SetupOption::MessageMenuStyle));
    // Unticked and disabled are separate states: fax delivery is off in the sample, but the user
    // can still turn it on.
    EXPECT_TRUE(e.setupEnabled(SetupOption::MessageFax));

    EXPECT_EQ(e.scriptSet().menuScript, server->scriptPath("Macros_MenuAlternate_Custom.cdh"));
    EXPECT_EQ(e.scriptSet().messageScript, server->scriptPath("SubMsgPlay_Alternate_Custom.cde"));
    // For conversation 1 the menu and message scripts carry no number, while the setup script ends
    // in 1.
    EXPECT_EQ(e.scriptSet().setupScript, server->scriptPath("SubSetupMenu_Alternate1.cde"));
    // The XML key map is expected in the program's own folder, not among the server's scripts.
    EXPECT_EQ(e.xmlKeyMapPath(), joinPath(server->programFolder(), "XMLKeyMap.XML"));
    // The host is built from four numbers, and the last two go in brackets: 7, 0, 0, 1 gives
    // 7.0(0.1).
    EXPECT_EQ(form.host.hostVersion().VersionText, "7.0(0.1)");
}

TEST(Startup, TheCaptionProcedureOfTheWindowRunsInsteadOfTheStateAlone) {
    auto server = ServerInstallation::withSampleScripts();
    TestForm form(*server);
    int calls = 0;
    // The second argument is a callback that Form_Load runs during the load. The counter shows
    // that it runs exactly once.
    ASSERT_TRUE(Form_Load(form.ctx, [&] {
        ++calls;
        // At this point the script set is still empty: the loaders find nothing to read.
        EXPECT_EQ(form.editor.scriptSet(), ScriptSet{});
        // Initialising the state with no script paths must leave the main menu grid without rows
        // and, as the check after the load shows, without an error dialog.
        autoInitEditorState(form.ctx);
        EXPECT_EQ(form.editor.grid(kMainMenuTab).dataRowCount(), 0);
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(form.texts().empty());
}

TEST(Startup, InternalDeploymentResetFrom4_2_0_1) {
    // Build 0 is the last value without the reset menu and build 1 the first with it. Each pass
    // builds its own server and form, so nothing carries over from the first host.
    for (auto [build, offered] : {std::pair{0, false}, std::pair{1, true}}) {
        auto server = ServerInstallation::withSampleScripts(HostSpec::orlune(4, 2, 0, build));
        TestForm form(*server);
        ASSERT_TRUE(Form_Load(form.ctx));
        EXPECT_EQ(form.editor.menuOffered(OfferedMenu::ResetToInternal), offered) << build;
    }
}

// A mistyped or broken registry export names the file and why it cannot be read, and the
// program ends as for a server that is refused; the empty key store is not taken for a server
// that is too old.
struct UnreadableRegistryCase {
    const char* name;
    // Makes the file in the folder and returns its path.
    std::string (*make)(const std::string& folder);
    // Only this much of the second line is compared, so a row can stop where the text goes on with
    // details that vary.
    std::string reason;  // the start of the second line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, a failure would print the raw bytes of the case.
void PrintTo(const UnreadableRegistryCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableRegistry : public ::testing::TestWithParam<UnreadableRegistryCase> {};

// The registry is read from the path while the form is being built, but the failure has to be
// reported by Form_Load, as a single dialog that also ends the program.
TEST_P(UnreadableRegistry, NamesTheFileAndEndsTheProgram) {
    const UnreadableRegistryCase& c = GetParam();
    test::TempFolder folder;
    const std::string path = c.make(folder.path());
    TestForm form(RegFileRegistry::fromFile(path), folder.path());

    EXPECT_FALSE(Form_Load(form.ctx));

    EXPECT_TRUE(form.lifetime.ended());
    // Stops here on any other count, since the lines below index the first text.
    ASSERT_EQ(form.texts().size(), 1u);
    const std::string first = "Cannot read the registry export " + path + "\r\n";
    EXPECT_EQ(form.texts()[0].substr(0, first.size()), first) << form.texts()[0];
    EXPECT_EQ(form.texts()[0].substr(first.size(), c.reason.size()), c.reason) << form.texts()[0];
    // Start-up must stop before the script lookup, so no path has been set.
    EXPECT_EQ(form.editor.scriptSet(), ScriptSet{});
}

// The rows fail at successive stages: nothing at the path, something there that cannot be read as
// a file, and a readable file whose first line is wrong.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableRegistry,
    ::testing::Values(
        UnreadableRegistryCase{
            "Missing", [](const std::string& folder) { return joinPath(folder, "registy.reg"); },
            "The file does not exist."},
        UnreadableRegistryCase{"AFolder",
                               [](const std::string& folder) {
                                   const std::string path = joinPath(folder, "registry.reg");
                                   // EXPECT is used because the ASSERT macros return without a
                                   // value and so do not compile in a lambda that returns a
                                   // string.
                                   EXPECT_TRUE(createFolder(path).ok);
                                   return path;
                               },
                               "The file cannot be read: "},
        UnreadableRegistryCase{
            "NoExport",
            [](const std::string& folder) {
                const std::string path = joinPath(folder, "Macros_MenuAlternate_Custom.cdh");
                EXPECT_TRUE(replaceFile(path, "#CRC 1\r\n[MACROS]\r\nMENU_NEW= \"1\"\r\n").ok);
                return path;
            },
            "The file is no registry export: its first line is neither REGEDIT4 nor Windows "
            "Registry Editor Version 5.00."}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing export is what a first start on Linux meets: the advice names both ways to give one.
TEST(UnreadableRegistry, AMissingExportIsFollowedByTheWaysToGiveOne) {
    test::TempFolder folder;
    const std::string path = joinPath(folder.path(), "registry.reg");
    TestForm form(RegFileRegistry::fromFile(path), folder.path());

    EXPECT_FALSE(Form_Load(form.ctx));

    // The whole text is compared here, not just its start, which also fixes the advice and the
    // folder shown in it.
    EXPECT_EQ(form.texts(),
              std::vector<std::string>{"Cannot read the registry export " + path +
                                       "\r\nThe file does not exist.\r\nAdvice: export the "
                                       "server's registry to registry.reg beside the program (" +
                                       folderPart(path) +
                                       "), or name the export in the TESSARY_REGISTRY "
                                       "environment variable."});
}

TEST(UnreadableRegistry, AnExportWithoutKeysIsReadableAndTheServerIsRefused) {
    test::TempFolder folder;
    const std::string path = joinPath(folder.path(), "registry.reg");
    // The header line alone makes a valid export. The file is therefore read without complaint,
    // finds no version, and ends in the same refusal as the NoHostKeys row.
    ASSERT_TRUE(replaceFile(path, "REGEDIT4\r\n\r\n").ok);
    TestForm form(RegFileRegistry::fromFile(path), folder.path());

    EXPECT_FALSE(Form_Load(form.ctx));

    EXPECT_EQ(form.texts(),
              std::vector<std::string>{kRefused + std::string("\r\n") + kNoVersionAdvice});
}

TEST(ScriptSetPaths, ConversationTwo) {
    auto server = ServerInstallation::withSampleScripts();
    TestForm form(*server);
    ASSERT_TRUE(Form_Load(form.ctx));
    // Selecting the conversation is followed by a separate LoadScriptPaths call, which works out
    // the paths for it; all three names then end in 2.
    form.editor.setSelectedConversation(2);

    ASSERT_TRUE(LoadScriptPaths(form.ctx));

    const ScriptSet& s = form.editor.scriptSet();
    EXPECT_EQ(s.menuScript, server->scriptPath("Macros_MenuAlternate_Custom2.cdh"));
    EXPECT_EQ(s.messageScript, server->scriptPath("SubMsgPlay_Alternate_Custom2.cde"));
    EXPECT_EQ(s.setupScript, server->scriptPath("SubSetupMenu_Alternate2.cde"));
}

TEST(ScriptSetPaths, FoundWhateverTheLetterCaseOnDisk) {
    auto server = ServerInstallation::withSampleScripts();
    const std::string bytes = server->readScript("Macros_MenuAlternate_Custom.cdh");
    // The old name goes before the new one is written. On a file system that ignores case both
    // names are one file, and removing it afterwards would delete the copy.
    server->removeScript("Macros_MenuAlternate_Custom.cdh");
    server->writeScript("MACROS_MENUALTERNATE_CUSTOM.CDH", bytes);
    TestForm form(*server);

    ASSERT_TRUE(Form_Load(form.ctx));

    // The stored path must have the spelling found on disk, so that later reads work where case
    // matters. The row count below shows that the file was really read through it.
    EXPECT_EQ(form.editor.scriptSet().menuScript,
              server->scriptPath("MACROS_MENUALTERNATE_CUSTOM.CDH"));
    EXPECT_EQ(form.editor.grid(kMainMenuTab).dataRowCount(), 16);
}

struct MissingCase {
    const char* name;
    HostSpec host;
    const char* missing;  // script removed
    // True where the host does not need the missing script, so its absence must go unnoticed.
    bool starts;
};

class MissingScript : public ::testing::TestWithParam<MissingCase> {};

// Removes one script before the load. A host that needs it must name its full path in a single
// dialog and end; one that does not must start silently with an empty setup path.
TEST_P(MissingScript, NamesThePathAndEndsTheProgram) {
    const MissingCase& c = GetParam();
    auto server = ServerInstallation::withSampleScripts(c.host);
    server->removeScript(c.missing);
    TestForm form(*server);

    EXPECT_EQ(Form_Load(form.ctx), c.starts);

    if (c.starts) {
        EXPECT_TRUE(form.texts().empty());
        EXPECT_EQ(form.editor.scriptSet().setupScript, "");
        return;
    }
    EXPECT_TRUE(form.lifetime.ended());
    EXPECT_EQ(form.texts(), std::vector<std::string>{
                                "Cannot find " + server->scriptPath(c.missing) +
                                "\r\nThis file is necessary for the custom mapping function."});
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, MissingScript,
    ::testing::Values(MissingCase{"MenuScript", HostSpec::orlune(7, 0, 0, 1),
                                  "Macros_MenuAlternate_Custom.cdh", false},
                      MissingCase{"MessageScript", HostSpec::orlune(7, 0, 0, 1),
                                  "SubMsgPlay_Alternate_Custom.cde", false},
                      MissingCase{"SetupScriptFrom4_3_0_15", HostSpec::orlune(4, 3, 0, 15),
                                  "SubSetupMenu_Alternate1.cde", false},
                      // Below 4.3.0.15 no setup script is looked for.
                      MissingCase{"SetupScriptBelow4_3_0_15", HostSpec::orlune(4, 3, 0, 14),
                                  "SubSetupMenu_Alternate1.cde", true},
                      MissingCase{"SetupScriptOnSarvik", HostSpec::sarvikHost(1, 1, 0, 0),
                                  "SubSetupMenu_Alternate1.cde", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptSetPaths, SarvikWithoutInstalledFolderPathFailsAtTheMenuScript) {
    HostSpec host = HostSpec::sarvikHost(1, 1, 0, 0);
    // With no install path the folder part is empty, so the path in the message begins with a
    // separator followed by TuiResources. The version check still passes, and the menu script is
    // the first thing not found.
    host.hasInstallPath = false;
    auto server = ServerInstallation::withSampleScripts(host);
    TestForm form(*server);

    EXPECT_FALSE(Form_Load(form.ctx));

    EXPECT_TRUE(form.lifetime.ended());
    const std::string& sep = pathSeparator();
    EXPECT_EQ(form.texts(), std::vector<std::string>{"Cannot find " + sep + "TuiResources" + sep +
                                                     "Scripts" + sep +
                                                     "Macros_MenuAlternate_Custom.cdh\r\nThis "
                                                     "file is necessary for the custom mapping "
                                                     "function."});
}

TEST(ScriptSetPaths, OrluneWithoutRootPathCannotFindTheInstallPath) {
    HostSpec host = HostSpec::orlune(7, 0, 0, 1);
    // The same gap on this edition is reported as a missing install path, before any script is
    // named.
    host.hasInstallPath = false;
    auto server = ServerInstallation::withSampleScripts(host);
    TestForm form(*server);

    EXPECT_FALSE(Form_Load(form.ctx));

    EXPECT_TRUE(form.lifetime.ended());
    EXPECT_EQ(form.texts(), std::vector<std::string>{"Cannot find Commserver install path."});
}

TEST(ScriptSetPaths, StayingWithPendingChangesKeepsThePathOfTheMissingScript) {
    auto server = ServerInstallation::withSampleScripts();
    TestForm form(*server);
    ASSERT_TRUE(Form_Load(form.ctx));
    // Pending changes make the exit ask first, which gives the user the chance to stay.
    form.editor.markChanged();
    server->removeScript("SubMsgPlay_Alternate_Custom.cde");
    form.dialogs.answers = {false};  // "Are you sure you want to exit?" No

    // Returns true although a script is missing, because the answer No keeps the program running.
    EXPECT_TRUE(LoadScriptPaths(form.ctx));

    EXPECT_FALSE(form.lifetime.ended());
    const std::string missing = server->scriptPath("SubMsgPlay_Alternate_Custom.cde");
    // The order matters: the missing file is reported first, then the question about leaving.
    EXPECT_EQ(form.texts(),
              (std::vector<std::string>{
                  "Cannot find " + missing +
                      "\r\nThis file is necessary for the custom mapping function.",
                  "There are pending changes that have not been saved.  Are you sure you want to "
                  "exit?"}));
    // The path is kept even though no file is there, so the script set still says where the
    // message script belongs.
    EXPECT_EQ(form.editor.scriptSet().messageScript, missing);
    EXPECT_EQ(form.editor.scriptSet().setupScript,
              server->scriptPath("SubSetupMenu_Alternate1.cde"));
}

class Exit : public ::testing::Test {
protected:
    // Leaving needs no server, so an export with nothing but its header is enough, and Form_Load
    // is not run in these tests.
    Exit() : form(RegFileRegistry::fromBytes("REGEDIT4\r\n")) {}
    TestForm form;
};

TEST_F(Exit, WithoutPendingChangesEndsAtOnce) {
    EXPECT_TRUE(ExitApplication(form.ctx));
    EXPECT_TRUE(form.dialogs.shown.empty());
    EXPECT_EQ(form.lifetime.helpWindowCloses, 1);
    EXPECT_EQ(form.lifetime.ends, 1);
}

TEST_F(Exit, WithPendingChangesAsksOnce) {
    // Only the dialogs are cleared between passes, not the recorded lifetime. No therefore has to
    // come first, while no end has been recorded.
    for (bool yes : {false, true}) {
        form.dialogs.clear();
        form.editor.markChanged();
        form.dialogs.answers = {yes};

        EXPECT_EQ(ExitApplication(form.ctx), yes);

        // Exactly one question per attempt; asserted because the next lines read the first entry.
        ASSERT_EQ(form.dialogs.shown.size(), 1u);
        EXPECT_EQ(form.dialogs.shown[0].kind, ScriptedDialogs::Shown::Ask);
        EXPECT_EQ(form.dialogs.shown[0].text,
                  "There are pending changes that have not been saved.  Are you sure you want to "
                  "exit?");
        EXPECT_EQ(form.lifetime.ended(), yes);
        EXPECT_TRUE(form.editor.pendingChanges());  // staying keeps the changes
    }
}

TEST_F(Exit, AFailingHelpViewerDoesNotStopTheEnd) {
    // Replaces only the closing of the help window and keeps the inherited recording of the
    // program's end.
    struct FailingHelp : RecordingProgramLifetime {
        void closeHelpWindow() override { throw std::runtime_error("no viewer"); }
    } lifetime;
    // form.ctx is tied to the form's own lifetime, so a second context is put together from the
    // same editor, host and dialogs with the failing one.
    FormContext ctx{{{form.editor, form.host, form.dialogs}, {}}, lifetime};
    EXPECT_TRUE(ExitApplication(ctx));
    EXPECT_TRUE(lifetime.ended());
    // The viewer's failure is swallowed: the user gets no dialog about it.
    EXPECT_TRUE(form.dialogs.shown.empty());
}

}  // namespace
}  // namespace tessary
