// What the window counts as an edit: every change of a key reaches the pending changes however it
// was made, and a key box never shows a key of rows that a command replaced.

#include "i18n/string_ids.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "i18n/string_table.h"

namespace tessary::test {
namespace {

using EditTracking = MainWindowTest;

// Ways to change the key box without typing a character: Delete, Shift+Del, paste from the context
// menu, drag and drop.
struct UntypedEdit {
    const char* name;
    std::function<void(KeyBox*)> edit;
    const char* result;  // the key box text afterwards, "77" before
};

void PrintTo(const UntypedEdit& edit, std::ostream* out) {
    *out << edit.name;
}

void dropText(KeyBox* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(2, box->height() / 2.0);  // before the first character
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
}

const UntypedEdit kUntypedEdits[] = {
    {"Delete",
     [](KeyBox* box) {
         box->home(false);
         QTest::keyClick(box, Qt::Key_Delete);
     },
     "7"},
    {"ShiftDelete",
     [](KeyBox* box) {
         box->setSelection(0, 1);
         QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
     },
     "7"},
    {"MenuPaste",
     [](KeyBox* box) {
         QApplication::clipboard()->setText(QStringLiteral("*9"));
         box->selectAll();
         box->paste();  // what the context menu's Paste does
     },
     "*9"},
    {"DragAndDrop", [](KeyBox* box) { dropText(box, QStringLiteral("5")); }, "577"},
};

class UntypedEdits : public MainWindowTest, public ::testing::WithParamInterface<UntypedEdit> {};

TEST_P(UntypedEdits, AreStoredAndPendingSoExitAsks) {
    start();
    clickTab(kBodyTab);
    selectClean(kBodyTab, "BODY_FF_TO_START");
    ASSERT_EQ(keyBox(kBodyTab)->text(), "77");

    GetParam().edit(keyBox(kBodyTab));
    ASSERT_EQ(keyBox(kBodyTab)->text(), GetParam().result);
    clickRow(kBodyTab, "BODY_FF_TO_END");

    EXPECT_EQ(keyOf(kBodyTab, "BODY_FF_TO_START"), GetParam().result);
    EXPECT_TRUE(savePending());
    dialogs.answers = {false};
    click(button("cmdExit"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kPendingChangesOnExit)});
    EXPECT_FALSE(program->ended());
}

INSTANTIATE_TEST_SUITE_P(Edits, UntypedEdits, ::testing::ValuesIn(kUntypedEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that cannot change the key box's text are no typing, though the platform gives them a
// control character as their text: nothing is pending, so leaving the program asks nothing.
TEST_F(EditTracking, KeysThatChangeNoTextLeaveNothingPending) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    const struct {
        const char* name;
        Qt::Key key;
        char text;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Escape", Qt::Key_Escape, '\x1b', Qt::NoModifier},
        {"Ctrl+C", Qt::Key_C, '\x03', Qt::ControlModifier},
        {"Ctrl+A", Qt::Key_A, '\x01', Qt::ControlModifier},
        {"Ctrl+Insert", Qt::Key_Insert, '\0', Qt::ControlModifier},
    };
    for (const auto& k : keys) {
        QTest::sendKeyEvent(QTest::Click, keyBox(kMainMenuTab), k.key, k.text, k.modifiers);
        EXPECT_FALSE(savePending()) << k.name;
        EXPECT_EQ(keyBox(kMainMenuTab)->text(), "1") << k.name;
    }
    clickRow(kMainMenuTab, "MENU_SAVED");
    EXPECT_FALSE(savePending());
    EXPECT_FALSE(action("mnuUndo")->isEnabled());

    click(button("cmdExit"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(program->ended());
}

// Cutting changes the text: it is typing, as pasting is.
TEST_F(EditTracking, CuttingTheKeyIsTyping) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    keyBox(kMainMenuTab)->selectAll();
    QTest::sendKeyEvent(QTest::Click, keyBox(kMainMenuTab), Qt::Key_X, '\x18', Qt::ControlModifier);
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "");
    EXPECT_TRUE(savePending());
}

// A conversation switch replaces the after message grid behind its tab; a save refusal then
// brings that tab forward. Its key box must show the row the grid has now, or a click into the
// box and on another row would write the old conversation's key into it.
TEST_F(EditTracking, AGridReplacedBehindItsTabShowsItsOwnRowWhenARefusalBringsItForward) {
    prepare();
    const char* message = "SubMsgPlay_Alternate_Custom2.cde";
    std::string script = server->readScript(message);
    const std::string unassigned = "MSGMENU_LIVE_REPLY= \"\"";
    const auto at = script.find(unassigned);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, unassigned.size(), "MSGMENU_LIVE_REPLY= \"1\"");  // MSGMENU_REPLAY's key
    server->writeScript(message, script);
    launch();
    clickTab(kAfterMessageTab);
    selectClean(kAfterMessageTab, "MSGMENU_DELETE");
    ASSERT_EQ(keyBox(kAfterMessageTab)->text(), "7");
    clickTab(kMainMenuTab);

    action("mnuSelectTessary2")->trigger();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "3");
    click(button("cmdSave"));

    ASSERT_FALSE(dialogs.shown.empty());
    // The refusal, followed by the actions that hold the key.
    EXPECT_TRUE(
        dialogs.texts().back().starts_with(builtinText(ids::kDuplicateAfterMessageMenu) + "1\r\n"))
        << dialogs.texts().back();
    ASSERT_EQ(window().tabControl()->currentWidget(), window().page(kAfterMessageTab));
    const std::string shown = currentToken(kAfterMessageTab);
    const std::string key = keyOf(kAfterMessageTab, shown);
    EXPECT_EQ(keyBox(kAfterMessageTab)->text().toStdString(), key);
    click(keyBox(kAfterMessageTab));
    clickRow(kAfterMessageTab, "MSGMENU_EXIT");
    EXPECT_EQ(keyOf(kAfterMessageTab, shown), key);
}

}  // namespace
}  // namespace tessary::test
