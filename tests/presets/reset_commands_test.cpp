// The reset commands: the question, the sources of each reset, the setup options, the closing
// message in the right language, and what a reset leaves alone.

#include "presets/reset_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/script_set.h"
#include "i18n/localize.h"
#include "i18n/pe_image_builder.h"
#include "i18n/string_ids.h"
#include "keymap/loaders.h"
#include "keymap/writers.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/language_library.h"
#include "presets/predefined_tables.h"
#include "session/startup.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::HostSpec;
using test::rowsOf;
using test::RowView;
using test::ServerInstallation;
using test::TestForm;
using test::tokensOf;

// Read in binary so that line ends stay as they are in the sample. A file that cannot be opened
// comes out empty and fails the check with its name, instead of passing as an empty script.
std::string sampleBytes(const std::string& relative) {
    std::ifstream in(test::samplesFolder() + "/" + relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    EXPECT_FALSE(out.str().empty()) << relative;
    return out.str();
}

const char* const kStockScripts[] = {kOptional1Script, kAlternateNScript, kAlternateSScript,
                                     kAlternateXScript};

// A recent server with the sample conversation loaded, the four stock scripts in its script
// folder and the internal deployment script beside the program, as in the demo.
struct Bench {
    // The order matters: the version and the scripts must be in place before the key maps are
    // loaded. The pending flag and the dialogs are cleared last, so what a test finds in them
    // afterwards comes from its own steps and not from this loading.
    explicit Bench(HostSpec host = {})
        : server(ServerInstallation::withSampleScripts(host)), form(*server) {
        form.setVersion(host.major, host.minor, host.release, host.build, host.sarvik);
        for (const char* name : kStockScripts) {
            server->writeScript(name, sampleBytes(std::string("Localize/Scripts/") + name));
        }
        putInProgramFolder(kInternalScript, sampleBytes(kInternalScript));
        const ConversationScriptNames& names = conversationScriptNames(1);
        form.editor.setScriptSet({server->scriptPath(names.menu), server->scriptPath(names.message),
                                  server->scriptPath(names.setup)});
        LoadKeyMapInfo(form.ctx);
        form.editor.setPendingChanges(false);
        form.dialogs.clear();
    }
    void putInProgramFolder(const std::string& name, const std::string& bytes) const {
        std::ofstream out(joinPath(server->programFolder(), name), std::ios::binary);
        out << bytes;
    }
    KeyMapGrid& grid(int i) { return form.editor.grid(i); }
    KeyMapEditor& editor() { return form.editor; }
    // A copy of the rows of every grid, in the order of the tab numbers, so that a test can
    // compare the state before and after a command or pick one grid by its tab.
    std::vector<std::vector<RowView>> allGrids() {
        std::vector<std::vector<RowView>> grids;
        for (int g = 0; g < kGridCount; ++g) {
            grids.push_back(rowsOf(grid(g)));
        }
        return grids;
    }
    // Unticks every option so that a test can see the reset tick them again. The pending flag is
    // cleared afterwards, since a flag left over from here would hide a reset that does not set
    // it.
    void clearSetupOptions() {
        for (const SetupOptionInfo& info : setupOptionTable()) {
            editor().setSetupTicked(info.option, false);
        }
        editor().setPendingChanges(false);
    }

    // The server must be declared before the form: members are made in this order, and the form is
    // built from *server. It also outlives the form, as members are destroyed in reverse.
    std::unique_ptr<ServerInstallation> server;
    TestForm form;
};

enum class MainMenu { Standard, AlternateS, AlternateX };
// Where the playback and after message grids come from: the built-in tables, a script in the
// server's script folder, or a script beside the program.
enum class Rest { StandardTables, HostScript, ProgramScript };

// What one reset is expected to ask, load and say. The script is null for StandardTables, the one
// source that reads no file.
struct ResetCase {
    const char* name;
    void (*handler)(ResetContext&);
    const char* menuItem;
    const char* confirmation;
    MainMenu mainMenu;
    Rest rest;
    const char* script;
    const char* closing;  // English
};

// Tests further down pick rows by position: 0 is Standard, 1 Optional1, 2 AlternateN, 3
// AlternateS, 4 AlternateX and 5 Internal. A new row belongs at the end, or those tests would
// compare with the wrong messages. The texts are compared letter for letter, including the two
// spaces between sentences.
const ResetCase kResets[] = {
    // clang-format off
    {"Standard", mnuResetKeysToStandardConversation_Click, "mnuResetKeysToStandardConversation", "This will reset all key mappings to match the standard Orlune conversation.  Are you sure you want to do this?", MainMenu::Standard, Rest::StandardTables, nullptr, "Key mappings reset to standard conversation.  Select save to apply"},
    {"Optional1", mnuResetKeysToOptionalConversation1_Click, "mnuResetKeysToOptionalConversation1", "This will reset all key mappings to match the Optional 1 conversation.  Are you sure you want to do this?", MainMenu::Standard, Rest::HostScript, "SubMsgPlay_OptConv1.cde", "Key mappings reset to optional conversation 1.  Select save to apply"},
    {"AlternateN", mnuResetKeysToAlternateKeyMappingN_Click, "mnuResetKeysToAlternateKeyMappingN", "This will reset all key mappings to match the Alternate Key Maping (N) conversation.  Are you sure you want to do this?", MainMenu::Standard, Rest::HostScript, "SubMsgPlay_AlternateN.cde", "Key mappings reset to Alternate Key Mapping(N).  Select save to apply"},
    {"AlternateS", mnuResetKeysToAlternateKeyMappingS_Click, "mnuResetKeysToAlternateKeyMappingS", "This will reset all key mappings to match the Alternate Key Maping (S) conversation.  Are you sure you want to do this?", MainMenu::AlternateS, Rest::HostScript, "SubMsgPlay_AlternateS.cde", "Key mappings reset to Alternate Key Mapping(S).  Select save to apply"},
    {"AlternateX", mnuResetKeysToAlternateKeyMappingX_Click, "mnuResetKeysToAlternateKeyMappingX", "This will reset all key mappings to match the Alternate Key Maping (X) conversation.  Are you sure you want to do this?", MainMenu::AlternateX, Rest::HostScript, "SubMsgPlay_AlternateX.cde", "Key mappings reset to Alternate Key Mapping(X).  Select save to apply"},
    {"Internal", mnuResetKeysToQuenmarInternal_Click, "mnuResetKeysToQuenmarInternal", "This will reset all key mappings to match what Quenmar uses internally.  Are you sure you want to do this?", MainMenu::Standard, Rest::ProgramScript, "SubMsgPlay_Alternate_Custom_Internal.cde", "Key mappings reset to those used by Quenmar internally.  Select save to apply"},
    // clang-format on
};

class ResetCommand : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetCommand, NoLeavesEverythingAsItWas) {
    const ResetCase& c = GetParam();
    Bench bench;
    // A reset ticks every setup option, so one is unticked beforehand. Were all of them ticked
    // already, a reset that ignored the answer No would not show here.
    bench.editor().setSetupTicked(SetupOption::MainMessageSettings, false);
    bench.editor().setPendingChanges(false);
    const auto before = bench.allGrids();
    bench.form.dialogs.answers = {false};
    c.handler(bench.form.ctx);
    ASSERT_EQ(bench.form.dialogs.shown.size(), 1u);
    EXPECT_EQ(bench.form.dialogs.shown[0].kind, ScriptedDialogs::Shown::Ask);
    EXPECT_EQ(bench.form.dialogs.shown[0].text, c.confirmation);
    EXPECT_EQ(bench.form.dialogs.shown[0].title, kApplicationTitle);
    EXPECT_EQ(bench.allGrids(), before);
    EXPECT_FALSE(bench.editor().setupTicked(SetupOption::MainMessageSettings));
    EXPECT_FALSE(bench.editor().pendingChanges());
}

TEST_P(ResetCommand, YesRefillsGrids0To4TicksTheSetupOptionsAndSaysSo) {
    const ResetCase& c = GetParam();
    Bench bench;
    // Kept from before the reset, because the globals are the one grid it must not touch.
    const auto globals = rowsOf(bench.grid(kGlobalsTab));
    bench.clearSetupOptions();
    // Makes sure that clearing the options has also disabled this one, so the check for enabled
    // options below proves that the reset brought it back.
    ASSERT_FALSE(bench.editor().setupEnabled(SetupOption::MessageFax));
    bench.form.dialogs.answers = {true};
    c.handler(bench.form.ctx);

    EXPECT_EQ(bench.form.texts(), (std::vector<std::string>{c.confirmation, c.closing}));
    EXPECT_EQ(bench.form.dialogs.shown.back().kind, ScriptedDialogs::Shown::Inform);
    EXPECT_EQ(bench.form.dialogs.shown.back().title, kApplicationTitle);
    EXPECT_TRUE(bench.editor().pendingChanges());
    for (const SetupOptionInfo& info : setupOptionTable()) {
        EXPECT_TRUE(bench.editor().setupTicked(info.option)) << info.checkBox;
        EXPECT_TRUE(bench.editor().setupEnabled(info.option)) << info.checkBox;
    }
    EXPECT_EQ(rowsOf(bench.grid(kGlobalsTab)), globals);

    // The same grids a table or a load of the script gives on a fresh form.
    Bench reference;
    // The reference form gets its grids by calling the table and loader functions directly, with
    // no question and no closing message. The main menu comes from a table in all the resets; only
    // the other grids may come from a script.
    switch (c.mainMenu) {
        case MainMenu::Standard:
            ResetMainMenuKeyMapInfo_Standard(reference.form.ctx);
            break;
        case MainMenu::AlternateS:
            ResetMainMenuKeyMapInfo_AlternateS(reference.form.ctx);
            break;
        case MainMenu::AlternateX:
            ResetMainMenuKeyMapInfo_AlternateX(reference.form.ctx);
            break;
    }
    switch (c.rest) {
        case Rest::StandardTables:
            ResetVCRKeyMapInfo(reference.form.ctx);
            ResetAfterMessageKeyMapInfo(reference.form.ctx);
            break;
        case Rest::HostScript:
            LoadVCRKeyMapInfo(reference.form.ctx, reference.server->scriptPath(c.script));
            LoadAfterMessageKeyMapInfo(reference.form.ctx, reference.server->scriptPath(c.script));
            break;
        case Rest::ProgramScript:
            LoadVCRKeyMapInfo(reference.form.ctx,
                              joinPath(reference.server->programFolder(), c.script));
            LoadAfterMessageKeyMapInfo(reference.form.ctx,
                                       joinPath(reference.server->programFolder(), c.script));
            break;
    }
    // A loader that misses its script reports it and keeps the old rows. Without this check, a
    // script missing on both forms could leave the same old rows on each, and the comparison below
    // would pass although nothing was loaded.
    EXPECT_TRUE(reference.form.texts().empty());
    for (int g = 0; g < kGridCount; ++g) {
        EXPECT_EQ(rowsOf(bench.grid(g)), rowsOf(reference.grid(g))) << g;
        EXPECT_EQ(bench.grid(g).dataRows(), reference.grid(g).dataRows()) << g;
    }
    // The selected conversation's scripts are not written before a save.
    EXPECT_EQ(bench.server->readScript("SubMsgPlay_Alternate_Custom.cde"),
              sampleBytes("Localize/Scripts/SubMsgPlay_Alternate_Custom.cde"));
}

TEST_P(ResetCommand, YesMarksAChangeEvenWhenTheKeyMapsComeOutTheSame) {
    const ResetCase& c = GetParam();
    Bench bench;
    // Two answers, as the command runs twice and asks each time.
    bench.form.dialogs.answers = {true, true};
    c.handler(bench.form.ctx);
    bench.editor().setPendingChanges(false);  // as a save leaves it
    const auto first = bench.allGrids();
    // The second run changes no row, yet it must set the flag again: a confirmed reset counts as a
    // change by itself and not by comparing the grids.
    c.handler(bench.form.ctx);
    EXPECT_EQ(bench.allGrids(), first);
    EXPECT_TRUE(bench.editor().pendingChanges());
}

TEST_P(ResetCommand, TheResetKeyMapsPassTheSaveRules) {
    // Every predefined conversation must be savable as it comes, on an old host and a new one.
    const ResetCase& c = GetParam();
    for (HostSpec host : {HostSpec::orlune(4, 2, 0, 36), HostSpec::orlune(7, 0, 0, 1)}) {
        SCOPED_TRACE(host.major);
        // A new bench for each host, since the version is set while the bench is built, before the
        // key maps are loaded.
        Bench bench(host);
        bench.form.dialogs.answers = {true};
        c.handler(bench.form.ctx);
        // Drops the question and the closing message, so that any text found after the four checks
        // is a complaint from one of them.
        bench.form.dialogs.clear();
        EXPECT_TRUE(checkMainMenuKeyInfo(bench.form.ctx));
        EXPECT_TRUE(checkVCRKeyInfo(bench.form.ctx));
        EXPECT_TRUE(checkAfterMessageKeyInfo(bench.form.ctx));
        EXPECT_TRUE(checkGlobalsKeyInfo(bench.form.ctx));
        EXPECT_TRUE(bench.form.texts().empty());
    }
}

TEST_P(ResetCommand, TheWindowReachesItByTheMenuItemsName) {
    const ResetCase& c = GetParam();
    Bench bench;
    // Answering No is enough here: the six questions all differ, so the text shown tells which
    // handler was reached without running a reset.
    bench.form.dialogs.answers = {false};
    EXPECT_TRUE(mnuResetKeys_Click(bench.form.ctx, c.menuItem));
    EXPECT_EQ(bench.form.texts(), std::vector<std::string>{c.confirmation});
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Items, ResetCommand, ::testing::ValuesIn(kResets),
                         [](const auto& info) { return std::string(info.param.name); });

// The name has the prefix of the real items but matches none of them. The call must return false
// without asking anything, which is how its caller can tell an unknown item from a reset answered
// with No.
TEST(ResetCommands, AnUnknownMenuItemDoesNothing) {
    Bench bench;
    const auto before = bench.allGrids();
    EXPECT_FALSE(mnuResetKeys_Click(bench.form.ctx, "mnuResetKeysToSomethingElse"));
    EXPECT_TRUE(bench.form.texts().empty());
    EXPECT_EQ(bench.allGrids(), before);
}

TEST(ResetCommands, EachStockConversationGivesItsOwnPlaybackAndAfterMessageMenus) {
    std::vector<std::vector<std::vector<RowView>>> results;
    for (const ResetCase& c : kResets) {
        Bench bench;
        bench.form.dialogs.answers = {true};
        c.handler(bench.form.ctx);
        auto grids = bench.allGrids();
        // With the main menu left in, AlternateS and AlternateX would differ from the others by
        // that grid alone, and equal playback menus would go unnoticed.
        grids.erase(grids.begin());  // the main menu is shared by four of them
        grids.pop_back();            // globals
        results.push_back(grids);
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Starting at i + 1 compares each pair once and no result with itself: six results make 15
        // pairs.
        for (std::size_t j = i + 1; j < results.size(); ++j) {
            EXPECT_NE(results[i], results[j]) << kResets[i].name << " vs " << kResets[j].name;
        }
    }
}

TEST(ResetCommands, StandardResetLeavesNoActionsTheStandardConversationLacks) {
    // 7.0.0.1 and not the Domino store: the loaders had shown every playback action.
    Bench bench(HostSpec::orlune(7, 0, 0, 1));
    // Proves that the form starts with more rows than the standard conversation has. If it began
    // with 30, the count at the end would hold even for a reset that left the grid alone.
    ASSERT_EQ(bench.grid(kBodyTab).dataRowCount(), 35);
    bench.form.dialogs.answers = {true};
    mnuResetKeysToStandardConversation_Click(bench.form.ctx);
    for (int g : {kHeaderTab, kBodyTab, kFooterTab, kAfterMessageTab}) {
        // The search is for a part of the token, so a longer token that contains one of these
        // names fails as well.
        for (const std::string& token : tokensOf(bench.grid(g))) {
            for (const char* lacking :
                 {"SKIP_MARK_ASIS", "FF_TO_START", "FF_TO_END", "TRANSCRIBE", "NO_INTROS"}) {
                EXPECT_EQ(token.find(lacking), std::string::npos) << token;
            }
        }
    }
    EXPECT_EQ(bench.grid(kBodyTab).dataRowCount(), 30);
}

TEST(ResetCommands, StockScriptsAreTakenFromTheScriptFolderTheInternalOneFromTheProgramFolder) {
    Bench bench;
    // Swap the places: each reset must miss the copy that lies in the wrong folder.
    bench.server->removeScript(kAlternateSScript);
    bench.putInProgramFolder(kAlternateSScript,
                             sampleBytes(std::string("Localize/Scripts/") + kAlternateSScript));
    // This must succeed before going on: with the internal script still beside the program the
    // reset would load it, and the reports expected below would not come.
    ASSERT_TRUE(deleteFile(joinPath(bench.server->programFolder(), kInternalScript)).ok);
    bench.server->writeScript(kInternalScript, sampleBytes(kInternalScript));

    bench.form.dialogs.answers = {true, true};
    mnuResetKeysToAlternateKeyMappingS_Click(bench.form.ctx);
    mnuResetKeysToQuenmarInternal_Click(bench.form.ctx);
    const std::string stock = bench.server->scriptPath(kAlternateSScript);
    const std::string internal = joinPath(bench.server->programFolder(), kInternalScript);
    // Each reset shows four texts: its question, two reports of the missing script and its closing
    // message. The path in the reports is the one that was looked in, which shows that neither
    // reset turned to the copy in the other folder.
    EXPECT_EQ(bench.form.texts(),
              (std::vector<std::string>{
                  kResets[3].confirmation,
                  "Error, could not load SubMsgPlayback script file=" + stock,
                  "SubMsgPlay script file could not be found=" + stock,
                  kResets[3].closing,
                  kResets[5].confirmation,
                  "Error, could not load SubMsgPlayback script file=" + internal,
                  "SubMsgPlay script file could not be found=" + internal,
                  kResets[5].closing,
              }));
}

TEST(ResetCommands, AMissingStockScriptIsReportedByTheLoadersAndTheResetStillEnds) {
    Bench bench;
    bench.server->removeScript(kOptional1Script);
    // Cleared so that the checks at the end show the reset ticking the options and marking the
    // change even though its script is missing.
    bench.clearSetupOptions();
    const auto before = bench.allGrids();
    bench.form.dialogs.answers = {true};
    mnuResetKeysToOptionalConversation1_Click(bench.form.ctx);
    const std::string path = bench.server->scriptPath(kOptional1Script);
    EXPECT_EQ(bench.form.texts(), (std::vector<std::string>{
                                      kResets[1].confirmation,
                                      "Error, could not load SubMsgPlayback script file=" + path,
                                      "SubMsgPlay script file could not be found=" + path,
                                      kResets[1].closing,
                                  }));
    // The main menu is the standard one; the playback and after message grids keep their rows.
    const auto after = bench.allGrids();
    // The main menu does not depend on the script, so it changes even here. Row 1 must hold
    // MENU_NEW on key 1, the start of the standard menu.
    EXPECT_NE(after[kMainMenuTab], before[kMainMenuTab]);
    EXPECT_EQ(bench.grid(kMainMenuTab).text(1, Column::ActionToken), "MENU_NEW");
    EXPECT_EQ(bench.grid(kMainMenuTab).text(1, Column::KeyAssignment), "1");
    for (int g : {kHeaderTab, kBodyTab, kFooterTab, kAfterMessageTab, kGlobalsTab}) {
        EXPECT_EQ(after[static_cast<std::size_t>(g)], before[static_cast<std::size_t>(g)]) << g;
    }
    for (const SetupOptionInfo& info : setupOptionTable()) {
        EXPECT_TRUE(bench.editor().setupTicked(info.option)) << info.checkBox;
    }
    EXPECT_TRUE(bench.editor().pendingChanges());
}

// Fails the first time a setup option announces a change, as a failing window mirror would.
void failFirstSetupAnnouncement(KeyMapEditor& editor, bool& failed) {
    editor.addListener([&failed](EditorChange what, int) {
        if (what == EditorChange::SetupOption && !failed) {
            failed = true;
            throw Failure(91, "Object variable or With block variable not set");
        }
    });
}

// Unlike ResetCase, this holds the reset procedure itself and not the menu handler, so no question
// is asked and the test needs no answers.
struct FailureCase {
    const char* name;
    void (*reset)(ResetContext&);
    const char* report;
    const char* closing;
};

class ResetFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ResetFailure, IsReportedAndTheResetGoesOnToItsClosingMessage) {
    const FailureCase& c = GetParam();
    Bench bench;
    // The options are unticked before the listener is added. The other way round, unticking them
    // could use up the single failure before the reset has begun.
    bench.clearSetupOptions();
    bool failed = false;
    failFirstSetupAnnouncement(bench.editor(), failed);
    c.reset(bench.form.ctx);
    // The report comes first and the closing message still follows, with nothing else in between.
    EXPECT_EQ(bench.form.texts(), (std::vector<std::string>{c.report, c.closing}));
    // Every option must end up ticked, also the one whose announcement failed and those that come
    // after it.
    for (const SetupOptionInfo& info : setupOptionTable()) {
        EXPECT_TRUE(bench.editor().setupTicked(info.option)) << info.checkBox;
    }
}

// The reports are compared exactly, and their openings differ: Internal begins with "(error) 91"
// and the other two with "Error 91". Each names the reset procedure as the place of the failure.
INSTANTIATE_TEST_SUITE_P(
    Resets, ResetFailure,
    ::testing::Values(
        // clang-format off
        FailureCase{"Standard", ResetKeysToDefault_Standard, "Error 91 (Object variable or With block variable not set) in procedure ResetKeysToDefault_Standard of Form frmMain", kResets[0].closing},
        FailureCase{"Internal", ResetKeysToDefault_InternalQuenmar, "(error) 91 (Object variable or With block variable not set) in procedure ResetKeysToDefault_InternalQuenmar of Form frmMain", kResets[5].closing},
        // The others have no report of their own in the server's tools; a failure there must
        // still not end the program.
        FailureCase{"AlternateX", ResetKeysToDefault_AlternateX, "Error 91 (Object variable or With block variable not set) in procedure ResetKeysToDefault_AlternateX of Form frmMain", kResets[4].closing}  // clang-format on
        ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResetCommands, AFailureInTheHandlerIsReportedNotLetOut) {
    Bench bench;
    bool failed = false;
    // Added after the bench is built, whose constructor sets the pending flag itself. The failure
    // thus hits the handler's own marking of the change, and the report names the handler instead
    // of a reset procedure.
    bench.editor().addListener([&failed](EditorChange what, int) {
        if (what == EditorChange::PendingChanges && !failed) {
            failed = true;
            throw Failure(7, "Out of memory");
        }
    });
    bench.form.dialogs.answers = {true};
    EXPECT_NO_THROW(mnuResetKeysToAlternateKeyMappingN_Click(bench.form.ctx));
    const auto texts = bench.form.texts();
    // The texts are the question, the report and the closing message. The count is asserted
    // because the lines below read the second and the third.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1],
              "Error 7 (Out of memory) in procedure mnuResetKeysToAlternateKeyMappingN_Click of "
              "Form frmMain");
    EXPECT_EQ(texts[2], kResets[2].closing);
}

// A German language library in memory with the closing messages and one action name.
class GermanDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<test::StringBlock> blocks;
        // String resources lie in blocks of 16, numbered from 1: id 100 goes to block 7, slot 4.
        // Ids that share a block must go into the same entry, so an existing block is looked up
        // before a new one is added.
        auto put = [&](long id, std::u16string text) {
            const auto block = static_cast<std::uint16_t>(id / 16 + 1);
            auto it = std::find_if(blocks.begin(), blocks.end(),
                                   [&](const test::StringBlock& b) { return b.block == block; });
            if (it == blocks.end()) {
                blocks.push_back({block, 0x0407, {}});
                // Taken anew because push_back may move the blocks and leave the old iterator
                // invalid.
                it = blocks.end() - 1;
            }
            it->strings[static_cast<std::size_t>(id % 16)] = std::move(text);
        };
        put(ids::kActionHearNew, u"Neue Nachrichten anh\u00f6ren");
        put(ids::kResetToStandardDone,
            u"Auf Standardkonversation zur\u00fcckgesetzt.  Zum \u00dcbernehmen speichern");
        put(ids::kResetToOptional1Done, u"Auf optionale Konversation 1 zur\u00fcckgesetzt");
        put(ids::kResetToAlternateXDone, u"Auf Tastenbelegung (X) zur\u00fcckgesetzt");
        put(ids::kResetToAlternateSDone, u"Auf Tastenbelegung (S) zur\u00fcckgesetzt");
        put(ids::kResetToAlternateNDone, u"Auf Tastenbelegung (N) zur\u00fcckgesetzt");
        put(ids::kResetToInternalDone,
            u"Auf die intern verwendeten Tastenbelegungen zur\u00fcckgesetzt");
        // 1031 is 0x0407, the language the blocks above are marked with.
        state.lngLanguageID = 1031;
        state.hLanguageModule = LanguageLibrary::fromBytes(test::buildPeImage(blocks).bytes);
        ASSERT_TRUE(state.hLanguageModule);
    }

    ScriptedDialogs lookupDialogs;
    LanguageState state;
    // Declared last because it is built from the two members above, and so it is also destroyed
    // before them.
    LanguageStateInForce inForce{state, lookupDialogs};
};

TEST_F(GermanDisplay, OnlyTheStandardAndInternalClosingMessagesAreTranslated) {
    // The library holds UTF-16, while the dialogs get UTF-8. The literals are split after the
    // escapes because a hex escape takes in every hex digit that follows: the c of "ckgesetzt" and
    // the b of "bernehmen" would become part of it.
    const std::string german[] = {
        "Auf Standardkonversation zur\xc3\xbc"
        "ckgesetzt.  Zum \xc3\x9c"
        "bernehmen speichern",
        "Auf die intern verwendeten Tastenbelegungen zur\xc3\xbc"
        "ckgesetzt",
    };
    // SetUp puts German closing messages for all six resets into the library. The four that stay
    // English therefore do so because the reset does not use the translation, not because there is
    // none.
    for (const ResetCase& c : kResets) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.form.dialogs.answers = {true};
        c.handler(bench.form.ctx);
        std::string closing = c.closing;
        // Made a std::string so that the text is compared and not the pointers.
        if (std::string(c.name) == "Standard") {
            closing = german[0];
        } else if (std::string(c.name) == "Internal") {
            closing = german[1];
        }
        // The question stays English in every language.
        EXPECT_EQ(bench.form.texts(), (std::vector<std::string>{c.confirmation, closing}));
        // Action names are looked up when the rows are added.
        const int row = bench.grid(kMainMenuTab).findRow("MENU_NEW", false);
        // Data rows count from 1, so a smaller number means that the action was not found, and its
        // name could not be read below.
        ASSERT_GE(row, 1);
        EXPECT_EQ(bench.grid(kMainMenuTab).text(row, Column::Action),
                  "Neue Nachrichten anh\xc3\xb6ren");
    }
}

}  // namespace
}  // namespace tessary
