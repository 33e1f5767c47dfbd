// Changed rows in the window (bold, with a marker by the keys), the Edit menu with undo and redo
// and their shortcuts, the key box keeping Ctrl+Z for its own typing, and the revert items of the
// row's and the tab's context menus.

#include "i18n/string_ids.h"
#include "main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "i18n/string_table.h"
#include "ui/key_map_model.h"

namespace tessary::test {
namespace {

// Drives the window as a user does, with key presses, clicks and context menu events, and reads
// the results back from the view's model, the menu actions and the grid. Rows are named by token
// and looked up on each call, so a test holds no row numbers. The context menu tests go in a fixed
// order: a right click opens the menu, popup() finds it while it is visible, and clickItem()
// clicks inside it.
class ChangedRowsAndUndo : public MainWindowTest {
protected:
    QModelIndex cell(int tab, const std::string& token, Column column) {
        return view(tab)->model()->index(KeyMapTableModel::modelRow(rowOf(tab, token)),
                                         modelColumn(column));
    }
    // Asks the model for the font instead of looking at pixels. A row without a font of its own
    // gives a default QFont.
    bool shownBold(int tab, const std::string& token) {
        return view(tab)
            ->model()
            ->data(cell(tab, token, Column::Action), Qt::FontRole)
            .value<QFont>()
            .bold();
    }
    // True only if both signs are there: an icon in the key column and the changed role on the
    // action column. One without the other counts as unmarked.
    bool marked(int tab, const std::string& token) {
        const QVariant marker =
            view(tab)->model()->data(cell(tab, token, Column::KeyAssignment), Qt::DecorationRole);
        return !marker.value<QIcon>().isNull() &&
               view(tab)->model()->data(cell(tab, token, Column::Action), kChangedRowRole).toBool();
    }
    std::string actionOf(int tab, const std::string& token) {
        return grid(tab).text(rowOf(tab, token), Column::Action);
    }
    // A key typed and the box left with Tab, as the user commits a key.
    void commitKey(int tab, const std::string& token, const std::string& keys) {
        // A failed ASSERT in this helper leaves only the helper; the test that called it runs on
        // with the failure recorded. The last check makes sure the grid took the key, and not just
        // the box.
        selectClean(tab, token);
        type(tab, keys);
        QTest::keyClick(keyBox(tab), Qt::Key_Tab);
        ASSERT_EQ(keyOf(tab, token), keys);
    }
    QString undoText() { return action("mnuUndo")->text(); }
    QString redoText() { return action("mnuRedo")->text(); }
    void press(QWidget* at, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(at, key, modifiers);
    }
    // findChild() also returns a menu that is closed, so the visibility check is what tells that a
    // right click opened it. Null means not open.
    QMenu* popup(const char* name) {
        auto* menu = window().findChild<QMenu*>(QString::fromLatin1(name));
        return menu != nullptr && menu->isVisible() ? menu : nullptr;
    }
    // Sends the context menu event itself, as a simulated right button press need not produce one.
    // The event carries the point both in the widget's coordinates and on the screen.
    void rightClick(QWidget* widget, const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }
    // visualRect() is in the coordinates of the viewport, so the event goes there and not to the
    // view around it.
    void rightClickRow(int tab, const std::string& token) {
        const QModelIndex index = cell(tab, token, Column::Action);
        rightClick(view(tab)->viewport(), view(tab)->visualRect(index).center());
    }
    // The position in the bar is looked up from the page, so the tab constant need not equal the
    // tab's place in the bar.
    void rightClickTab(int tab) {
        QTabBar* bar = window().tabControl()->tabBar();
        rightClick(bar, bar->tabRect(window().tabControl()->indexOf(window().page(tab))).center());
    }
    // Clicks where the menu draws the item instead of calling trigger(), so the menu must be open
    // and the item must be one of its own.
    void clickItem(QMenu* menu, const char* item) {
        QAction* a = action(item);
        ASSERT_NE(a, nullptr) << item;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
};

TEST_F(ChangedRowsAndUndo, TheEditMenuOffersNothingAtStartAndSitsAfterTheFileMenu) {
    start();
    auto* edit = window().findChild<QMenu*>(QStringLiteral("mnuEdit"));
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> menus = window().menuBar()->actions();
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus[1], edit->menuAction());
    EXPECT_EQ(edit->menuAction()->iconText(), QStringLiteral("Edit"));  // its letter aside
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    EXPECT_FALSE(action("mnuRedo")->isEnabled());
    EXPECT_EQ(undoText(), QStringLiteral("Undo"));
    EXPECT_EQ(redoText(), QStringLiteral("Redo"));
    EXPECT_EQ(action("mnuUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(action("mnuRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

TEST_F(ChangedRowsAndUndo, ACommittedKeyMarksItsRowAndTheShortcutsUndoAndRedoIt) {
    start();
    commitKey(kMainMenuTab, "MENU_NEW", "7");
    // The same step text is expected after "Undo " and, once undone, after "Redo ".
    const QString step =
        QString::fromStdString("change of key of " + actionOf(kMainMenuTab, "MENU_NEW"));
    EXPECT_TRUE(shownBold(kMainMenuTab, "MENU_NEW"));
    EXPECT_TRUE(marked(kMainMenuTab, "MENU_NEW"));
    EXPECT_FALSE(shownBold(kMainMenuTab, "MENU_SAVED"));
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_SAVED"));
    EXPECT_TRUE(action("mnuUndo")->isEnabled());
    EXPECT_EQ(undoText(), "Undo " + step);

    // The box shows the committed key, so Ctrl+Z there is the editor's.
    click(keyBox(kMainMenuTab));
    press(keyBox(kMainMenuTab), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), QStringLiteral("1"));
    EXPECT_FALSE(shownBold(kMainMenuTab, "MENU_NEW"));
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_NEW"));
    // Back at the stored key "1" nothing is left to save, though a change was made and undone:
    // what counts is the difference from the stored value.
    EXPECT_FALSE(savePending());
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
    EXPECT_TRUE(action("mnuRedo")->isEnabled());
    EXPECT_EQ(redoText(), "Redo " + step);

    // Both redo keys, from the grid as well as from the box.
    press(view(kMainMenuTab), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "7");
    EXPECT_TRUE(savePending());
    // From here the key goes 7, 1, 7: undone from the grid, then redone with Ctrl+Shift+Z in
    // whichever widget holds the focus after the undo.
    press(view(kMainMenuTab), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    press(focus(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "7");
    EXPECT_TRUE(shownBold(kMainMenuTab, "MENU_NEW"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ChangedRowsAndUndo, WhileTheKeyBoxHoldsATypedKeyCtrlZUndoesTheTyping) {
    start();
    // Gives the history a step of its own. If Ctrl+Z in the box reached the history, MENU_SAVED
    // would fall back from 8 to its stored 3.
    commitKey(kMainMenuTab, "MENU_SAVED", "8");
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "7");

    press(keyBox(kMainMenuTab), Qt::Key_Z, Qt::ControlModifier);

    // Only the typed text must be gone; what the editor shows instead depends on how it grouped
    // the typing.
    EXPECT_NE(keyBox(kMainMenuTab)->text(), QStringLiteral("7"));
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "8");  // the history is untouched
    EXPECT_FALSE(action("mnuRedo")->isEnabled());

    // The box's own redo brings the typing back.
    press(keyBox(kMainMenuTab), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), QStringLiteral("7"));
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "8");
}

TEST_F(ChangedRowsAndUndo, TypingUndoneInTheBoxBackToTheKeyLeavesNothingToSave) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "7");
    ASSERT_TRUE(savePending());

    // Replacing the text may take the editor more than one undo step, so this repeats until the
    // stored key is back. The second condition ends the loop if the steps run out first, and the
    // check below then fails.
    while (keyBox(kMainMenuTab)->text() != QStringLiteral("1") &&
           keyBox(kMainMenuTab)->isUndoAvailable()) {
        press(keyBox(kMainMenuTab), Qt::Key_Z, Qt::ControlModifier);
    }

    EXPECT_EQ(keyBox(kMainMenuTab)->text(), QStringLiteral("1"));
    EXPECT_FALSE(savePending());
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
}

TEST_F(ChangedRowsAndUndo, TheMenuItemCommitsATypedKeyBeforeItUndoes) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "7");
    // The typed key is the step undo offers; writing it leaves nothing to redo.
    EXPECT_TRUE(action("mnuUndo")->isEnabled());
    // The typed key is not committed yet, but the menu already names it as the step to undo.
    EXPECT_EQ(undoText().toStdString(),
              "Undo change of key of " + actionOf(kMainMenuTab, "MENU_NEW"));
    EXPECT_FALSE(action("mnuRedo")->isEnabled());

    // Two things happen in one trigger: the typed 7 is committed as a step, then that step is
    // undone. That is why redo can offer it afterwards.
    action("mnuUndo")->trigger();

    // The typed key went into the history and came out again: redo brings it back.
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), QStringLiteral("1"));
    EXPECT_FALSE(savePending());
    EXPECT_EQ(redoText().toStdString(),
              "Redo change of key of " + actionOf(kMainMenuTab, "MENU_NEW"));
    action("mnuRedo")->trigger();
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "7");
}

TEST_F(ChangedRowsAndUndo, TheMenuItemUndoesNothingWhenTheTypedKeyIsRefused) {
    start();
    commitKey(kMainMenuTab, "MENU_SAVED", "8");
    selectClean(kMainMenuTab, "MENU_NEW");
    // "7x" is not accepted as a key, so the commit that comes before the undo fails with one
    // message. The undo must stop there: going on would take back the earlier step and turn
    // MENU_SAVED from 8 to 3.
    type(kMainMenuTab, "7x");

    action("mnuUndo")->trigger();

    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "8");
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), QStringLiteral("7x"));
}

TEST_F(ChangedRowsAndUndo, UndoOfASetupBoxBringsTheSetupTabToTheFront) {
    start();
    clickTab(kSetupTab);
    QCheckBox* box = checkBox("chkMAIN_MESSAGE_SETTINGS");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());
    click(box);
    ASSERT_FALSE(box->isChecked());
    // Leaves the Setup tab so that the undo, pressed in another tab's grid, has to bring it back
    // to the front to show what it changed.
    clickTab(kMainMenuTab);

    press(view(kMainMenuTab), Qt::Key_Z, Qt::ControlModifier);

    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(window().tabControl()->currentWidget(), window().page(kSetupTab));
    EXPECT_FALSE(savePending());
}

// The Setup tab marks a changed box as the grids mark a changed row, beside it (its caption has no
// room to spare in German and French), and says so in its description and tooltip.
TEST_F(ChangedRowsAndUndo, TheSetupTabMarksItsChangedBoxes) {
    start();
    clickTab(kSetupTab);
    // The mark is a label named after its box: for "chkMESSAGE_FAX" it is "chkMESSAGE_FAXChanged".
    const auto mark = [this](const char* name) {
        return window().findChild<QLabel*>(QString::fromLatin1(name) + QStringLiteral("Changed"));
    };
    // A label that does not exist counts as unmarked. isVisible() is also false while the page is
    // behind another one, so the Setup tab has to stay in front for these checks.
    const auto marked = [&](const char* name) {
        const QLabel* m = mark(name);
        return m != nullptr && m->isVisible() &&
               checkBox(name)->accessibleDescription().toStdString() ==
                   builtinText(ids::kChangedRowText);
    };
    const char* greetings = "chkMAIN_GREETINGS";
    const char* fax = "chkMESSAGE_FAX";
    ASSERT_FALSE(marked(greetings));

    click(checkBox(greetings));
    click(checkBox(fax));
    EXPECT_TRUE(marked(greetings));
    EXPECT_TRUE(marked(fax));
    EXPECT_FALSE(marked("chkMAIN_TRANSFER"));
    for (const char* name : {greetings, fax}) {
        // Left of its box, on its line.
        ASSERT_NE(mark(name), nullptr) << name;
        // geometry() is relative to the parent widget, so the comparison relies on the label and
        // its box having the same parent.
        const QRect at = mark(name)->geometry();
        const QRect box = checkBox(name)->geometry();
        EXPECT_LE(at.right(), box.left()) << name;
        EXPECT_TRUE(at.top() >= box.top() && at.bottom() <= box.bottom()) << name;
        EXPECT_EQ(mark(name)->toolTip().toStdString(), builtinText(ids::kChangedRowText));
    }

    click(checkBox(greetings));  // back as stored
    EXPECT_FALSE(marked(greetings));
    // The history now holds three steps: greetings, fax, greetings back. Undo takes away the last
    // one, so greetings differs from the stored value again and fax is not touched.
    action("mnuUndo")->trigger();
    EXPECT_TRUE(marked(greetings));
    EXPECT_TRUE(marked(fax));

    // Saving makes the present values the stored ones, so both marks go though neither box
    // changes.
    click(button("cmdSave"));
    ASSERT_FALSE(savePending()) << (dialogs.shown.empty() ? "" : dialogs.texts().front());
    EXPECT_FALSE(marked(greetings));
    EXPECT_FALSE(marked(fax));
}

TEST_F(ChangedRowsAndUndo, TheRowMenuRevertsAChangedRowAndIsDisabledOnOthers) {
    start();
    commitKey(kMainMenuTab, "MENU_NEW", "7");

    rightClickRow(kMainMenuTab, "MENU_SAVED");
    QMenu* menu = popup("mnuGridRow");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");  // the row clicked is current
    EXPECT_EQ(action("mnuRevertRow")->text(), QStringLiteral("Revert to stored value"));
    EXPECT_FALSE(action("mnuRevertRow")->isEnabled());
    // Closed first, so that the next popup() can only find a menu that the second right click
    // opened.
    menu->close();

    rightClickRow(kMainMenuTab, "MENU_NEW");
    menu = popup("mnuGridRow");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(action("mnuRevertRow")->isEnabled());
    clickItem(menu, "mnuRevertRow");

    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_FALSE(shownBold(kMainMenuTab, "MENU_NEW"));
    EXPECT_FALSE(savePending());
    // A revert is a step of the history itself and can be undone; it does not remove the change of
    // key that came before it.
    EXPECT_EQ(undoText().toStdString(), "Undo revert of " + actionOf(kMainMenuTab, "MENU_NEW"));
}

TEST_F(ChangedRowsAndUndo, TheTabMenuRevertsEveryChangeOfItsTabOnly) {
    start();
    commitKey(kMainMenuTab, "MENU_NEW", "7");
    commitKey(kMainMenuTab, "MENU_SAVED", "8");
    clickTab(kAfterMessageTab);
    // Takes whichever row is current on that page, so the test does not depend on a certain token
    // there.
    const std::string token = currentToken(kAfterMessageTab);
    commitKey(kAfterMessageTab, token, "77");

    // Neither this tab nor the main menu tab below was the last one brought to the front, so the
    // menu has to act on the tab under the pointer and not on the current one.
    rightClickTab(kHeaderTab);
    QMenu* menu = popup("mnuTab");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(action("mnuRevertTab")->text(), QStringLiteral("Revert all changes on this tab"));
    EXPECT_FALSE(action("mnuRevertTab")->isEnabled());
    menu->close();

    rightClickTab(kMainMenuTab);
    menu = popup("mnuTab");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(action("mnuRevertTab")->isEnabled());
    clickItem(menu, "mnuRevertTab");

    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "3");
    EXPECT_EQ(keyOf(kAfterMessageTab, token), "77");
    EXPECT_TRUE(shownBold(kAfterMessageTab, token));
    // The 77 on the other tab is still unsaved, so reverting one tab must not clear the pending
    // save.
    EXPECT_TRUE(savePending());
}

TEST_F(ChangedRowsAndUndo, TheSetupTabsMenuTicksTheStoredOptionsAgain) {
    start();
    clickTab(kSetupTab);
    QCheckBox* settings = checkBox("chkMAIN_MESSAGE_SETTINGS");
    ASSERT_NE(settings, nullptr);
    click(settings);
    ASSERT_FALSE(settings->isChecked());

    rightClickTab(kSetupTab);
    QMenu* menu = popup("mnuTab");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(action("mnuRevertTab")->isEnabled());
    clickItem(menu, "mnuRevertTab");

    EXPECT_TRUE(settings->isChecked());
    EXPECT_FALSE(savePending());
    // Reverting a tab is offered as one step named after the tab, even where it takes back several
    // changes.
    EXPECT_EQ(undoText(), QStringLiteral("Undo revert of all changes on Setup"));
}

TEST_F(ChangedRowsAndUndo, ASaveClearsTheMarksAndUndoBringsThemBack) {
    start();
    commitKey(kMainMenuTab, "MENU_NEW", "9");

    click(button("cmdSave"));

    ASSERT_FALSE(savePending()) << (dialogs.shown.empty() ? "" : dialogs.texts().front());
    EXPECT_FALSE(shownBold(kMainMenuTab, "MENU_NEW"));
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_NEW"));
    ASSERT_TRUE(action("mnuUndo")->isEnabled());
    // The history outlives the save, but the stored key is now 9. Undo brings back 1, which
    // differs from 9, so the row that was clean after the save is marked and there is something to
    // save again.
    action("mnuUndo")->trigger();
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_TRUE(shownBold(kMainMenuTab, "MENU_NEW"));
    EXPECT_TRUE(savePending());
}

}  // namespace
}  // namespace tessary::test
