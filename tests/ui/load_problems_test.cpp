// Scripts that the window cannot load: what it says, and what it keeps.

#include "main_window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <fstream>

#include "keymap/key_map_editor.h"

namespace tessary::test {
namespace {

using LoadProblems = MainWindowTest;

QLabel* loadProblemLabel(const KeyMapTabControls& controls) {
    return controls.gridKeyMap->viewport()->findChild<QLabel*>(QStringLiteral("lblLoadProblem"));
}

// A menu script in UTF-16 gives one message, not one per loader, and the two tabs it empties say
// why over their grids; a tab whose script loaded says nothing.
TEST_F(LoadProblems, AScriptInUtf16IsReportedOnceAndItsTabsSaySo) {
    start();
    const std::string path = server->scriptPath("Macros_MenuAlternate_Custom.cdh");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << std::string("\xFF\xFE[\0M\0A\0C\0R\0O\0S\0]\0", 18);

    window().frmMain_Auto_Init();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find(path), std::string::npos) << dialogs.shown[0].text;
    for (int tab : {kMainMenuTab, kGlobalsTab}) {
        SCOPED_TRACE(tab);
        clickTab(tab);
        QLabel* label = loadProblemLabel(tabControls(tab));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text().toStdString(), editor().loadProblem(tab));
        EXPECT_NE(label->text().indexOf(QString::fromStdString(path)), -1);
        EXPECT_TRUE(view(tab)->viewport()->rect().contains(label->geometry()));
    }
    clickTab(kBodyTab);
    const QLabel* body = loadProblemLabel(tabControls(kBodyTab));
    EXPECT_TRUE(body == nullptr || !body->isVisible());
}

// Choosing a conversation whose script is missing says so and keeps the one shown: the program
// goes on, with the tick, the title and the key typed before.
TEST_F(LoadProblems, AConversationWithAMissingScriptIsNotSwitchedTo) {
    start();
    type(kMainMenuTab, "77");
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Tab);
    ASSERT_TRUE(savePending());
    const QString title = window().windowTitle();
    server->removeScript("SubMsgPlay_Alternate_Custom2.cde");

    action("mnuSelectTessary2")->trigger();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("SubMsgPlay_Alternate_Custom2.cde"), std::string::npos);
    EXPECT_FALSE(program->ended());
    EXPECT_TRUE(action("mnuSelectTessary")->isChecked());
    EXPECT_FALSE(action("mnuSelectTessary2")->isChecked());
    EXPECT_EQ(window().windowTitle(), title);
    EXPECT_EQ(editor().selectedConversation(), 1);
    EXPECT_TRUE(savePending());
    EXPECT_TRUE(window().isVisible());
}

}  // namespace
}  // namespace tessary::test
