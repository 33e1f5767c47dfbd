// The window driven by the keyboard alone, in each language the program ships: the menus by their
// letters and F10, the language chosen in the About box, browsing the grid's rows from the key
// box, moving rows in the spoken order and the Tab order.

#include "i18n/string_ids.h"
#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <ostream>

#include "i18n/localize.h"
#include "i18n/string_table.h"
#include "platform/files.h"
#include "ui/frm_about.h"
#include "ui/key_map_model.h"
#include "ui/mnemonics.h"
#include "ui/up_down_spinner.h"

namespace tessary::test {
namespace {

struct Language {
    const char* name;
    std::uint32_t lcid;
    const char* fileMenu;       // proves the language is in force
    const char* editLetter;     // the letter users of the language press for the Edit menu
    const char* buttonLetters;  // Save, Exit and Review, as the README gives them
};

void PrintTo(const Language& language, std::ostream* os) {
    *os << language.name;
}

const Language kLanguages[] = {
    {"English", 1033, "File", "e", "sxr"},
    {"German", 1031, "Datei", "b", "sep"},
    {"French", 1036, "Fichier", "\xc3\xa9", "eqv"},
};

QString plain(const QString& text) {
    QString shown = text;
    return shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

Qt::Key letterKey(QChar letter) {
    return static_cast<Qt::Key>(letter.toUpper().unicode());
}

class Keyboard : public MainWindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        languages.programFolder = libraries.path();
        languages.programFileName = "Tessary";
        languages.lngLanguageID = 1033;
        for (const char* name : {"Tessary_DEU.dll", "Tessary_FRA.dll"}) {
            ASSERT_TRUE(
                copyFile(joinPath(TESSARY_DEMO_LANG_DIR, name), joinPath(libraries.path(), name))
                    .ok);
        }
        start();
        if (GetParam().lcid != 1033) {
            chooseLanguageByKeyboard(GetParam().lcid);
        }
        ASSERT_EQ(plain(menu("mnuFile")->title()), QString::fromUtf8(GetParam().fileMenu));
        // The toolkit's own texts switch with the program's.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes") == "&Yes",
                  GetParam().lcid == 1033);
        dialogs.clear();
    }
    // A key as the platform delivers it: to the open menu, else to the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr) {
            target = QApplication::focusWidget();
        }
        if (target == nullptr) {
            target = QApplication::activeWindow();
        }
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    QMenu* menu(const char* name) { return window().findChild<QMenu*>(QString::fromLatin1(name)); }
    QWidget* popup() const { return QApplication::activePopupWidget(); }

    // Help > About by the menus' letters, Tab to the link, Space, the language's item, Escape.
    void chooseLanguageByKeyboard(std::uint32_t lcid) {
        QMenu* help = menu("mnuHelpMenu");
        press(letterKey(mnemonicOf(help->title())), Qt::AltModifier);
        ASSERT_EQ(popup(), help);
        press(letterKey(mnemonicOf(action("mnuAbout")->text())));
        frmAbout* box = window().aboutBox();
        ASSERT_NE(box, nullptr);
        // The window system activates the box that opens; the offscreen platform does not.
        box->activateWindow();
        QApplication::setActiveWindow(box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        auto* link = box->findChild<QLabel*>(QStringLiteral("lblChangeLanguage"));
        for (int n = 0; n < 5 && focus() != link; ++n) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focus(), link);
        press(Qt::Key_Space);
        ASSERT_EQ(popup(), box->languageMenu());
        const QString tag = QStringLiteral(" %1").arg(lcid);
        int index = 0;
        while (index < box->languageItems().size() &&
               box->languageItems()[index]->data().toString() != tag) {
            ++index;
        }
        ASSERT_LT(index, box->languageItems().size());
        for (int n = 0; n < index; ++n) {
            press(Qt::Key_Down);  // the first item is active when the menu opens
        }
        press(Qt::Key_Return);
        ASSERT_EQ(popup(), nullptr);
        press(Qt::Key_Escape);
        ASSERT_FALSE(box->isVisible());
        // The offscreen platform gives the activation back to no window by itself.
        window().activateWindow();
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        // The focus is back in the key box it was in before the About box opened.
        ASSERT_EQ(focus(), keyBox(kMainMenuTab));
    }

    // The row, the key box and the focus as the user sees them after a key.
    void expectOnRow(const std::string& token) {
        EXPECT_EQ(currentToken(kMainMenuTab), token);
        EXPECT_EQ(focus(), keyBox(kMainMenuTab));
        EXPECT_EQ(keyBox(kMainMenuTab)->text().toStdString(), keyOf(kMainMenuTab, token));
        EXPECT_EQ(view(kMainMenuTab)->currentIndex().row() + 1, rowOf(kMainMenuTab, token));
    }
    std::string tokenAt(int row) { return grid(kMainMenuTab).text(row, Column::ActionToken); }

    TempFolder libraries;
};

TEST_P(Keyboard, EveryMenuOpensByItsLetterAndF10OpensTheFirst) {
    QString letters;
    for (QAction* item : window().menuBar()->actions()) {
        if (!item->isVisible()) {
            continue;
        }
        const QChar letter = mnemonicOf(item->menu()->title());
        ASSERT_FALSE(letter.isNull()) << item->menu()->title().toStdString();
        EXPECT_FALSE(letters.contains(letter)) << item->menu()->title().toStdString();
        letters += letter;
        press(letterKey(letter), Qt::AltModifier);
        EXPECT_EQ(popup(), item->menu()) << item->menu()->title().toStdString();
        // The items of the menu have letters of their own too.
        QString itemLetters;
        for (QAction* entry : item->menu()->actions()) {
            if (!entry->isSeparator() && entry->isVisible()) {
                const QChar own = mnemonicOf(entry->text());
                EXPECT_FALSE(own.isNull() || itemLetters.contains(own))
                    << entry->text().toStdString();
                itemLetters += own;
            }
        }
        press(Qt::Key_Escape);
        EXPECT_EQ(popup(), nullptr);
    }
    // Each button has a letter of its own, which no menu takes.
    const QString buttonLetters = QString::fromUtf8(GetParam().buttonLetters);
    int b = 0;
    for (const char* name : {"cmdSave", "cmdExit", "cmdReview"}) {
        const QChar letter = mnemonicOf(button(name)->text());
        EXPECT_EQ(letter, buttonLetters[b++]) << name;
        EXPECT_FALSE(letters.contains(letter)) << name;
        letters += letter;
    }
    // The Edit menu opens by the letter its language is used to ("Bearbeiten": B), never a
    // button: in German Alt+B once ended the program.
    EXPECT_EQ(mnemonicOf(menu("mnuEdit")->title()),
              QString::fromUtf8(GetParam().editLetter).front());
    EXPECT_EQ(plain(menu("mnuSelectKeyMap")->title()),
              QString::fromStdString(mymyLoadString(ids::kSelectKeyMapMenuCaption)));
    EXPECT_EQ(plain(menu("mnuResetKeyMaps")->title()),
              QString::fromStdString(mymyLoadString(ids::kResetKeyMapsMenuCaption)));
    EXPECT_EQ(plain(menu("mnuWalletCard")->title()),
              QString::fromStdString(mymyLoadString(ids::kUserGuideMenuCaption)));

    press(Qt::Key_F10);
    EXPECT_EQ(popup(), menu("mnuFile"));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));  // menus leave the focus where it was
}

// The menus give the key box back as they found it: its key selected, so that typing replaces it.
TEST_P(Keyboard, AfterTheMenusTypingReplacesTheKey) {
    selectClean(kMainMenuTab, "MENU_NEW");
    keyBox(kMainMenuTab)->selectAll();  // as choosing the row leaves it

    press(Qt::Key_F10);
    ASSERT_EQ(popup(), menu("mnuFile"));
    press(Qt::Key_Escape);  // the menu closes, the menu bar keeps the focus
    press(Qt::Key_Escape);  // back to the key box
    ASSERT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_EQ(keyBox(kMainMenuTab)->selectedText(), "1");
    press(Qt::Key_7);

    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "7");
}

// Ctrl+S saves, the key typed in the box first, as the Save button does.
TEST_P(Keyboard, CtrlSSavesWithTheKeyTypedFirst) {
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(savePending());
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");
    EXPECT_NE(server->readScript("Macros_MenuAlternate_Custom.cdh").find("MENU_NEW= \"9\"\r\n"),
              std::string::npos);
    EXPECT_FALSE(program->ended());
}

TEST_P(Keyboard, AnAltLetterOfNoMenuTypesNothingIntoTheKeyBox) {
    selectClean(kMainMenuTab, "MENU_NEW");
    const QString before = keyBox(kMainMenuTab)->text();
    QString taken;
    for (QAction* item : window().menuBar()->actions()) {
        taken += mnemonicOf(item->menu()->title());
    }
    for (const char* name : {"cmdSave", "cmdExit", "cmdReview"}) {
        taken += mnemonicOf(button(name)->text());
    }
    QChar unused = QLatin1Char('a');
    while (taken.contains(unused)) {
        unused = QChar(unused.unicode() + 1);
    }
    press(letterKey(unused), Qt::AltModifier);
    press(Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), before);
    EXPECT_FALSE(savePending());
    EXPECT_EQ(popup(), nullptr);
}

TEST_P(Keyboard, TheKeyBoxBrowsesTheGridsRows) {
    selectClean(kMainMenuTab, tokenAt(1));
    const int last = grid(kMainMenuTab).rows() - 1;
    ASSERT_GT(last, 4);
    struct Step {
        int key;
        int row;  // -1: the last row
    };
    const Step steps[] = {
        {Qt::Key_Down, 2},  {Qt::Key_Down, 3}, {Qt::Key_Up, 2}, {Qt::Key_End, -1},
        {Qt::Key_Down, -1}, {Qt::Key_Home, 1}, {Qt::Key_Up, 1},
    };
    for (const Step& step : steps) {
        press(step.key);
        const int row = step.row < 0 ? last : step.row;
        SCOPED_TRACE(step.key);
        expectOnRow(tokenAt(row));
    }
    press(Qt::Key_PageDown);
    EXPECT_GT(grid(kMainMenuTab).currentRow(), 2);
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    press(Qt::Key_PageUp);
    expectOnRow(tokenAt(1));
    // Browsing shows rows; it changes nothing.
    EXPECT_FALSE(savePending());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(Keyboard, ARefusedKeyKeepsTheRowAndTheFocus) {
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "1A");
    press(Qt::Key_Down);
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_NEW");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "1A");
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].text, mymyLoadString(ids::kRefusedKeys));

    // A good key is stored when the box is left by a browsing key.
    dialogs.clear();
    type(kMainMenuTab, "7");
    press(Qt::Key_Down);
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "7");
    EXPECT_NE(currentToken(kMainMenuTab), "MENU_NEW");
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(Keyboard, RowsMoveInTheSpokenOrderFromTheKeyBoxTheGridAndTheSpinner) {
    const std::string second = tokenAt(2);
    const std::string first = tokenAt(1);
    selectClean(kMainMenuTab, second);
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(tokenAt(1), second);
    EXPECT_EQ(tokenAt(2), first);
    EXPECT_EQ(currentToken(kMainMenuTab), second);
    EXPECT_EQ(focus(), keyBox(kMainMenuTab));
    EXPECT_TRUE(savePending());

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), view(kMainMenuTab));
    press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(tokenAt(2), second);
    EXPECT_EQ(currentToken(kMainMenuTab), second);

    // Tab from the key box reaches the spinner, where Up moves the row.
    keyBox(kMainMenuTab)->setFocus();
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), tabControls(kMainMenuTab).UpDownMenuOrder);
    press(Qt::Key_Up);
    EXPECT_EQ(tokenAt(1), second);
    press(Qt::Key_Down);
    EXPECT_EQ(tokenAt(2), second);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(Keyboard, TabRunsThroughThePageAndTheButtons) {
    window().ensurePage(kHeaderTab);  // a page made later takes its place in the order as well
    ASSERT_TRUE(button("cmdExit")->isEnabled());
    view(kMainMenuTab)->setFocus();
    QStringList order;
    for (int n = 0; n < 21; ++n) {
        press(Qt::Key_Tab);
        order << focus()->objectName();
    }
    // Then the keypad beside the grid, its tab bar first. Save is disabled while nothing is
    // pending.
    QStringList expected{"txtKeyAssignment", "UpDownMenuOrder", "chkDontVoiceAction",
                         "txtDescription", "qt_tabwidget_tabbar"};
    for (int key = 0; key < 12; ++key) {
        expected << QStringLiteral("keypadKey");
    }
    expected << QStringList{"chkGenerateHelp", "chkGeneratePDF", "cmdReview", "cmdExit"};
    EXPECT_EQ(order, expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, Keyboard, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tessary::test

namespace tessary::test {
namespace {

using KeyboardWithFilter = MainWindowTest;

// Rows the filter hides are stepped over.
TEST_F(KeyboardWithFilter, BrowsingFromTheKeyBoxStepsOverTheRowsTheFilterHides) {
    start();
    window().keyMapPage(kMainMenuTab).setRowFilter(QStringLiteral("messages"));
    QTableView* v = view(kMainMenuTab);
    std::vector<std::string> shown;
    for (int r = 1; r < grid(kMainMenuTab).rows(); ++r) {
        if (!v->isRowHidden(KeyMapTableModel::modelRow(r))) {
            shown.push_back(grid(kMainMenuTab).text(r, Column::ActionToken));
        }
    }
    ASSERT_GE(shown.size(), 3U);
    ASSERT_LT(shown.size(), static_cast<std::size_t>(grid(kMainMenuTab).dataRowCount()));
    keyBox(kMainMenuTab)->setFocus();
    const std::pair<Qt::Key, std::string> steps[] = {
        {Qt::Key_End, shown.back()}, {Qt::Key_Home, shown.front()}, {Qt::Key_Down, shown[1]},
        {Qt::Key_Down, shown[2]},    {Qt::Key_Up, shown[1]},
    };
    for (const auto& [key, token] : steps) {
        QTest::keyClick(keyBox(kMainMenuTab), key);
        EXPECT_EQ(currentToken(kMainMenuTab), token) << key;
        EXPECT_EQ(focus(), keyBox(kMainMenuTab)) << key;
    }
}

}  // namespace
}  // namespace tessary::test
