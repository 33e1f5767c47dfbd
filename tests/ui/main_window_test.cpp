// The window as the design lays it out: control names, captions, the tabs and menus each host
// offers, the caption procedure called by name, the grid adapter.

#include "i18n/string_ids.h"
#include "main_window_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "i18n/string_table.h"
#include "keymap/grid_operations.h"
#include "ui/key_map_model.h"

namespace tessary::test {
namespace {

using MainWindow = MainWindowTest;

// Turns the built-in text of an id into a QString, so that expectations compare directly with what
// Qt's widgets return.
QString builtin(long id) {
    return QString::fromStdString(builtinText(id));
}

// The fixture's button(), checkBox() and action() look controls up by these object names and
// return null for a name that is not there. Renaming a control therefore breaks this list and the
// tests that reach the control by name.
TEST_F(MainWindow, EveryControlCarriesItsDesignName) {
    start();
    // Without this loop the controls of pages not yet shown would not exist, and the counts of 6
    // below would come out short.
    for (int t = 0; t < kTabCount; ++t) {
        window().ensurePage(t);  // pages are made when first shown
    }
    struct Named {
        const char* name;
        int count;  // control arrays: one per key map tab
    };
    for (const Named& n : {Named{"SSTab1", 1},
                           Named{"chkGenerateHelp", 1},
                           Named{"chkGeneratePDF", 1},
                           Named{"cmdSave", 1},
                           Named{"cmdExit", 1},
                           Named{"LabelTabDescription", 6},
                           Named{"gridKeyMap", 6},
                           Named{"labelKeyMap", 6},
                           Named{"txtKeyAssignment", 6},
                           Named{"lblKeyMap", 6},
                           Named{"frameMenuOrder", 6},
                           Named{"UpDownMenuOrder", 6},
                           Named{"chkDontVoiceAction", 6},
                           Named{"frameDescription", 6},
                           Named{"txtDescription", 6},
                           Named{"frameSetup", 1},
                           Named{"Label1", 1},
                           Named{"chkMAIN_GREETINGS", 1},
                           Named{"chkMAIN_MESSAGE_SETTINGS", 1},
                           Named{"chkMESSAGE_NOTIFICATION", 1},
                           Named{"chkMESSAGE_FAX", 1},
                           Named{"chkMESSAGE_MENU_STYLE", 1},
                           Named{"chkMESSAGE_PRIVATE_LISTS", 1},
                           Named{"chkMAIN_PERSONAL_SETTINGS", 1},
                           Named{"chkMAIN_TRANSFER", 1},
                           Named{"mnuFile", 1},
                           Named{"mnuSelectKeyMap", 1},
                           Named{"mnuResetKeyMaps", 1},
                           Named{"mnuWalletCard", 1},
                           Named{"mnuHelpMenu", 1}}) {
        // findChildren() searches the whole tree for an exact name, so a duplicate fails as surely
        // as a missing control. QMenu is a widget, which is why the menus can be counted here too.
        EXPECT_EQ(window().findChildren<QWidget*>(QString::fromLatin1(n.name)).size(), n.count)
            << n.name;
    }
    // Menu entries and separators are QAction objects, not widgets, so the count above cannot find
    // them. The spelling has to match the object names, "seperator" included.
    for (const char* item : {"mnuRestoreScripts",
                             "seperator2",
                             "mnuExit",
                             "mnuSelectTessary",
                             "mnuSelectTessary2",
                             "mnuSelectTessary3",
                             "mnuResetKeysToStandardConversation",
                             "mnuResetKeysToOptionalConversation1",
                             "mnuResetKeysToAlternateKeyMappingN",
                             "mnuResetKeysToAlternateKeyMappingS",
                             "mnuResetKeysToAlternateKeyMappingX",
                             "mnuResetKeysToQuenmarInternal",
                             "mnuWKWStandard",
                             "mnuWKWOptional1",
                             "mnuWKWAlternateN",
                             "mnuWKWAlternateS",
                             "mnuWKWAlternateX",
                             "mnuHelp",
                             "seperator",
                             "mnuAbout"}) {
        EXPECT_NE(action(item), nullptr) << item;
    }
    for (int t = 0; t < kGridCount; ++t) {
        // Each key box carries the number of its tab in the "index" property: the box of tab 3
        // must answer 3.
        EXPECT_EQ(keyBox(t)->property("index").toInt(), t);
        EXPECT_EQ(keyBox(t)->parentWidget()->objectName(), "labelKeyMap");
        EXPECT_EQ(tabControls(t).chkDontVoiceAction->parentWidget()->objectName(),
                  "frameMenuOrder");
    }
}

TEST_F(MainWindow, CaptionsComeFromTheStringTable) {
    start();
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText));
    // The ampersand marks the letter that works with Alt, here S and X, so the button texts are
    // compared with literals that include it.
    EXPECT_EQ(button("cmdSave")->text(), "&Save");
    EXPECT_EQ(button("cmdExit")->text(), "E&xit");
    // Listed in tab order, so that the position in the array is also the index in the tab widget.
    // This holds because the default host offers all seven tabs; with a tab withdrawn the later
    // ones would shift.
    const long tabIds[] = {ids::kMainMenuTabCaption,     ids::kHeaderTabCaption,
                           ids::kBodyTabCaption,         ids::kFooterTabCaption,
                           ids::kAfterMessageTabCaption, ids::kGlobalsTabCaption,
                           ids::kSetupTabCaption};
    QTabWidget* tabs = window().tabControl();
    // An assertion that stops the test, since the loop below takes an index from 0 to 6 for
    // granted.
    ASSERT_EQ(tabs->count(), 7);
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(tabs->tabText(t), builtin(tabIds[t]));
    }
    EXPECT_EQ(tabControls(kAfterMessageTab).LabelTabDescription->text(),
              builtin(ids::kAfterMessageTabDescription));
    EXPECT_EQ(tabControls(kGlobalsTab).frameMenuOrder->title(),
              builtin(ids::kMenuOrderFrameCaption));
    // The check boxes and the hint belong to the setup page and are found only once it is made;
    // before that the lookups give null and the next lines would dereference it.
    window().ensurePage(kSetupTab);
    EXPECT_EQ(checkBox("chkMAIN_GREETINGS")->text(), "[1] Greetings ");
    EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              builtin(ids::kSetupHint));
    for (int t = 0; t < kGridCount; ++t) {
        // Two models are checked for each tab: the page's own, which has the token column as well,
        // and below it the one its view shows, with two columns. Action and KeyAssignment must
        // have the same position in both, as modelColumn() serves for either.
        QAbstractItemModel* model = tabControls(t).model;
        EXPECT_EQ(model->headerData(modelColumn(Column::Action), Qt::Horizontal),
                  builtin(ids::kActionColumnCaption));
        EXPECT_EQ(model->headerData(modelColumn(Column::KeyAssignment), Qt::Horizontal),
                  builtin(ids::kKeyColumnCaption));
        EXPECT_EQ(model->headerData(modelColumn(Column::ActionToken), Qt::Horizontal),
                  "ActionToken");
        // The view shows the action and its keys only; the token and the order are not cells.
        QAbstractItemModel* shown = view(t)->model();
        ASSERT_EQ(shown->columnCount(), 2);
        EXPECT_EQ(shown->headerData(modelColumn(Column::Action), Qt::Horizontal),
                  builtin(ids::kActionColumnCaption));
        EXPECT_EQ(shown->headerData(modelColumn(Column::KeyAssignment), Qt::Horizontal),
                  builtin(ids::kKeyColumnCaption));
    }
    // The menus' letters come on top of the table's texts.
    EXPECT_EQ(action("mnuResetKeysToQuenmarInternal")->iconText(),
              builtin(ids::kResetToInternalCaption));
}

TEST_F(MainWindow, StartUpShowsTheFirstRowCleanWithTheFocusInTheKeyBox) {
    start();
    EXPECT_FALSE(savePending());
    // The grid counts its heading as row 0, so its first data row is 1, while the view's model
    // starts its data at 0. The same row is therefore 1 here and 0 in the last check of this test.
    EXPECT_EQ(grid(kMainMenuTab).currentRow(), 1);
    EXPECT_EQ(keyBox(kMainMenuTab)->text().toStdString(), keyOf(kMainMenuTab, "MENU_NEW"));
    EXPECT_EQ(tabControls(kMainMenuTab).txtDescription->toPlainText(),
              builtin(ids::kActionHearNewDescription));
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    // The whole key is selected, so the first key typed replaces it.
    EXPECT_EQ(keyBox(kMainMenuTab)->selectedText(), keyBox(kMainMenuTab)->text());
    EXPECT_EQ(view(kMainMenuTab)->currentIndex().row(), 0);
}

// The page is created by the click on its tab, after the state has changed. It has to take its
// first state from the editor, because no control existed to be updated when the change was made.
TEST_F(MainWindow, APageMadeLaterShowsTheStateItsTabHasAlready) {
    start();
    // The setup options were loaded (and one changed) before their page was ever shown.
    editor().setSetupTicked(SetupOption::MainMessageSettings, false);
    clickTab(kSetupTab);
    EXPECT_FALSE(checkBox("chkMAIN_MESSAGE_SETTINGS")->isChecked());
    // The fax option depends on the message settings: with those unticked its box is disabled.
    EXPECT_FALSE(checkBox("chkMESSAGE_FAX")->isEnabled());
    EXPECT_TRUE(checkBox("chkMAIN_MESSAGE_SETTINGS")->isVisible());

    clickTab(kFooterTab);
    QTableView* footer = view(kFooterTab);
    EXPECT_TRUE(footer->isVisible());
    // dataRowCount() leaves out the grid's heading row, as the view's model does.
    EXPECT_EQ(footer->model()->rowCount(), grid(kFooterTab).dataRowCount());
    EXPECT_EQ(footer->currentIndex().row(), grid(kFooterTab).currentRow() - 1);
    EXPECT_EQ(keyBox(kFooterTab)->text().toStdString(),
              keyOf(kFooterTab, currentToken(kFooterTab)));
    EXPECT_EQ(focus(), keyBox(kFooterTab));
}

// One host and what the window must offer on it. The tabs are tab numbers from left to right, 0
// for the main menu to 6 for setup, and not positions in the tab widget.
struct OfferCase {
    const char* name;
    HostSpec host;
    std::vector<int> tabs;
    bool selectKeyMap, walletCard, internalReset;
};
// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class HostOffers : public MainWindowTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(HostOffers, TabsAndMenusNotOfferedAreGone) {
    const OfferCase& c = GetParam();
    start(c.host);
    QTabWidget* tabs = window().tabControl();
    std::vector<int> shown;
    for (int i = 0; i < tabs->count(); ++i) {
        // A position says nothing about which tab it holds once others are withdrawn, so each page
        // is translated back to its tab number.
        shown.push_back(window().tabOfPage(tabs->widget(i)));
    }
    EXPECT_EQ(shown, c.tabs);
    QMenu* select = window().findChild<QMenu*>(QStringLiteral("mnuSelectKeyMap"));
    QMenu* wallet = window().findChild<QMenu*>(QStringLiteral("mnuWalletCard"));
    // A QMenu is itself visible only while it is open. Whether the menu bar offers it is a
    // property of its menuAction().
    EXPECT_EQ(select->menuAction()->isVisible(), c.selectKeyMap);
    EXPECT_EQ(wallet->menuAction()->isVisible(), c.walletCard);
    EXPECT_EQ(action("mnuResetKeysToQuenmarInternal")->isVisible(), c.internalReset);
    if (!c.internalReset) {
        // An entry that is not offered keeps this fixed caption. iconText() gives the text without
        // the ampersand of its letter.
        EXPECT_EQ(action("mnuResetKeysToQuenmarInternal")->iconText(),
                  "Quenmar internal deployment key mappings");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostOffers,
    ::testing::Values(
        OfferCase{"Orlune4_0_4_101",
                  HostSpec::orlune(4, 0, 4, 101),
                  {0, 1, 2, 3, 4, 5},
                  false,
                  false,
                  false},
        OfferCase{
            "Orlune4_2_0_1", HostSpec::orlune(4, 2, 0, 1), {0, 1, 2, 3, 4, 5}, false, true, true},
        OfferCase{
            "Orlune4_2_0_20", HostSpec::orlune(4, 2, 0, 20), {0, 1, 2, 3, 4, 5}, true, true, true},
        OfferCase{"Orlune4_3_0_15",
                  HostSpec::orlune(4, 3, 0, 15),
                  {0, 1, 2, 3, 4, 5, 6},
                  true,
                  true,
                  true},
        OfferCase{"Sarvik1_1_0_0",
                  HostSpec::sarvikHost(1, 1, 0, 0),
                  {0, 1, 2, 3, 4},
                  false,
                  true,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, TheCaptionProcedureRunsByNameAndKeepsEditsThatArePending) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    // Clicking another row takes the focus out of the key box, which stores the typed 9 in the
    // grid.
    clickRow(kMainMenuTab, "MENU_SAVED");
    ASSERT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");

    // invokeMethod() returns false when the meta-object knows no method of that name, so
    // frmMain_Auto_Init must stay a slot or be marked invokable, and keep its name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window(), "frmMain_Auto_Init"));
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");
    EXPECT_TRUE(savePending());
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText));
    EXPECT_EQ(window().tabControl()->count(), 7);

    // With nothing pending the tabs are loaded again from the scripts.
    editor().setPendingChanges(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(&window(), "frmMain_Auto_Init"));
    // The 9 was only ever in the grid and never saved, so loading the script again brings back its
    // 1.
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
    EXPECT_EQ(keyBox(kMainMenuTab)->text().toStdString(),
              keyOf(kMainMenuTab, currentToken(kMainMenuTab)));
}

TEST_F(MainWindow, ASetupTabOfferedAgainReturnsToItsPlace) {
    // A second-edition server numbered like a newer first edition: start-up withdraws Globals
    // and Setup, the caption procedure offers Setup again by the version alone.
    start(HostSpec::sarvikHost(4, 3, 0, 15));
    ASSERT_EQ(window().tabControl()->count(), 5);

    ASSERT_TRUE(QMetaObject::invokeMethod(&window(), "frmMain_Auto_Init"));

    QTabWidget* tabs = window().tabControl();
    ASSERT_EQ(tabs->count(), 6);
    // Globals stays withdrawn, so the setup page, last of the seven, now stands at position 5,
    // right after the five tabs that were left.
    EXPECT_EQ(window().tabOfPage(tabs->widget(5)), kSetupTab);
    EXPECT_EQ(tabs->tabText(5), builtin(ids::kSetupTabCaption));
}

// Needs no window: a grid, its model and Qt's model tester are enough. The grid is declared first
// because the model refers to it and must be destroyed before it.
TEST(KeyMapTableModelTest, FollowsItsGridThroughLoadsEditsAndMoves) {
    KeyMapGrid grid;
    KeyMapTableModel model(grid);
    // Attached while the model is still empty, so that it checks the signals of each change below.
    // In Fatal mode an inconsistency aborts the whole test program rather than failing one
    // expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The cells are the action, its key, the token and the order, in that sequence.
    grid.appendRow({"Hear new messages", "1", "MENU_NEW", "10"});
    grid.appendRow({"Send a message", "2", "MENU_SEND", "20"});
    // The model is told after each change to the grid and before it is read again.
    model.gridChanged();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, modelColumn(Column::KeyAssignment))), "2");
    EXPECT_EQ(model.headerData(modelColumn(Column::Order), Qt::Horizontal), "Order");
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // Grid rows count from 1 after the heading, so this moves MENU_SEND above MENU_NEW, and the
    // model then shows it in row 0.
    grid.moveRow(2, 1);
    model.gridChanged();
    EXPECT_EQ(model.data(model.index(0, modelColumn(Column::ActionToken))), "MENU_SEND");

    // setRows() counts the heading row too: one row left means no data, and the model must report
    // 0 rows.
    grid.setRows(1);
    model.gridChanged();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace tessary::test
