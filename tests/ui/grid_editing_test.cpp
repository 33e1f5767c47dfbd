// Editing in the window: the key box validated whenever the focus leaves it, its length rule, the
// don't-voice box, the order spinner and the setup boxes, driven by clicks and typing.

#include "i18n/string_ids.h"
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "i18n/string_table.h"
#include "keymap/action_catalogue.h"
#include "ui/key_map_model.h"
#include "ui/up_down_spinner.h"

namespace tessary::test {
namespace {

// The built-in text of the refusal message, fetched once while the program starts. The tests below
// compare it with the whole list of shown messages, so an extra or a missing message fails them as
// well as a wrong one.
const std::string kRefused = builtinText(ids::kRefusedKeys);

using GridEditing = MainWindowTest;

// ---- the key box and leaving it ----------------------------------------------------------------

TEST_F(GridEditing, AKeyTypedOnARowIsStoredThereBeforeTheClickedRowIsSelected) {
    // The click on the second row first takes the focus out of the key box, and that is when the
    // key is stored. Were the selection to move first, "7" would land on MENU_SAVED, whose own key
    // "3" is checked for that reason.
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "7");
    // Typing alone already marks a change, although the key reaches the grid only when the box is
    // left.
    EXPECT_TRUE(savePending());

    clickRow(kMainMenuTab, "MENU_SAVED");  // the next row

    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "7");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "3");
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "3");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Choosing a row puts the focus in the key box by any click, also one on the row already chosen:
// the grid would take the focus without showing it, and digits typed then would go nowhere.
TEST_F(GridEditing, AClickOnTheChosenRowPutsTheFocusInTheKeyBox) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    ASSERT_EQ(focus(), keyBox(kMainMenuTab));

    clickRow(kMainMenuTab, "MENU_NEW");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    // The digit goes to whatever holds the focus, not to the key box directly, so a focus left in
    // the grid would show up here. MENU_NEW already has the key "1"; the result "7" rather than
    // "17" or "71" means that the typed digit replaces the old text.
    QTest::keyClicks(focus(), QStringLiteral("7"));
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "7");

    // From another control too.
    click(tabControls(kMainMenuTab).txtDescription);
    // Without this the last expectation would prove nothing, since the focus might never have left
    // the key box.
    ASSERT_NE(focus(), keyBox(kMainMenuTab));
    clickRow(kMainMenuTab, "MENU_NEW");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
}

// One click produces one message, and nothing moves: the box still shows "1a" for correction,
// while the grid keeps the stored "1". The rejected text must never be written and then rolled
// back in a way that loses either of the two.
TEST_F(GridEditing, ARefusedKeyKeepsTheFocusTheRowAndTheGridValue) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "1a");

    clickRow(kMainMenuTab, "MENU_SAVED");

    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kRefused});
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "1a");
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_NEW");
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "1");
}

// Three ways out of the box are tried in turn: another tab, the Save button and the Tab key. Each
// runs the validation again and shows the message once, which gives the three entries expected at
// the end.
TEST_F(GridEditing, ARefusedKeyKeepsItsTabInFrontAndStopsTheSave) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    // Read before anything is typed, so that the last comparison shows that the refused Save wrote
    // nothing to this script.
    const std::string script = server->readScript("Macros_MenuAlternate_Custom.cdh");
    type(kMainMenuTab, "#x");

    clickTab(kAfterMessageTab);
    // The editor's idea of the current tab and the page the tab control shows are checked
    // separately. After a refusal both must still be the main menu, or later edits would go to a
    // tab the user does not see.
    EXPECT_EQ(editor().currentTab(), kMainMenuTab);
    EXPECT_EQ(window().tabControl()->currentWidget(), window().page(kMainMenuTab));
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));

    click(button("cmdSave"));
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Tab);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kRefused, kRefused, kRefused}));
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_EQ(server->readScript("Macros_MenuAlternate_Custom.cdh"), script);
}

// Two blanks count as an empty key: the grid stores "", not the blanks, and the row's order
// becomes the not-voiced one. That moves the row below MENU_EXIT, so the clicked row has to be
// remembered by its action and not by its position.
TEST_F(GridEditing, BlanksOnlyStoreNoKeyTickDontVoiceAndStillSelectTheClickedRow) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "  ");

    // MENU_NEW leaves for the unvoiced block, so the rows below it move up under the pointer.
    clickRow(kMainMenuTab, "MENU_SAVED");

    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "");
    EXPECT_EQ(orderOf(kMainMenuTab, "MENU_NEW"), kOrderNotVoiced);
    EXPECT_GT(rowOf(kMainMenuTab, "MENU_NEW"), rowOf(kMainMenuTab, "MENU_EXIT"));
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");
    // The don't-voice box and the spinner show the state of the current row only, so MENU_NEW must
    // be chosen again before they can be checked for it.
    clickRow(kMainMenuTab, "MENU_NEW");
    EXPECT_TRUE(dontVoice(kMainMenuTab)->isChecked());
    EXPECT_FALSE(tabControls(kMainMenuTab).UpDownMenuOrder->isEnabled());
}

TEST_F(GridEditing, ClickingTheDontVoiceBoxAfterBlankingTheKeyLeavesItTicked) {
    start();
    selectClean(kMainMenuTab, "MENU_SEND");
    type(kMainMenuTab, "");
    click(dontVoice(kMainMenuTab));  // the validation ticks it first; the click must not undo it
    EXPECT_TRUE(dontVoice(kMainMenuTab)->isChecked());
    EXPECT_EQ(orderOf(kMainMenuTab, "MENU_SEND"), kOrderNotVoiced);
}

TEST_F(GridEditing, TabAndTheSaveMnemonicCommitTheKeyFirst) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Tab);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");

    selectClean(kMainMenuTab, "MENU_SAVED");
    type(kMainMenuTab, "8");
    // The mnemonic is sent to the key box itself, with no mouse click elsewhere to take the focus
    // away first. The key must still reach the grid.
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "8");
}

TEST_F(GridEditing, ATabClickCommitsTheKeyAndShowsTheOtherTabsRow) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "*0");

    clickTab(kAfterMessageTab);

    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "*0");
    EXPECT_EQ(editor().currentTab(), kAfterMessageTab);
    EXPECT_EQ(focus(), keyBox(kAfterMessageTab));
    // Each tab has its own key box. The one now in front must show the key of its own current row,
    // not the "*0" just committed on the tab left behind.
    EXPECT_EQ(keyBox(kAfterMessageTab)->text().toStdString(),
              keyOf(kAfterMessageTab, currentToken(kAfterMessageTab)));
}

TEST_F(GridEditing, AClickBelowTheLastRowKeepsTheCurrentRowSelected) {
    start();
    clickTab(kGlobalsTab);
    selectClean(kGlobalsTab, "GLOBAL_SPEED_DECREASE");
    type(kGlobalsTab, "*5");
    QWidget* viewport = view(kGlobalsTab)->viewport();

    // Five pixels above the lower edge of the viewport. The test relies on the rows of this tab
    // ending higher up; a longer list would put a row under the pointer and select it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 5));

    EXPECT_EQ(keyOf(kGlobalsTab, "GLOBAL_SPEED_DECREASE"), "*5");
    EXPECT_EQ(currentToken(kGlobalsTab), "GLOBAL_SPEED_DECREASE");
    // The grid's data rows start at 1, so a grid row number must go through modelRow before it is
    // handed to the view's selection model.
    const int row = KeyMapTableModel::modelRow(rowOf(kGlobalsTab, "GLOBAL_SPEED_DECREASE"));
    EXPECT_TRUE(view(kGlobalsTab)->selectionModel()->isRowSelected(row));
}

// ---- the length rule ---------------------------------------------------------------------------

struct LengthCase {
    // Also becomes the suffix of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    HostSpec host;
    int tab;
    const char* token;
    // One character longer than the limit in each case; a text that just fits would pass even
    // without a limit.
    const char* typed;
    const char* shown;
};
// GoogleTest finds this by argument type and uses it to describe the parameter. Without it the raw
// bytes of the struct, pointers included, would be printed.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

// The window fixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KeyBoxLength : public MainWindowTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(KeyBoxLength, TypingStopsAtTheLimitOfTheRowsAction) {
    const LengthCase& c = GetParam();
    start(c.host);
    clickTab(c.tab);
    clickRow(c.tab, c.token);
    type(c.tab, c.typed);
    EXPECT_EQ(keyBox(c.tab)->text().toStdString(), c.shown);
}

// The limit depends on both host and action. BODY_PAUSE takes one character on either generation,
// while BODY_SLOWDOWN takes three on the newer host and one on the older. Menu keys take three on
// the newer host, two on the older and two on the Sarvik host.
INSTANTIATE_TEST_SUITE_P(
    Hosts, KeyBoxLength,
    ::testing::Values(
        LengthCase{"NewerPause", HostSpec{}, kBodyTab, "BODY_PAUSE", "12", "1"},
        LengthCase{"NewerSlowdown", HostSpec{}, kBodyTab, "BODY_SLOWDOWN", "1234", "123"},
        LengthCase{"NewerMenu", HostSpec{}, kMainMenuTab, "MENU_NEW", "1234", "123"},
        LengthCase{"OlderPause", HostSpec::orlune(4, 2, 0, 19), kBodyTab, "BODY_PAUSE", "12", "1"},
        LengthCase{"OlderSlowdown", HostSpec::orlune(4, 2, 0, 19), kBodyTab, "BODY_SLOWDOWN", "12",
                   "1"},
        LengthCase{"OlderVolume", HostSpec::orlune(4, 2, 0, 19), kHeaderTab,
                   "HEADER_INCREASE_VOLUME", "12", "1"},
        LengthCase{"OlderMenu", HostSpec::orlune(4, 2, 0, 19), kMainMenuTab, "MENU_NEW", "123",
                   "12"},
        LengthCase{"SarvikMenu", HostSpec::sarvikHost(1, 1, 0, 0), kMainMenuTab, "MENU_SAVED",
                   "123", "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit holds for typing only. "89" is longer than the one character that can be typed for
// BODY_PAUSE, yet showing the row and leaving it again must neither cut nor refuse it. The script
// is changed between prepare and launch so that the window reads the longer key.
TEST_F(GridEditing, AStoredKeyLongerThanTheLimitIsShownAndKeptWhole) {
    prepare();
    std::string script = server->readScript("SubMsgPlay_Alternate_Custom.cde");
    const std::string from = "BODY_PAUSE= \"8\"";
    // A failed search has to end the test here, because replace throws when it is given npos as
    // its position.
    ASSERT_NE(script.find(from), std::string::npos);
    script.replace(script.find(from), from.size(), "BODY_PAUSE= \"89\"");
    server->writeScript("SubMsgPlay_Alternate_Custom.cde", script);
    launch();

    clickTab(kBodyTab);
    clickRow(kBodyTab, "BODY_PAUSE");
    EXPECT_EQ(keyBox(kBodyTab)->text(), "89");
    clickRow(kBodyTab, "BODY_REWIND");
    EXPECT_EQ(keyOf(kBodyTab, "BODY_PAUSE"), "89");
}

// ---- the don't-voice box -----------------------------------------------------------------------

// Browsing is no edit: the don't-voice box follows each row, which changes nothing stored, so
// Save stays disabled and leaving asks nothing.
TEST_F(GridEditing, AGotoRowAfterAVoicedRowLocksTheBoxesAndMarksNothing) {
    start();
    clickTab(kAfterMessageTab);
    selectClean(kAfterMessageTab, "MSGMENU_REPLAY");
    // A copy of all rows, compared after the browsing, catches a change to any column and not just
    // to the order.
    const std::vector<KeyMapRow> rows = grid(kAfterMessageTab).dataRows();

    clickRow(kAfterMessageTab, "MSGMENU_GOTO_ENABLE");

    EXPECT_TRUE(dontVoice(kAfterMessageTab)->isChecked());
    EXPECT_FALSE(dontVoice(kAfterMessageTab)->isEnabled());
    EXPECT_FALSE(tabControls(kAfterMessageTab).UpDownMenuOrder->isEnabled());
    EXPECT_EQ(orderOf(kAfterMessageTab, "MSGMENU_GOTO_ENABLE"), kOrderNotVoiced);
    EXPECT_FALSE(savePending());

    clickRow(kAfterMessageTab, "MSGMENU_GOTO_ENABLE");
    clickRow(kAfterMessageTab, "MSGMENU_SAVE");
    EXPECT_FALSE(dontVoice(kAfterMessageTab)->isChecked());
    EXPECT_FALSE(savePending());
    EXPECT_EQ(grid(kAfterMessageTab).dataRows(), rows);
    click(button("cmdExit"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(program->ended());
}

// A main menu of three voiced actions; the rest are not voiced, MENU_SETUP with a key.
std::string threeVoicedMainMenu() {
    // Builds a pair of macros for each main menu and Globals action: the key under the token and
    // the order under ORDINAL_ plus the token. By default the key is empty and the order 99999.
    // MENU_NEW, MENU_SEND and MENU_SAVED get the orders 10, 20 and 30; MENU_SETUP gets only a key.
    std::vector<std::pair<std::string, std::string>> macros;
    for (const CatalogueEntry& entry : actionCatalogue()) {
        if (entry.menu != KeyMenu::MainMenu && entry.menu != KeyMenu::Globals) {
            continue;
        }
        const std::string token = entry.token;
        std::string keys = " \"\"";
        std::string order = " 99999";
        if (token == "MENU_NEW" || token == "MENU_SEND" || token == "MENU_SAVED") {
            keys = token == "MENU_NEW" ? " \"1\"" : token == "MENU_SEND" ? " \"2\"" : " \"3\"";
            order = token == "MENU_NEW" ? " 10" : token == "MENU_SEND" ? " 20" : " 30";
        } else if (token == "MENU_SETUP") {
            keys = " \"4\"";
        }
        macros.emplace_back(token, keys);
        macros.emplace_back("ORDINAL_" + token, order);
    }
    return macrosScript(macros);
}

// The highest voiced order is 30 and menu orders go up in tens, so the newly voiced row gets 40.
// It becomes the fourth data row, right after the three voiced ones, and stays selected with its
// spinner enabled.
TEST_F(GridEditing, VoicingARowBelowThreeVoicedRowsGivesItOrderForty) {
    prepare();
    server->writeScript("Macros_MenuAlternate_Custom.cdh", threeVoicedMainMenu());
    launch();
    selectClean(kMainMenuTab, "MENU_SETUP");
    ASSERT_TRUE(dontVoice(kMainMenuTab)->isChecked());

    click(dontVoice(kMainMenuTab));

    EXPECT_EQ(orderOf(kMainMenuTab, "MENU_SETUP"), "40");
    EXPECT_EQ(rowOf(kMainMenuTab, "MENU_SETUP"), 4);
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SETUP");
    EXPECT_TRUE(tabControls(kMainMenuTab).UpDownMenuOrder->isEnabled());
    EXPECT_TRUE(savePending());
}

// ---- the order spinner -------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    int tab;
    const char* selected;
    bool up;
    const char* neighbour;  // the row it trades places with
    bool renumbered;        // menus keep 10, 20, 30 ...: the two rows trade their places
};
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class OrderSpinner : public MainWindowTest, public ::testing::WithParamInterface<SpinCase> {};

// Positions and orders are read before the click, because both may change. In the menus the two
// rows exchange orders as well as places, so the sequence of numbers down the grid stays the same.
// On the body tab the rows change places but each keeps its own order.
TEST_P(OrderSpinner, AnArrowMovesTheRowAndMarksAChange) {
    const SpinCase& c = GetParam();
    start();
    clickTab(c.tab);
    selectClean(c.tab, c.selected);
    const int row = rowOf(c.tab, c.selected);
    const std::string ownOrder = orderOf(c.tab, c.selected);
    const std::string neighbourOrder = orderOf(c.tab, c.neighbour);
    UpDownSpinner* spinner = tabControls(c.tab).UpDownMenuOrder;

    click(c.up ? spinner->upButton() : spinner->downButton());

    EXPECT_EQ(rowOf(c.tab, c.selected), c.up ? row - 1 : row + 1);
    EXPECT_EQ(rowOf(c.tab, c.neighbour), row);
    EXPECT_EQ(currentToken(c.tab), c.selected);
    if (c.renumbered) {
        EXPECT_EQ(orderOf(c.tab, c.selected), neighbourOrder);
        EXPECT_EQ(orderOf(c.tab, c.neighbour), ownOrder);
    } else {
        EXPECT_EQ(orderOf(c.tab, c.selected), ownOrder);
        EXPECT_EQ(orderOf(c.tab, c.neighbour), neighbourOrder);
    }
    EXPECT_TRUE(savePending());
    EXPECT_EQ(focus(), keyBox(c.tab));
}

// The neighbour must stand directly next to the selected row, on the side of the arrow, since the
// test expects it to take over the selected row's old position.
INSTANTIATE_TEST_SUITE_P(
    Tabs, OrderSpinner,
    ::testing::Values(SpinCase{"MainMenuUp", kMainMenuTab, "MENU_SAVED", true, "MENU_NEW", true},
                      SpinCase{"AfterMessageDown", kAfterMessageTab, "MSGMENU_REPLAY", false,
                               "MSGMENU_SAVE", true},
                      SpinCase{"GlobalsDown", kGlobalsTab, "GLOBAL_SPEED_INCREASE", false,
                               "GLOBAL_SPEED_DECREASE", true},
                      SpinCase{"BodyUpOnlyMoves", kBodyTab, "BODY_FORWARD", true, "BODY_PAUSE",
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridEditing, ArrowsAtEitherEndMoveNothingButMarkAChange) {
    start();
    // Row 0 is not a data row, so the last action is at rows() - 1 and the first at 1.
    const int last = grid(kBodyTab).rows() - 1;
    const std::string lastToken = grid(kBodyTab).text(last, Column::ActionToken);
    clickTab(kBodyTab);
    selectClean(kBodyTab, lastToken);
    click(tabControls(kBodyTab).UpDownMenuOrder->downButton());
    EXPECT_EQ(rowOf(kBodyTab, lastToken), last);
    EXPECT_TRUE(savePending());

    const std::string firstToken = grid(kBodyTab).text(1, Column::ActionToken);
    selectClean(kBodyTab, firstToken);
    click(tabControls(kBodyTab).UpDownMenuOrder->upButton());
    EXPECT_EQ(rowOf(kBodyTab, firstToken), 1);
    EXPECT_TRUE(savePending());
}

// ---- the check boxes ---------------------------------------------------------------------------

TEST_F(GridEditing, MessageSettingsEnablesItsFourOptionsWithoutChangingTheirTicks) {
    start();
    clickTab(kSetupTab);
    editor().setPendingChanges(false);
    const char* const subs[] = {"chkMESSAGE_NOTIFICATION", "chkMESSAGE_FAX",
                                "chkMESSAGE_MENU_STYLE", "chkMESSAGE_PRIVATE_LISTS"};
    // Flips one option first, so that the ticks differ from those at the start. A disable or
    // enable that reset the options to their starting state would then be noticed.
    click(checkBox("chkMESSAGE_FAX"));
    std::vector<bool> ticks;
    for (const char* sub : subs) {
        ticks.push_back(checkBox(sub)->isChecked());
    }
    QCheckBox* settings = checkBox("chkMAIN_MESSAGE_SETTINGS");
    ASSERT_TRUE(settings->isChecked());

    click(settings);
    // The bound must match the number of names in subs.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(checkBox(subs[i])->isEnabled()) << subs[i];
        EXPECT_EQ(checkBox(subs[i])->isChecked(), ticks[i]) << subs[i];
    }
    click(settings);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(checkBox(subs[i])->isEnabled()) << subs[i];
        EXPECT_EQ(checkBox(subs[i])->isChecked(), ticks[i]) << subs[i];
    }
    EXPECT_TRUE(savePending());
}

// Every box gets a program of its own. In a shared one the change marked by the first box would
// still be pending, and the check for the second would prove nothing.
TEST_F(GridEditing, TheDocumentBoxesMarkAChange) {
    for (const char* name : {"chkGenerateHelp", "chkGeneratePDF"}) {
        start();
        click(checkBox(name));
        EXPECT_TRUE(checkBox(name)->isChecked()) << name;
        EXPECT_TRUE(savePending()) << name;
        program.reset();
    }
}

}  // namespace
}  // namespace tessary::test
