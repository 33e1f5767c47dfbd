// Finding mistakes and rows as a user does: the line under the key box while typing, the marks of
// conflicting rows and tabs, the list of conflicts, the filter above the tabs and find by key.

#include "i18n/string_ids.h"
#include "main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>

#include "i18n/string_table.h"
#include "keymap/conflicts.h"
#include "ui/conflict_marks.h"
#include "ui/frm_conflicts.h"
#include "ui/key_map_model.h"
#include "ui/keypad_view.h"
#include "ui/subscriber_views.h"
#include "ui/up_down_spinner.h"

namespace tessary::test {
namespace {

// Works through the shown widgets and the model's roles. A typed key shows its collisions in the
// line at once, while marks, tab icons and tooltips follow the stored keys, so many tests type
// first and then leave the box to store.
class Finding : public MainWindowTest {
protected:
    QLabel* conflictLine(int tab) { return tabControls(tab).lblKeyConflict; }
    // What the line says, whole: the tooltip holds it where the label had to cut it.
    QString lineText(int tab) {
        const QLabel* label = conflictLine(tab);
        return label->toolTip().isEmpty() ? label->text() : label->toolTip();
    }
    QLineEdit* filter() { return window().findChild<QLineEdit*>(QStringLiteral("txtFilter")); }
    QCheckBox* findByKey() { return checkBox("chkFindByKey"); }
    // Asks the model for one role of a row's cell, the action column unless told otherwise. The
    // token is looked up at each call, so a hidden row can be asked for as well.
    QVariant cell(int tab, const std::string& token, int role, Column column = Column::Action) {
        const QAbstractItemModel* model = view(tab)->model();
        return model->data(
            model->index(KeyMapTableModel::modelRow(rowOf(tab, token)), modelColumn(column)), role);
    }
    // A conflict shows as a background and an icon in the action cell; both are needed for true.
    bool marked(int tab, const std::string& token) {
        return cell(tab, token, Qt::BackgroundRole).isValid() &&
               !cell(tab, token, Qt::DecorationRole).value<QIcon>().isNull();
    }
    // The tab widget's position of a page, which icons and tooltips are asked by; it need not
    // equal the tab number.
    int tabIndex(int tab) { return window().tabControl()->indexOf(window().page(tab)); }
    bool rowHidden(int tab, const std::string& token) {
        return view(tab)->isRowHidden(KeyMapTableModel::modelRow(rowOf(tab, token)));
    }
    // Collects the tokens in grid order, starting at row 1. Hiding is asked of the view because a
    // filtered row is still in the grid and in the model.
    std::vector<std::string> shownTokens(int tab) {
        std::vector<std::string> tokens;
        for (int r = 1; r < grid(tab).rows(); ++r) {
            if (!view(tab)->isRowHidden(KeyMapTableModel::modelRow(r))) {
                tokens.push_back(grid(tab).text(r, Column::ActionToken));
            }
        }
        return tokens;
    }
    // The first row holding the key, or an empty string when there is none. With a duplicate it
    // finds the upper row, and after an edit it answers for the new keys, so its place between the
    // steps of a test matters.
    std::string tokenWithKey(int tab, const std::string& key) {
        for (int r = 1; r < grid(tab).rows(); ++r) {
            if (grid(tab).text(r, Column::KeyAssignment) == key) {
                return grid(tab).text(r, Column::ActionToken);
            }
        }
        return {};
    }
    // Sent to the widget with the focus, as a user's keystroke would be, or to the window when
    // nothing has it.
    void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = focus() != nullptr ? focus() : &window();
        QTest::keyClick(target, key, modifiers);
    }
    // Null as long as the window has no conflicts box, which lets a test tell that the command
    // opened one.
    QTreeWidget* conflictList() {
        return window().conflictsBox() == nullptr ? nullptr : window().conflictsBox()->list();
    }
    // Finds an entry by its first two columns, tab title and keys. The keys are compared as one
    // text, so the order within "7, 77" counts.
    QTreeWidgetItem* entry(QTreeWidget* list, const QString& tab, const QString& keys) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) == tab && item->text(1) == keys) {
                return item;
            }
        }
        return nullptr;
    }
};

TEST_F(Finding, EachKeystrokeInTheKeyBoxNamesWhatTheKeysCollideWith) {
    start();
    selectClean(kMainMenuTab, "MENU_HELP");  // key 0
    EXPECT_EQ(lineText(kMainMenuTab), "");

    const struct {
        Qt::Key key;
        const char* line;
    } strokes[] = {
        {Qt::Key_8,
         "8 starts 81 (Follow-Me Here), 82 (Follow-Me Home), 83 (Follow-Me Mobile), 80 (Cancel "
         "Follow-Me)"},
        {Qt::Key_1, "Also on 81: Follow-Me Here"},
        {Qt::Key_Backspace,
         "8 starts 81 (Follow-Me Here), 82 (Follow-Me Home), 83 (Follow-Me Mobile), 80 (Cancel "
         "Follow-Me)"},
        {Qt::Key_Backspace, ""},
        {Qt::Key_3, "Also on 3: Review old messages"},
        {Qt::Key_A, ""},  // not a key the box takes
    };
    // The box starts with the stored 0. It is emptied first so that the first stroke gives 8 and
    // not 08.
    keyBox(kMainMenuTab)->selectAll();
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Backspace);
    // The strokes build on each other: 8, then 81, back to 8, empty, 3, and at last a letter. 8
    // alone is the start of four keys, while 81 is one of them exactly, so the wording changes
    // from "starts" to "Also on".
    for (const auto& s : strokes) {
        QTest::keyClick(keyBox(kMainMenuTab), s.key);
        EXPECT_EQ(lineText(kMainMenuTab).toStdString(), s.line)
            << "after " << keyBox(kMainMenuTab)->text().toStdString();
        EXPECT_TRUE(conflictLine(kMainMenuTab)->isVisible());
    }
    // Nothing of it is stored until the box is left.
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_HELP"), "0");
    // MENU_SAVED has the key 3 that was in the box a moment ago, yet its row has no mark, because
    // marks come from stored keys.
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_SAVED"));
}

TEST_F(Finding, ALongLineIsCutToTheRoomUnderTheKeyBoxAndShownWholeInItsTooltip) {
    start();
    clickTab(kHeaderTab);
    selectClean(kHeaderTab, tokenWithKey(kHeaderTab, "9"));
    type(kHeaderTab, "*");  // the start of every "*" key of the header
    const QLabel* label = conflictLine(kHeaderTab);
    // A tooltip is there just when the text was cut, so this shows that the line was too long for
    // its room; otherwise the checks below would prove nothing.
    ASSERT_FALSE(label->toolTip().isEmpty());
    EXPECT_TRUE(label->toolTip().startsWith(QStringLiteral("Also on *: Exit message playback")))
        << label->toolTip().toStdString();
    // The character is the ellipsis, which tells the user that there is more to read.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    // Measures the cut text as the label wraps it: its real width with height to spare. The height
    // that comes out must fit in the label, or the last line would be drawn in part.
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.height(), label->contentsRect().height());
}

// However long the line, the cut keeps every word that fits with the ellipsis, and no more: a
// line of a grid a hundred times the sample's names hundreds of actions.
TEST(ConflictLineCut, KeepsTheMostWordsThatFitInTheRoom) {
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const auto fits = [&](const QRect& room, const QString& text) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                  Qt::AlignLeft | Qt::TextWordWrap, text);
        return needed.height() <= room.height() && needed.width() <= room.width();
    };
    QString names;
    for (int i = 0; i < 400; ++i) {
        names += QStringLiteral("%1(Action number %2), ").arg(100 + i).arg(i);
    }
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* name;
        QString text;
        QRect room;
    };
    const Case cases[] = {
        {"short enough", QStringLiteral("Also on 3: Review old messages"), QRect(0, 0, 400, 40)},
        {"two lines of many", QStringLiteral("8 starts ") + names,
         QRect(0, 0, 300, 2 * metrics.lineSpacing())},
        {"one line of many", QStringLiteral("8 starts ") + names,
         QRect(0, 0, 500, metrics.lineSpacing())},
        {"one long word", QString(200, QLatin1Char('8')),
         QRect(0, 0, 120, 3 * metrics.lineSpacing())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = wrappedToFit(font, c.room, Qt::AlignLeft, c.text);
        EXPECT_TRUE(fits(c.room, cut)) << cut.toStdString();
        if (cut == c.text) {
            continue;
        }
        ASSERT_TRUE(cut.endsWith(ellipsis)) << cut.toStdString();
        const QString kept = cut.chopped(1);
        ASSERT_TRUE(c.text.startsWith(kept));
        // The next word (or, in a word, the next letter) would not have fitted.
        const qsizetype blank = c.text.indexOf(QLatin1Char(' '), kept.size() + 1);
        const QString longer = kept.contains(QLatin1Char(' ')) && blank > 0
                                   ? c.text.left(blank)
                                   : c.text.left(kept.size() + 1);
        EXPECT_FALSE(fits(c.room, longer + ellipsis)) << longer.toStdString();
    }
}

// The start-up loads every grid before the conflicts are found: what the scripts hold already
// is on the rows, the tab and the keypad when the window comes up, without any edit.
TEST_F(Finding, ADuplicateInTheScriptsIsMarkedOnItsRowsItsTabAndTheKeypadAtStart) {
    prepare();
    const std::string menu = "Macros_MenuAlternate_Custom.cdh";
    std::string script = server->readScript(menu);
    const std::string help = "MENU_HELP= \"0\"";
    ASSERT_NE(script.find(help), std::string::npos);
    script.replace(script.find(help), help.size(), "MENU_HELP= \"3\"");  // MENU_SAVED's key
    server->writeScript(menu, script);
    launch();

    for (const char* token : {"MENU_HELP", "MENU_SAVED"}) {
        EXPECT_TRUE(marked(kMainMenuTab, token)) << token;
    }
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_NEW"));
    const int index = tabIndex(kMainMenuTab);
    EXPECT_FALSE(window().tabControl()->tabIcon(index).isNull());
    EXPECT_EQ(window().tabControl()->tabToolTip(index).toStdString(), "Conflicts: 1, warnings: 0");
    const KeypadView* pad = tabControls(kMainMenuTab).subscriberViews->keypad();
    EXPECT_EQ(pad->keyButton('3')->key().state, KeypadState::Conflict);
    EXPECT_EQ(pad->keyButton('0')->key().state, KeypadState::Free);
}

TEST_F(Finding, AStoredDuplicateMarksBothRowsAndCountsOnTheTabUntilItIsFixed) {
    start();
    // The index is taken once and used to the end, as the tabs keep their places throughout this
    // test.
    const int index = tabIndex(kMainMenuTab);
    EXPECT_TRUE(window().tabControl()->tabIcon(index).isNull());
    selectClean(kMainMenuTab, "MENU_HELP");
    type(kMainMenuTab, "3");
    clickRow(kMainMenuTab, "MENU_NEW");  // leaving the box stores the key

    // MENU_HELP went from 0 to 3, the key of MENU_SAVED. Both rows are marked, also the one that
    // was not edited, since either can be changed to settle it.
    for (const char* token : {"MENU_HELP", "MENU_SAVED"}) {
        EXPECT_TRUE(marked(kMainMenuTab, token)) << token;
    }
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_NEW"));
    // Each of the two rows names the other one in its tooltip, so the user need not look for it.
    // The second is asked at the key column, as the tooltip belongs to the whole row.
    EXPECT_TRUE(cell(kMainMenuTab, "MENU_HELP", Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("Also on 3: Review old messages")));
    EXPECT_TRUE(cell(kMainMenuTab, "MENU_SAVED", Qt::ToolTipRole, Column::KeyAssignment)
                    .toString()
                    .contains(QStringLiteral("Also on 3: Help")));
    EXPECT_FALSE(window().tabControl()->tabIcon(index).isNull());
    // Two rows sharing one key count as one conflict, not two.
    EXPECT_EQ(window().tabControl()->tabToolTip(index).toStdString(), "Conflicts: 1, warnings: 0");

    selectClean(kMainMenuTab, "MENU_HELP");
    type(kMainMenuTab, "0");
    clickRow(kMainMenuTab, "MENU_NEW");
    // Giving MENU_HELP its 0 back must clear the row that was not touched as well as the one that
    // was.
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_HELP"));
    EXPECT_FALSE(marked(kMainMenuTab, "MENU_SAVED"));
    EXPECT_TRUE(window().tabControl()->tabIcon(index).isNull());
}

TEST_F(Finding, CtrlShiftCListsEveryConflictAndAnEntryBringsItsTabAndRowForward) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    shortcut(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTreeWidget* list = conflictList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "lstConflicts");
    EXPECT_TRUE(window().conflictsBox()->isVisible());
    // The count is taken from the same rules the window uses, so a change of the default keys does
    // not break the test.
    EXPECT_EQ(list->topLevelItemCount(),
              static_cast<int>(offeredTabConflicts(editor(), ctx().host).size()));

    // 7 is the start of 77, which is a warning and not a conflict: both keys may be stored.
    QTreeWidgetItem* rewind = entry(list, QStringLiteral("Message Body"), QStringLiteral("7, 77"));
    ASSERT_NE(rewind, nullptr);
    EXPECT_EQ(rewind->text(2), "Rewind message, Fast forward to start");
    EXPECT_EQ(rewind->text(3), "Warning");
    EXPECT_EQ(rewind->text(4), "Key starts a longer key");

    list->setCurrentItem(rewind);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(editor().currentTab(), kBodyTab);
    // Of the two actions in the entry, the first one, the row with 7, is brought forward.
    EXPECT_EQ(currentToken(kBodyTab), tokenWithKey(kBodyTab, "7"));
    EXPECT_EQ(keyBox(kBodyTab)->text(), "7");

    // The list follows the edits: a refusal made now is listed first.
    type(kBodyTab, "77");
    clickRow(kBodyTab, tokenWithKey(kBodyTab, "1"));
    // Leaving the box gave the row with 7 the key 77, which another row already had. The entry is
    // fetched anew after the edit, because the list has changed, and as a conflict it now stands
    // above the warnings.
    QTreeWidgetItem* first = list->topLevelItem(0);
    EXPECT_EQ(first->text(1), "77");
    EXPECT_EQ(first->text(3), "Conflict");
    EXPECT_EQ(first->text(4), "Duplicate key");

    // A double click brings its row forward too.
    clickTab(kMainMenuTab);
    // The main menu is in front at this point, so the body tab coming back can only be the work of
    // the double click.
    const QRect at = list->visualItemRect(first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(editor().currentTab(), kBodyTab);
    EXPECT_EQ(keyBox(kBodyTab)->text(), "77");
}

// The second edition offers no Globals tab; a duplicate stored in its grid cannot be changed, so
// neither the list nor a tab shows it.
TEST_F(Finding, TheListLeavesOutATabTheWindowDoesNotOffer) {
    prepare(HostSpec::sarvikHost(1, 1, 0, 0));
    const std::string menu = "Macros_MenuAlternate_Custom.cdh";
    std::string script = server->readScript(menu);
    const std::string decrease = "GLOBAL_SPEED_DECREASE= \"*4\"";
    ASSERT_NE(script.find(decrease), std::string::npos);
    script.replace(script.find(decrease), decrease.size(), "GLOBAL_SPEED_DECREASE= \"*6\"");
    server->writeScript(menu, script);
    launch();
    ASSERT_FALSE(editor().tabOffered(kGlobalsTab));
    const std::vector<Conflict> all = findConflicts(editor(), ctx().host);
    ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](const Conflict& c) {
        return c.tab == kGlobalsTab && c.rule == KeyMapRule::DuplicateKey;
    }));  // it is there

    action("mnuConflicts")->trigger();
    QTreeWidget* list = conflictList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), 0);  // the other tabs' conflicts
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_NE(list->topLevelItem(i)->text(0), "Globals");
        EXPECT_NE(list->topLevelItem(i)->text(1), "*6");
    }
}

// The list opens beside the window where the screen has room, else clear of the key box, and a
// jump from it leaves the key box and its row in view.
TEST_F(Finding, TheConflictListNeverCoversTheKeyBox) {
    start();
    const QRect room = window().screen()->availableGeometry();
    const auto keyBoxOnScreen = [this](int tab) {
        return QRect(keyBox(tab)->mapToGlobal(QPoint(0, 0)), keyBox(tab)->size());
    };
    const struct {
        const char* what;
        bool narrow;  // the window leaves room beside it
    } cases[] = {{"the window as designed", false}, {"a narrow window at the left", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.narrow) {
            window().resize(window().minimumSizeHint().width(), window().height());
            window().move(room.topLeft());
            QCoreApplication::processEvents();
        }
        action("mnuConflicts")->trigger();
        frmConflicts* box = window().conflictsBox();
        ASSERT_NE(box, nullptr);
        const QRect placed = box->frameGeometry();
        EXPECT_FALSE(placed.intersects(keyBoxOnScreen(kMainMenuTab))) << c.what;
        if (c.narrow &&
            room.width() - window().frameGeometry().width() >= box->frameGeometry().width()) {
            EXPECT_FALSE(placed.intersects(window().frameGeometry()));
        }
        QTreeWidgetItem* rewind =
            entry(box->list(), QStringLiteral("Message Body"), QStringLiteral("7, 77"));
        ASSERT_NE(rewind, nullptr);
        box->list()->setCurrentItem(rewind);
        QTest::keyClick(box->list(), Qt::Key_Return);
        ASSERT_EQ(editor().currentTab(), kBodyTab);
        EXPECT_FALSE(box->frameGeometry().intersects(keyBoxOnScreen(kBodyTab)));
        box->hide();
        clickTab(kMainMenuTab);
    }
}

TEST_F(Finding, CtrlFFiltersTheRowsWithoutRenumberingThemAndEscapeShowsThemAll) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");  // typed, then stored as the box is left for the filter
    shortcut(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(focus(), filter());
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");

    const int rows = view(kMainMenuTab)->model()->rowCount();
    QTest::keyClicks(filter(), QStringLiteral("follow"));
    EXPECT_EQ(shownTokens(kMainMenuTab),
              (std::vector<std::string>{"MENU_FOLLOW_ME_HERE", "MENU_FOLLOW_ME_HOME",
                                        "MENU_FOLLOW_ME_MOBILE", "MENU_FOLLOW_ME_CANCEL"}));
    EXPECT_EQ(view(kMainMenuTab)->model()->rowCount(), rows);
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_NEW");  // hidden, so the key box shows no row
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "");

    // A word of the description finds its row; every word must be found.
    filter()->selectAll();
    QTest::keyClicks(filter(), QStringLiteral("follow-me home rule"));
    EXPECT_EQ(shownTokens(kMainMenuTab), std::vector<std::string>{"MENU_FOLLOW_ME_HOME"});

    // An edit of a row found goes to that row.
    clickRow(kMainMenuTab, "MENU_FOLLOW_ME_HOME");
    type(kMainMenuTab, "84");
    click(filter());
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_FOLLOW_ME_HOME"), "84");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_FOLLOW_ME_HERE"), "81");

    QTest::keyClick(filter(), Qt::Key_Escape);
    EXPECT_EQ(filter()->text(), "");
    EXPECT_EQ(shownTokens(kMainMenuTab).size(), static_cast<std::size_t>(rows));
}

// While the filter hides the chosen row the side panel shows no row and takes no typing: a key
// typed there would go to a row the grid does not show. The row comes back with the filter.
TEST_F(Finding, WhileTheFilterHidesTheChosenRowTheSidePanelTakesNoTyping) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    const KeyMapTabControls& c = tabControls(kMainMenuTab);
    const QString description = c.txtDescription->toPlainText();
    ASSERT_FALSE(description.isEmpty());
    shortcut(Qt::Key_F, Qt::ControlModifier);

    for (const char* words : {"zzz", "follow"}) {  // every row hidden; only others shown
        SCOPED_TRACE(words);
        filter()->selectAll();
        QTest::keyClicks(filter(), QString::fromLatin1(words));
        EXPECT_TRUE(rowHidden(kMainMenuTab, "MENU_NEW"));
        EXPECT_EQ(c.txtKeyAssignment->text(), "");
        EXPECT_FALSE(c.txtKeyAssignment->isEnabled());
        EXPECT_FALSE(c.chkDontVoiceAction->isEnabled());
        EXPECT_FALSE(c.UpDownMenuOrder->isEnabled());
        EXPECT_EQ(c.txtDescription->toPlainText().toStdString(), builtinText(ids::kNoRowShownText));
        click(c.txtKeyAssignment);
        EXPECT_NE(focus(), c.txtKeyAssignment);
        QTest::keyClick(view(kMainMenuTab), Qt::Key_Down, Qt::ControlModifier);  // no move
        EXPECT_EQ(rowOf(kMainMenuTab, "MENU_NEW"), 1);
        EXPECT_FALSE(savePending());
    }

    click(filter());
    QTest::keyClick(filter(), Qt::Key_Escape);
    EXPECT_EQ(c.txtKeyAssignment->text(), "1");
    EXPECT_TRUE(c.txtKeyAssignment->isEnabled());
    EXPECT_TRUE(c.UpDownMenuOrder->isEnabled());
    EXPECT_EQ(c.txtDescription->toPlainText(), description);
    click(c.txtKeyAssignment);
    EXPECT_EQ(focus(), c.txtKeyAssignment);
}

TEST_F(Finding, CtrlFFromARefusedKeyStaysInTheKeyBox) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "1a");
    shortcut(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kRefusedKeys)});
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "1a");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
}

TEST_F(Finding, FindByKeyListsMatchesOfEveryTabAndBringsTheChosenOneForward) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    click(findByKey());
    ASSERT_TRUE(findByKey()->isChecked());
    shortcut(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(filter(), QStringLiteral("8"));

    QTreeWidget* matches = window().keyMatchList();
    ASSERT_TRUE(matches->isVisible());
    QStringList found;
    for (int i = 0; i < matches->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = matches->topLevelItem(i);
        // Tab title and key in one text, in the order of the list, so that the checks below can
        // compare places across tabs.
        found << item->text(0) + QStringLiteral(": ") + item->text(2);
    }
    // The main menu's 81 to 83 come before the after message menu's 8 and 88.
    EXPECT_TRUE(found.contains(QStringLiteral("Main Menu: 81"))) << found.join(", ").toStdString();
    EXPECT_LT(found.indexOf(QStringLiteral("Main Menu: 83")),
              found.indexOf(QStringLiteral("After Message Menu: 8")));
    // 88 directly after 8: the exact key comes first, then the longer one that starts with it.
    EXPECT_EQ(found.indexOf(QStringLiteral("After Message Menu: 8")) + 1,
              found.indexOf(QStringLiteral("After Message Menu: 88")));
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_NEW");  // nothing chosen yet

    // Down into the list, to the after message menu's 88, and Enter.
    QTest::keyClick(filter(), Qt::Key_Down);
    ASSERT_EQ(focus(), matches);
    // The texts were gathered in list order, so the place in them is also the number of steps down
    // from the first entry.
    const int target = static_cast<int>(found.indexOf(QStringLiteral("After Message Menu: 88")));
    for (int i = 0; i < target; ++i) {
        QTest::keyClick(matches, Qt::Key_Down);
    }
    QTest::keyClick(matches, Qt::Key_Return);
    EXPECT_EQ(editor().currentTab(), kAfterMessageTab);
    EXPECT_EQ(currentToken(kAfterMessageTab), tokenWithKey(kAfterMessageTab, "88"));
    // The focus goes to the key box of the row found, so the user can change the key at once.
    EXPECT_EQ(focus(), keyBox(kAfterMessageTab));
    EXPECT_FALSE(matches->isVisible());
    // The grids are not filtered by a key.
    EXPECT_EQ(shownTokens(kMainMenuTab).size(),
              static_cast<std::size_t>(grid(kMainMenuTab).dataRowCount()));

    // Text that is no key finds nothing, and says so.
    shortcut(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(filter(), QStringLiteral("x"));
    ASSERT_TRUE(matches->isVisible());
    // The message stands in the list as an entry of its own, so one item here does not mean one
    // match.
    ASSERT_EQ(matches->topLevelItemCount(), 1);
    EXPECT_EQ(matches->topLevelItem(0)->text(0), "No action has these keys.");
    // Enter on the message has no row to go to: the tab in front must stay as it was.
    QTest::keyClick(filter(), Qt::Key_Return);
    EXPECT_EQ(editor().currentTab(), kAfterMessageTab);
    QTest::keyClick(filter(), Qt::Key_Escape);
    EXPECT_FALSE(matches->isVisible());
}

}  // namespace
}  // namespace tessary::test
