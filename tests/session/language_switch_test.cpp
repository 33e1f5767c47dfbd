// A language switch over the key maps: edits kept while changes are pending, the scripts reloaded
// otherwise, and the action names in the new language either way.

#include "session/language_switch.h"
#include "i18n/string_ids.h"

#include <gtest/gtest.h>

#include <map>

#include "host/script_set.h"
#include "i18n/localize.h"
#include "i18n/pe_image_builder.h"
#include "keymap/action_catalogue.h"
#include "keymap/side_panel.h"
#include "platform/language_library.h"
#include "platform/text_case.h"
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

// Action names of the library below; every other id falls back to the built-in English text.
const std::map<long, std::u16string> kGermanNames = {
    {ids::kActionHearNew, u"Neue Nachrichten anh\u00f6ren"},  // MENU_NEW
    {ids::kActionReviewOld, u"Gespeicherte Nachrichten"},     // MENU_SAVED
    {ids::kActionSpeedUpAndSave, u"Schneller"},               // GLOBAL_SPEED_INCREASE
    {ids::kActionRewind, u"Zur\u00fcckspulen"},               // REWIND, MSGMENU_PREVIOUS
    {ids::kActionGotoMessage, u"Sprungmodus (neu)"},          // GOTO_ENABLE from 4.2.0.37 on
    {ids::kActionGotoMessageSaved,
     u"Sprungmodus (nur gespeicherte)"},    // GOTO_ENABLE below 4.2.0.37
    {ids::kActionMarkSaved, u"Speichern"},  // MSGMENU_SAVE
};

std::string utf8(const std::u16string& text) {
    return utf16ToUtf8(text);
}

std::shared_ptr<LanguageLibrary> germanLibrary() {
    std::map<std::uint16_t, test::StringBlock> blocks;
    for (const auto& [id, text] : kGermanNames) {
        const auto block = static_cast<std::uint16_t>(id / 16 + 1);
        test::StringBlock& b = blocks[block];
        b.block = block;
        b.language = 0x0407;
        b.strings[static_cast<std::size_t>(id % 16)] = text;
    }
    std::vector<test::StringBlock> list;
    for (auto& [block, b] : blocks) {
        list.push_back(b);
    }
    return LanguageLibrary::fromBytes(test::buildPeImage(list).bytes);
}

// A host with the sample scripts, loaded as the start-up leaves it: English names, nothing
// pending.
struct Bench {
    explicit Bench(HostSpec host = {})
        : server(ServerInstallation::withSampleScripts(host)), form(*server) {
        form.setVersion(host.major, host.minor, host.release, host.build, host.sarvik);
        const ConversationScriptNames& names = conversationScriptNames(1);
        form.editor.setScriptSet({server->scriptPath(names.menu), server->scriptPath(names.message),
                                  server->scriptPath(names.setup)});
        LoadKeyMapInfo(form.ctx);
        form.editor.setPendingChanges(false);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    KeyMapGrid& grid(int i) { return form.editor.grid(i); }
    std::string action(int g, const std::string& token) {
        return grid(g).text(row(g, token), Column::Action);
    }
    std::string keys(int g, const std::string& token) {
        return grid(g).text(row(g, token), Column::KeyAssignment);
    }
    int row(int g, const std::string& token) {
        const int r = grid(g).findRow(token, false);
        EXPECT_GT(r, 0) << token;
        return r < 1 ? 0 : r;
    }
    void switchToGerman() { languages.hLanguageModule = germanLibrary(); }

    ScriptedDialogs lookupDialogs;
    LanguageState languages;
    LanguageStateInForce inForce{languages, lookupDialogs};
    std::unique_ptr<ServerInstallation> server;
    TestForm form;
    SidePanels panels{form.ctx};
};

TEST(LanguageSwitch, PendingEditsAreKeptAndOnlyTheActionNamesChange) {
    Bench bench;
    KeyMapEditor& editor = bench.form.editor;
    // Edits of every kind: a key, a row moved, a setup option, on several grids.
    bench.grid(kMainMenuTab)
        .setText(bench.row(kMainMenuTab, "MENU_NEW"), Column::KeyAssignment, "77");
    bench.grid(kMainMenuTab).moveRow(1, 3);
    bench.grid(kHeaderTab)
        .setText(bench.row(kHeaderTab, "HEADER_REWIND"), Column::KeyAssignment, "");
    bench.grid(kAfterMessageTab).setCurrentRow(bench.row(kAfterMessageTab, "MSGMENU_SAVE"));
    editor.setSetupTicked(SetupOption::MainGreetings, false);
    ASSERT_TRUE(editor.pendingChanges());
    std::vector<std::vector<RowView>> before;
    std::vector<int> currentRows;
    for (int g = 0; g < kGridCount; ++g) {
        before.push_back(rowsOf(bench.grid(g)));
        currentRows.push_back(bench.grid(g).currentRow());
    }
    int gridAnnouncements = 0;
    editor.addListener(
        [&](EditorChange what, int) { gridAnnouncements += what == EditorChange::Grid ? 1 : 0; });

    bench.switchToGerman();
    autoInitKeyMaps(bench.form.ctx, bench.panels);

    for (int g = 0; g < kGridCount; ++g) {
        EXPECT_EQ(rowsOf(bench.grid(g)), before[static_cast<std::size_t>(g)]) << "grid " << g;
        EXPECT_EQ(bench.grid(g).currentRow(), currentRows[static_cast<std::size_t>(g)]) << g;
        EXPECT_TRUE(bench.grid(g).redraw()) << g;
    }
    EXPECT_EQ(bench.keys(kMainMenuTab, "MENU_NEW"), "77");
    EXPECT_EQ(bench.action(kMainMenuTab, "MENU_NEW"), utf8(kGermanNames.at(ids::kActionHearNew)));
    EXPECT_EQ(bench.action(kHeaderTab, "HEADER_REWIND"), utf8(kGermanNames.at(ids::kActionRewind)));
    EXPECT_EQ(bench.action(kAfterMessageTab, "MSGMENU_SAVE"),
              utf8(kGermanNames.at(ids::kActionMarkSaved)));
    EXPECT_EQ(bench.action(kGlobalsTab, "GLOBAL_SPEED_INCREASE"),
              utf8(kGermanNames.at(ids::kActionSpeedUpAndSave)));
    // Not in the library: the English name again.
    EXPECT_EQ(bench.action(kMainMenuTab, "MENU_SEND"), mymyLoadString(ids::kActionSendMessage));
    EXPECT_FALSE(editor.setupTicked(SetupOption::MainGreetings));
    EXPECT_TRUE(editor.pendingChanges());
    EXPECT_EQ(gridAnnouncements, kGridCount);  // each grid redrawn once
    EXPECT_TRUE(bench.form.texts().empty());
}

TEST(LanguageSwitch, WithNothingPendingTheScriptsAreReadAgain) {
    Bench bench;
    const std::string menu = conversationScriptNames(1).menu;
    // A cell that differs from the script without a pending change, and a key changed on disk
    // behind the program's back: the reload shows what the scripts hold now.
    ASSERT_NE(bench.grid(kMainMenuTab).currentRow(), bench.row(kMainMenuTab, "MENU_SEND"));
    bench.grid(kMainMenuTab)
        .setText(bench.row(kMainMenuTab, "MENU_SEND"), Column::KeyAssignment, "19");
    std::string script = bench.server->readScript(menu);
    const std::string line = "MENU_SAVED= \"3\"";
    const auto at = script.find(line);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, line.size(), "MENU_SAVED= \"39\"");
    bench.server->writeScript(menu, script);
    ASSERT_FALSE(bench.form.editor.pendingChanges());

    bench.switchToGerman();
    autoInitKeyMaps(bench.form.ctx, bench.panels);

    EXPECT_EQ(bench.keys(kMainMenuTab, "MENU_SEND"), "2");
    EXPECT_EQ(bench.keys(kMainMenuTab, "MENU_SAVED"), "39");
    EXPECT_EQ(bench.action(kMainMenuTab, "MENU_NEW"), utf8(kGermanNames.at(ids::kActionHearNew)));
    EXPECT_EQ(bench.action(kMainMenuTab, "MENU_SAVED"),
              utf8(kGermanNames.at(ids::kActionReviewOld)));
    EXPECT_TRUE(bench.form.texts().empty());
    // The setup boxes were ticked again by the reload; that is no edit.
    EXPECT_TRUE(bench.form.editor.tabOffered(kSetupTab));
    EXPECT_FALSE(bench.form.editor.pendingChanges());
}

// A key in a box, typed or put there without a character key (Delete, paste from the menu), is
// not in the grid yet; the switch keeps it there, and keeps the grids so that it still belongs to
// the row the box shows. The description follows the language.
TEST(LanguageSwitch, AKeyInABoxSurvivesTheSwitch) {
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "not typed");
        Bench bench;
        const int row = bench.row(kMainMenuTab, "MENU_SAVED");
        selectGridRow(bench.panels, kMainMenuTab, row);
        bench.form.editor.setPendingChanges(false);
        if (typed) {
            txtKeyAssignment_KeyPress(bench.panels, kMainMenuTab);
        }
        bench.panels.setKeyText(kMainMenuTab, "7");

        bench.switchToGerman();
        autoInitKeyMaps(bench.form.ctx, bench.panels);

        EXPECT_EQ(bench.panels.panel(kMainMenuTab).keyText, "7");
        EXPECT_EQ(bench.grid(kMainMenuTab).currentRow(), row);
        EXPECT_EQ(bench.action(kMainMenuTab, "MENU_SAVED"),
                  utf8(kGermanNames.at(ids::kActionReviewOld)));
        EXPECT_EQ(bench.panels.panel(kMainMenuTab).description,
                  trimBlanks(FetchDescription(bench.form.ctx, "MENU_SAVED")));
        ASSERT_TRUE(txtKeyAssignment_Validate(bench.panels, kMainMenuTab));
        EXPECT_EQ(bench.keys(kMainMenuTab, "MENU_SAVED"), "7");
        EXPECT_TRUE(bench.form.editor.pendingChanges());
    }
}

// Relabelling gives every row the name a fresh load in the same language gives it, on hosts with
// either set of goto names and with the rows the newer hosts add.
class RelabelAsLoaded : public ::testing::TestWithParam<HostSpec> {};

TEST_P(RelabelAsLoaded, EveryRowNamedAsAFreshLoadNamesIt) {
    Bench edited(GetParam());
    edited.form.editor.markChanged();
    edited.switchToGerman();
    autoInitKeyMaps(edited.form.ctx, edited.panels);

    Bench fresh(GetParam());  // loaded in English first, then again in German
    fresh.switchToGerman();
    LoadKeyMapInfo(fresh.form.ctx);
    for (int g = 0; g < kGridCount; ++g) {
        ASSERT_EQ(edited.grid(g).rows(), fresh.grid(g).rows()) << g;
        for (int r = 1; r < fresh.grid(g).rows(); ++r) {
            EXPECT_EQ(edited.grid(g).text(r, Column::Action), fresh.grid(g).text(r, Column::Action))
                << "grid " << g << " " << fresh.grid(g).text(r, Column::ActionToken);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, RelabelAsLoaded,
                         ::testing::Values(HostSpec::orlune(4, 2, 0, 36),
                                           HostSpec::orlune(4, 2, 0, 37),
                                           HostSpec::orlune(7, 0, 0, 1)));

struct GotoCase {
    HostSpec host;
    long nameId;
};

class GotoNames : public ::testing::TestWithParam<GotoCase> {};

TEST_P(GotoNames, TheGotoRowsTakeTheNameOfTheirHostVersion) {
    Bench bench(GetParam().host);
    bench.form.editor.markChanged();
    bench.switchToGerman();
    relabelGridActions(bench.form.ctx);
    const std::string expected = utf8(kGermanNames.at(GetParam().nameId));
    EXPECT_EQ(bench.action(kHeaderTab, "HEADER_GOTO_ENABLE"), expected);
    EXPECT_EQ(bench.action(kFooterTab, "FOOTER_GOTO_ENABLE"), expected);
    EXPECT_EQ(bench.action(kAfterMessageTab, "MSGMENU_GOTO_ENABLE"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, GotoNames,
    ::testing::Values(GotoCase{HostSpec::orlune(4, 2, 0, 36), ids::kActionGotoMessageSaved},
                      GotoCase{HostSpec::orlune(4, 2, 0, 37), ids::kActionGotoMessage}));

TEST(LanguageSwitch, RowsWithoutAnActionNameAndTheHeaderKeepTheirTexts) {
    Bench bench;
    KeyMapGrid& grid = bench.grid(kMainMenuTab);
    grid.setText(0, Column::Action, "Aktion");
    grid.appendRow({"Own action", "5", "MENU_SOMETHING_ELSE", "500"});
    // Known token but no name of its own in the catalogue.
    bench.grid(kAfterMessageTab).appendRow({"Help", "0", "MSGMENU_HELP", "600"});
    // Letter case of a token counts, as in the loaders.
    grid.appendRow({"lower", "6", "menu_new", "700"});
    bench.form.editor.markChanged();

    bench.switchToGerman();
    autoInitKeyMaps(bench.form.ctx, bench.panels);

    EXPECT_EQ(grid.text(0, Column::Action), "Aktion");
    EXPECT_EQ(bench.action(kMainMenuTab, "MENU_SOMETHING_ELSE"), "Own action");
    EXPECT_EQ(bench.action(kAfterMessageTab, "MSGMENU_HELP"), "Help");
    EXPECT_EQ(bench.action(kMainMenuTab, "menu_new"), "lower");
    EXPECT_EQ(bench.action(kMainMenuTab, "MENU_NEW"), utf8(kGermanNames.at(ids::kActionHearNew)));
}

}  // namespace
}  // namespace tessary
