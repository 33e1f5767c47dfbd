// A save that a menu rule refuses: only the rule's message, the tab it names in front, nothing
// written anywhere (also for the menus checked before the one refused), the changes still pending.

#include <gtest/gtest.h>

#include <filesystem>

#include "docs/key_documents.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflicts.h"
#include "platform/files.h"
#include "session/save_backup.h"
#include "session/save_fixture.h"
#include "session/startup.h"

namespace tessary {
namespace {

using save_testing::fileBytes;
using save_testing::SampleSave;
using test::HostSpec;

struct KeyEdit {
    int grid;
    const char* token;
    const char* key;
};

struct RefusalCase {
    const char* name;
    HostSpec host;
    std::vector<KeyEdit> edits;
    std::string message;
    int tabAfter;  // the tab in front after the refusal; the save starts on tab 2 (body)
};

std::string text(long id) {
    return mymyLoadString(id);
}

// What a refusal adds after the rule's own message.
std::string naming(const std::string& actions) {
    return "\r\nActions involved: " + actions;
}

constexpr int kStartTab = kBodyTab;
const HostSpec kOrlune7 = HostSpec::orlune(7, 0, 0, 1);
// Below 4.0.2.37: the playback control keys must not start a double key.
const HostSpec kSarvik = HostSpec::sarvikHost(1, 1, 0, 0);

std::vector<RefusalCase> refusalCases() {
    return {
        // "Review old messages" keeps its place in the spoken menu but loses its key.
        {"VoicedWithoutKey",
         kOrlune7,
         {{kMainMenuTab, "MENU_SAVED", ""}},
         text(ids::kVoicedWithoutKeyRefusal) + naming("Review old messages"),
         kStartTab},
        {"MainMenuDuplicate",
         kOrlune7,
         {{kMainMenuTab, "MENU_NEW", " 3"}},
         text(ids::kDuplicateMainMenu) + "3" + naming("Hear new messages, Review old messages"),
         kMainMenuTab},
        // The locator is on 5: "55" would make the server wait after the first 5.
        {"LocatorStartsDoubleKey",
         kOrlune7,
         {{kMainMenuTab, "MENU_HELP", "55"}},
         text(ids::kLocatorStartsRefusal) + naming("Access message locator, Help"),
         kStartTab},
        {"HeaderDuplicate",
         kOrlune7,
         {{kHeaderTab, "HEADER_DELETE", "1"}},
         text(ids::kDuplicateHeaderMenu) + "1" + naming("Delete, Reply"),
         kHeaderTab},
        {"BodyDuplicate",
         kOrlune7,
         {{kBodyTab, "BODY_DELETE", "*5"}},
         text(ids::kDuplicateBodyMenu) + "*5" + naming("Delete, Play message properties"),
         kBodyTab},
        {"FooterDuplicate",
         kOrlune7,
         {{kFooterTab, "FOOTER_EXIT", "0"}},
         text(ids::kDuplicateFooterMenu) + "0" +
             naming("Exit message playback, Goto operator call handler"),
         kFooterTab},
        // The call-back action "44" starts with the slow-down key 4 in every section.
        {"HeaderPlaybackConflict",
         kSarvik,
         {},
         text(ids::kInvalidHeaderMenu) + "\r\n" + text(ids::kControlStartsRefusal) +
             naming("Slow playback, Call the sender (Live Reply)"),
         kStartTab},
        {"BodyPlaybackConflict",
         kSarvik,
         {{kHeaderTab, "HEADER_RETURN_CALL", "*2"}},
         text(ids::kConflictBodyMenu) + "\r\n" + text(ids::kControlStartsRefusal) +
             naming("Slow playback, Call the sender (Live Reply)"),
         kStartTab},
        {"FooterPlaybackConflict",
         kSarvik,
         {{kHeaderTab, "HEADER_RETURN_CALL", "*2"}, {kBodyTab, "BODY_RETURN_CALL", "*2"}},
         text(ids::kConflictFooterMenu) + "\r\n" + text(ids::kControlStartsRefusal) +
             naming("Slow playback, Call the sender (Live Reply)"),
         kStartTab},
        // The main menu and the playback sections pass and are checked first: still nothing is
        // written.
        {"AfterMessageDuplicate",
         kOrlune7,
         {{kMainMenuTab, "MENU_NEW", "9"}, {kAfterMessageTab, "MSGMENU_SAVE", "4"}},
         text(ids::kDuplicateAfterMessageMenu) + "4" +
             naming("Replay message, Save/Restore as saved"),
         kAfterMessageTab},
        {"GlobalsDuplicate",
         kOrlune7,
         {{kMainMenuTab, "MENU_NEW", "9"},
          {kGlobalsTab, "GLOBAL_SPEED_INCREASE", "#1"},
          {kGlobalsTab, "GLOBAL_SPEED_DECREASE", "#1"}},
         text(ids::kDuplicateGlobals) + "#1" +
             naming("Increase Speed and Save, Decrease Speed and Save"),
         kGlobalsTab},
    };
}

class RefusedSave : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedSave, ShowsTheRuleAndWritesNothing) {
    const RefusalCase& c = GetParam();
    SampleSave s(c.host);
    s.editor().setDocumentFlag(DocumentFlag::GenerateHelp, true);
    for (const KeyEdit& e : c.edits) {
        s.setKey(e.grid, e.token, e.key);
    }
    ASSERT_TRUE(s.editor().setCurrentTab(kStartTab));
    // The documents of an earlier save, which still describe the scripts.
    const DocumentContext documents = makeDocumentContext(s.form->ctx, nullptr);
    save_testing::putFile(s.editor().xmlKeyMapPath(), "<earlier XML document/>");
    save_testing::putFile(htmlDocumentPath(documents), "<html>earlier document</html>");
    const auto before = s.allScripts();

    EXPECT_EQ(s.save(), SaveOutcome::Refused);

    EXPECT_EQ(s.texts(), std::vector<std::string>{c.message});
    // The editor's list of conflicts, found by the same rules, starts with the same refusal.
    const auto conflicts = findConflicts(s.editor(), s.form->ctx.host);
    ASSERT_FALSE(conflicts.empty());
    EXPECT_FALSE(conflicts.front().isWarning());
    EXPECT_EQ(conflicts.front().refusal.message, c.message);
    EXPECT_EQ(s.editor().currentTab(), c.tabAfter);
    EXPECT_EQ(s.allScripts(), before);
    EXPECT_TRUE(s.editor().pendingChanges());
    EXPECT_TRUE(s.checksum.paths.empty());
    EXPECT_FALSE(std::filesystem::exists(backupFolder(s.form->ctx)));
    EXPECT_TRUE(s.launcher.started.empty());
    EXPECT_EQ(s.busy.begins, 1);
    EXPECT_FALSE(s.busy.busy);
    // The documents stay as they were: no blank template in place of the HTML document.
    EXPECT_EQ(fileBytes(s.editor().xmlKeyMapPath()), "<earlier XML document/>");
    EXPECT_EQ(fileBytes(htmlDocumentPath(documents)), "<html>earlier document</html>");
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedSave, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedSave, TheFixedKeyMapSavesNext) {
    SampleSave s;
    s.setKey(kMainMenuTab, "MENU_NEW", "3");
    ASSERT_EQ(s.save(), SaveOutcome::Refused);
    s.form->dialogs.clear();

    s.setKey(kMainMenuTab, "MENU_NEW", "9");
    EXPECT_EQ(s.save(), SaveOutcome::Saved);

    EXPECT_EQ(s.texts(), std::vector<std::string>{text(ids::kKeyMapsUpdated)});
    EXPECT_FALSE(s.editor().pendingChanges());
    EXPECT_NE(fileBytes(s.scripts().menuScript).find("MENU_NEW= \"9\"\r\n"), std::string::npos);
}

// Servers from 4.0.2.37 on sort out a control key and a double key beginning with it themselves.
TEST(RefusedSave, PlaybackConflictRuleOnlyBelow4_0_2_37) {
    SampleSave s(HostSpec::orlune(4, 2, 0, 19));
    ASSERT_EQ(s.grid(kBodyTab).text(s.grid(kBodyTab).findRow("BODY_RETURN_CALL", false),
                                    Column::KeyAssignment),
              "44");
    EXPECT_EQ(s.save(), SaveOutcome::Saved);
    for (const Conflict& c : findConflicts(s.editor(), s.form->ctx.host)) {
        EXPECT_TRUE(c.isWarning()) << c.refusal.message;
    }
}

// On the second edition the window offers no Globals tab, yet the grid is loaded from the menu
// script. A duplicate stored there cannot be fixed in the window, so it must not refuse every
// save: the grid is not checked and goes back to the script as it was loaded.
TEST(RefusedSave, AGridTheWindowDoesNotOfferNeitherRefusesNorChanges) {
    SampleSave s(kSarvik);
    const std::string menu = "Macros_MenuAlternate_Custom.cdh";
    std::string script = s.server->readScript(menu);
    const std::string decrease = "GLOBAL_SPEED_DECREASE= \"*4\"";
    ASSERT_NE(script.find(decrease), std::string::npos);
    script.replace(script.find(decrease), decrease.size(), "GLOBAL_SPEED_DECREASE= \"*6\"");
    s.server->writeScript(menu, script);
    LoadKeyMapInfo(s.form->ctx);
    ASSERT_FALSE(s.editor().tabOffered(kGlobalsTab));
    for (const char* token : {"GLOBAL_SPEED_INCREASE", "GLOBAL_SPEED_DECREASE"}) {
        const KeyMapGrid& globals = s.grid(kGlobalsTab);
        ASSERT_EQ(globals.text(globals.findRow(token, false), Column::KeyAssignment), "*6");
    }
    // The call-back action "44" starts with the slow-down key 4: a conflict the user can fix.
    for (const auto& [grid, token] :
         {std::pair{kHeaderTab, "HEADER_RETURN_CALL"}, std::pair{kBodyTab, "BODY_RETURN_CALL"},
          std::pair{kFooterTab, "FOOTER_RETURN_CALL"}}) {
        s.setKey(grid, token, "*2");
    }
    ASSERT_TRUE(s.editor().setCurrentTab(kStartTab));

    EXPECT_EQ(s.save(), SaveOutcome::Saved);

    EXPECT_EQ(s.texts(), std::vector<std::string>{text(ids::kKeyMapsUpdated)});
    EXPECT_EQ(s.editor().currentTab(), kStartTab);
    const std::string saved = fileBytes(s.scripts().menuScript);
    EXPECT_NE(saved.find("GLOBAL_SPEED_INCREASE= \"*6\"\r\n"), std::string::npos);
    EXPECT_NE(saved.find("GLOBAL_SPEED_DECREASE= \"*6\"\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tessary
