// The menu commands that replace the grids behind the side panel, and the user guide items.

#include "main_window_fixture.h"

#include <QAction>
#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace tessary::testing {
namespace {

using MenuCommands = MainWindowTest;

// Triggers menu items through their QAction objects and checks what reaches the grid, the key box,
// the scripted dialogs and the launcher. The reset tests queue one answer before the trigger and
// then compare the grid with the text that was waiting in the key box. The user guide test calls
// prepare() and launch() separately, because it has to add files to the server folder before the
// window opens.
TEST_F(MenuCommands, AResetRefillsTheGridsAndTheKeyBoxShowsTheNewRow) {
    start();
    selectClean(kMainMenuTab, "MENU_SAVED");
    type(kMainMenuTab, "*9");  // typed, not yet in the grid: menus do not take the focus
    dialogs.answers = {true};

    action("mnuResetKeysToStandardConversation")->trigger();

    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::Ask);
    EXPECT_TRUE(savePending());
    EXPECT_NE(keyOf(kMainMenuTab, "MENU_SAVED"), "*9");
    // The current row is looked up again here, so the check holds whichever row the refill leaves
    // selected.
    EXPECT_EQ(keyBox(kMainMenuTab)->text().toStdString(),
              keyOf(kMainMenuTab, currentToken(kMainMenuTab)));
}

TEST_F(MenuCommands, AResetRefusedLeavesTheKeyBeingTyped) {
    start();
    selectClean(kMainMenuTab, "MENU_SAVED");
    type(kMainMenuTab, "*9");
    const std::vector<KeyMapRow> rows = grid(kMainMenuTab).dataRows();
    dialogs.answers = {false};

    action("mnuResetKeysToStandardConversation")->trigger();

    EXPECT_EQ(grid(kMainMenuTab).dataRows(), rows);
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "*9");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    // Leaving the row stores the text still waiting in the key box, so *9 reaches MENU_SAVED only
    // now; the comparison with the old rows has to come before this click.
    clickRow(kMainMenuTab, "MENU_NEW");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "*9");
}

TEST_F(MenuCommands, AUserGuideItemStartsTheGeneratorOnItsStoredDocument) {
    prepare();
    namespace fs = std::filesystem;
    const fs::path shots = fs::path(server->programFolder()) / "XMLShots";
    fs::create_directories(shots);
    fs::copy_file(fs::path(samplesFolder()) / "XMLShots" / "StandardKeyMap.XML",
                  shots / "StandardKeyMap.XML");
    launch();

    // As the sample server ships it: no generator in its folder.
    action("mnuWKWStandard")->trigger();

    EXPECT_TRUE(launcher.started.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.texts()[0].rfind("The PDF user guide generator is not installed: ", 0), 0u)
        << dialogs.texts()[0];
    // Drops the first refusal, so that a box printed by the size check below can only come from
    // the second trigger.
    dialogs.clear();

    const fs::path generator = fs::path(server->programFolder()) / "PDFFoldwise";
    fs::create_directories(generator);
    // Each file holds nothing but its own name: the item needs them to be present, and the
    // scripted launcher only records the java command.
    for (const char* name : {"Foldwise.class", "itext-1.3.jar"}) {
        std::ofstream(generator / name) << name;
    }
    action("mnuWKWStandard")->trigger();

    ASSERT_EQ(launcher.started.size(), 1u) << (dialogs.shown.empty() ? "" : dialogs.texts()[0]);
    EXPECT_EQ(launcher.started[0].argv.front(), "java");
    EXPECT_TRUE(fileExists(joinPath(server->programFolder(), "XMLKeyMap.XML")));
}

}  // namespace
}  // namespace tessary::testing
