// What the subscriber meets, in the window: the keypad picture clicked through its levels, the
// spoken menu following the edits, and the review of a save with its own Save button.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "keymap/conflicts.h"
#include "keymap/keypad_picture.h"
#include "keymap/menu_rules.h"
#include "keymap/spoken_menu.h"
#include "main_window_fixture.h"
#include "ui/dlg_review_changes.h"
#include "ui/keypad_view.h"
#include "ui/subscriber_views.h"

namespace tessary::test {
namespace {

// Finds a tab's keypad and spoken menu by object name and the "index" property, since several
// pages carry controls of the same name. Pages may be made late: views() makes the page first,
// while keypad() and spokenMenu() only search and return null when there is nothing to find. A
// test that goes on to use such a pointer needs the page made already, by views() or by showing
// the tab.
class SubscriberViewsTest : public MainWindowTest {
protected:
    SubscriberViews* views(int tab) {
        // A page not shown yet may not exist, so it is made before its controls are read.
        window().ensurePage(tab);
        return tabControls(tab).subscriberViews;
    }
    KeypadView* keypad(int tab) {
        for (auto* k : window().findChildren<KeypadView*>(QStringLiteral("keypadView"))) {
            if (k->property("index").toInt() == tab) {
                return k;
            }
        }
        return nullptr;
    }
    QPlainTextEdit* spokenMenu(int tab) {
        for (auto* t : window().findChildren<QPlainTextEdit*>(QStringLiteral("txtSpokenMenu"))) {
            if (t->property("index").toInt() == tab) {
                return t;
            }
        }
        return nullptr;
    }
    // Returns void because the ASSERT macros return from the function they stand in. A failure
    // ends this helper, while the calling test runs on.
    void clickKey(int tab, char key) {
        KeypadKeyButton* b = keypad(tab)->keyButton(key);
        ASSERT_NE(b, nullptr) << key;
        ASSERT_TRUE(b->isVisible()) << key;
        click(b);
    }
    // Reads the key as the level now open shows it: with prefix "8" open, '9' stands for the key
    // 89.
    std::string stateOf(int tab, char key) {
        return keypad(tab)->keyButton(key)->property("state").toString().toStdString();
    }
    // Runs `inDialog` on the review dialog the action opens, then lets it close.
    void review(const std::function<void()>& open,
                const std::function<void(dlgReviewChanges&)>& inDialog) {
        bool seen = false;
        // Queued before open() because open() does not return while the modal dialog is up. The
        // timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<dlgReviewChanges*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inDialog(*dialog);
            // A dialog that `inDialog` did not close is rejected here, otherwise open() would not
            // return. One already closed, for instance by its Save button, is left alone.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        open();
        // Stays false when no review dialog came up, so checks inside `inDialog` cannot be skipped
        // unnoticed.
        EXPECT_TRUE(seen);
    }
};

TEST_F(SubscriberViewsTest, EveryKeyMapTabHasAKeypadAndTheAnnouncedMenusASpokenMenu) {
    start();
    for (int tab = 0; tab < kGridCount; ++tab) {
        SCOPED_TRACE(tab);
        // Called for its effect of making the page, without which both searches below could return
        // null.
        views(tab);
        EXPECT_NE(keypad(tab), nullptr);
        // Comparing two truth values checks both directions: the two announced tabs have a spoken
        // menu and the other tabs have none.
        EXPECT_EQ(spokenMenu(tab) != nullptr, tab == kMainMenuTab || tab == kAfterMessageTab);
    }
}

// A page made at start follows the grids as the start-up sequence loads them; a page made when
// it is first shown starts from the grid as it is then. Either way the views show the grid.
TEST_F(SubscriberViewsTest, EveryPageShowsItsLoadedGridWhetherMadeAtStartOrLater) {
    start();
    const bool rule = playbackConflictRuleApplies(ctx().host);
    for (int tab = 0; tab < kGridCount; ++tab) {
        SCOPED_TRACE(tab);
        views(tab);
        // The expected level is computed straight from the grid and the editor's conflicts, with
        // the empty prefix of the top level, and then compared with what the widget holds.
        const KeypadLevel expected =
            keypadLevel(grid(tab), tab, findConflicts(editor(), rule), rule, "");
        const KeypadLevel& shown = keypad(tab)->level();
        EXPECT_EQ(shown.title, expected.title);
        for (std::size_t k = 0; k < expected.keys.size(); ++k) {
            EXPECT_EQ(shown.keys[k].state, expected.keys[k].state) << expected.keys[k].key;
            EXPECT_EQ(shown.keys[k].label, expected.keys[k].label) << expected.keys[k].key;
        }
        if (QPlainTextEdit* spoken = spokenMenu(tab)) {
            // Two empty texts would compare equal below, so an unfilled view is ruled out first.
            EXPECT_FALSE(spoken->toPlainText().isEmpty());
            EXPECT_EQ(spoken->toPlainText().toStdString(), spokenMenuText(grid(tab)));
        }
    }
}

TEST_F(SubscriberViewsTest, KeypadLevelsAreClickedThroughAndTakenKeysSelectTheirRows) {
    start();
    clickTab(kMainMenuTab);
    selectClean(kMainMenuTab, "MENU_NEW");
    KeypadView* pad = keypad(kMainMenuTab);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isVisible());
    EXPECT_FALSE(pad->backButton()->isVisible());

    // 3 is the whole key of MENU_SAVED, so the click selects that row and its key appears in the
    // key box.
    clickKey(kMainMenuTab, '3');
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");
    EXPECT_EQ(keyBox(kMainMenuTab)->text(), "3");

    // No row is selected by 8 alone: it begins longer keys, so clicking it opens the level with
    // prefix "8" instead.
    EXPECT_EQ(stateOf(kMainMenuTab, '8'), "Leads on: 4");
    clickKey(kMainMenuTab, '8');
    EXPECT_EQ(pad->level().prefix, "8");
    EXPECT_TRUE(pad->backButton()->isVisible());
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");  // opening a level selects nothing
    EXPECT_EQ(stateOf(kMainMenuTab, '9'), "Free");
    // At this level the 2 completes the key 82, which selects its row. The level stays open, so
    // the prefix is still "8" afterwards.
    clickKey(kMainMenuTab, '2');
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_FOLLOW_ME_HOME");
    EXPECT_EQ(pad->level().prefix, "8");

    // Back takes the last digit off the prefix, here from "8" to "", and at the top level the
    // button hides again.
    click(pad->backButton());
    EXPECT_EQ(pad->level().prefix, "");
    EXPECT_FALSE(pad->backButton()->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Showing a deeper level (its longer title, the Back button) leaves the panes as they were.
TEST_F(SubscriberViewsTest, ShowingAKeypadLevelKeepsTheLayout) {
    start();
    QSplitter* split = tabControls(kMainMenuTab).splitKeyMap;
    // Narrowed by the user as far as the keys let it: a title longer than that must not widen it.
    const int whole = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({whole, 0});
    // The two sizes add up to `whole`, so the splitter has nothing to share out: with 900 in all
    // and a minimum hint of 300, it is asked for 600 and 300.
    split->setSizes({whole - split->widget(1)->minimumSizeHint().width(),
                     split->widget(1)->minimumSizeHint().width()});
    // Layout changes can wait in the event queue. They are carried out before the sizes are noted,
    // and again after the click, so that both readings are settled.
    QCoreApplication::processEvents();
    const QList<int> before = split->sizes();
    const int gridWidth = view(kMainMenuTab)->width();
    clickKey(kMainMenuTab, '8');
    // Proves that the deeper level is really shown. Otherwise unchanged sizes would say nothing.
    ASSERT_TRUE(keypad(kMainMenuTab)->backButton()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(split->sizes(), before);
    EXPECT_EQ(view(kMainMenuTab)->width(), gridWidth);
}

// A key's label breaks between words only; what does not fit ends in "…".
TEST(KeypadLabel, BreaksBetweenWordsOrElides) {
    // Widths are given as sample texts and measured in this font, so the cases do not depend on
    // the pixel sizes of the machine's font.
    const QFontMetrics fm(QApplication::font());
    const QString ellipsis(QChar(0x2026));
    const struct {
        QString label;
        QString widthOf;  // the line is as wide as this text
        int lines;
        QStringList expected;  // empty: only the checks below
    } cases[] = {
        {QStringLiteral("Pause/Resume"),
         QStringLiteral("Pause/Res"),
         2,
         {QStringLiteral("Pause/"), QStringLiteral("Resume")}},
        {QStringLiteral("Call the operator"),
         QStringLiteral("Call the oper"),
         3,
         {QStringLiteral("Call the"), QStringLiteral("operator")}},
        {QStringLiteral("Systemweiterleitung"), QStringLiteral("Systemwei"), 2, {}},
        {QStringLiteral("Send a copy of the message to a distribution list"),
         QStringLiteral("Send a copy"),
         2,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const int width = fm.horizontalAdvance(c.widthOf);
        const QStringList lines = keypadLabelLines(c.label, fm, width, c.lines);
        // The cases without an expected list are cut at a place that depends on the font, so they
        // are held only to the general rules below.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(lines, c.expected);
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(lines.size(), c.lines);
        QString shown;
        for (const QString& line : lines) {
            EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
            // A line that is not cut ends at a word's end.
            if (!line.endsWith(ellipsis)) {
                const qsizetype at = c.label.indexOf(line);
                ASSERT_GE(at, 0) << line.toStdString();
                const qsizetype end = at + line.size();
                // "Pause/" ends at 6, where the label goes on with "R", and passes because the
                // character before is a slash. "Call the" ends at 8, on a space. The test for the
                // label's end comes first, so the label is not indexed past its last character.
                EXPECT_TRUE(end == c.label.size() || c.label[end] == QLatin1Char(' ') ||
                            c.label[end - 1] == QLatin1Char('/'))
                    << line.toStdString();
            }
            // A break swallows its space: "Call the" and "operator" join to "Call theoperator".
            // Hence the comparison below removes the spaces from both sides.
            shown += line;
        }
        // Anything left out is marked.
        if (QString(c.label).remove(QLatin1Char(' ')) != QString(shown).remove(QLatin1Char(' '))) {
            EXPECT_TRUE(shown.contains(ellipsis)) << shown.toStdString();
        }
    }
}

TEST_F(SubscriberViewsTest, AKeyTypedAndNotLeftIsStoredBeforeAKeypadKeySelectsAnotherRow) {
    start();
    clickTab(kMainMenuTab);
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    // The row is left by way of the keypad, not the grid or the Tab key, and the typed 9 must be
    // stored before the selection moves to MENU_SAVED.
    clickKey(kMainMenuTab, '3');
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");
    EXPECT_EQ(stateOf(kMainMenuTab, '9'), "Taken");

    // A refused key keeps its row: the click goes nowhere.
    type(kMainMenuTab, "3x");
    clickKey(kMainMenuTab, '2');
    // The count covers the whole test, so it also shows that storing the 9 raised no message.
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(currentToken(kMainMenuTab), "MENU_SAVED");
    // The refused "3x" never reaches the grid: the row still has the 3 it had before.
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_SAVED"), "3");
}

TEST_F(SubscriberViewsTest, KeypadAndSpokenMenuFollowEditsNotYetSaved) {
    start();
    clickTab(kMainMenuTab);
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    // Moving to another row stores the 9. Nothing is saved, so the states below come from the grid
    // and not from the script.
    clickRow(kMainMenuTab, "MENU_SEND");
    EXPECT_EQ(stateOf(kMainMenuTab, '9'), "Taken");
    EXPECT_EQ(keypad(kMainMenuTab)->keyButton('9')->key().label, "Hear new messages");
    // 1 was the key of MENU_NEW. Moving that action to 9 must also release its old key.
    EXPECT_EQ(stateOf(kMainMenuTab, '1'), "Free");

    // A second action on the same key is shown as the conflict it is.
    type(kMainMenuTab, "9");
    clickRow(kMainMenuTab, "MENU_SAVED");
    // MENU_NEW and MENU_SEND now both have 9. The click above also made MENU_SAVED the current
    // row, which the voicing click further down relies on.
    EXPECT_EQ(stateOf(kMainMenuTab, '9'), "Conflict");

    QTabWidget* side = views(kMainMenuTab);
    // The spoken menu sits on the second page of the side tabs and has to be in front to count as
    // visible.
    side->setCurrentWidget(side->widget(1));
    QPlainTextEdit* spoken = spokenMenu(kMainMenuTab);
    ASSERT_TRUE(spoken->isVisible());
    const QString before = spoken->toPlainText();
    EXPECT_TRUE(before.contains(QStringLiteral("For Hear new messages, press 9.\n")))
        << before.toStdString();

    // Unvoicing the current row moves it to the actions not announced.
    click(dontVoice(kMainMenuTab));
    const QString after = spoken->toPlainText();
    // The action is not dropped from the text: its sentence goes, and its name with the key in
    // brackets takes its place.
    EXPECT_FALSE(after.contains(QStringLiteral("For Review old messages, press 3.")));
    EXPECT_TRUE(after.contains(QStringLiteral("Review old messages (3)"))) << after.toStdString();

    // Emptied first, so that text left by something else cannot pass for the copied menu.
    QApplication::clipboard()->clear();
    for (QPushButton* b : side->findChildren<QPushButton*>(QStringLiteral("cmdCopySpokenMenu"))) {
        click(b);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), after);
}

TEST_F(SubscriberViewsTest, ReviewShowsTheDiffWritesNothingAndItsSaveSavesIt) {
    start();
    clickTab(kMainMenuTab);
    selectClean(kMainMenuTab, "MENU_NEW");
    // Typed and not yet left: the menu item, which takes no focus, counts it as a save does.
    type(kMainMenuTab, "9");
    // Noted before the first review, to show that the file is the same while the dialog is open
    // and after it has closed.
    const std::string script = server->readScript("Macros_MenuAlternate_Custom.cdh");

    review([&] { action("mnuReviewChanges")->trigger(); },
           [&](dlgReviewChanges& dialog) {
               // The user's edit first, alone; the save's renumbering folded under its summary.
               const QString diff = dialog.diffView()->toPlainText();
               // The two lines must stand directly together, which shows the change of 1 to 9 as
               // one replacement. The view separates lines with \n, while the script itself uses
               // \r\n.
               EXPECT_TRUE(diff.contains(QStringLiteral("-MENU_NEW= \"1\"\n+MENU_NEW= \"9\"\n")))
                   << diff.toStdString();
               // The leading \n ties the match to the start of a line, so only an added ORDINAL_
               // line counts.
               EXPECT_FALSE(diff.contains(QStringLiteral("\n+ORDINAL_"))) << diff.toStdString();
               EXPECT_FALSE(diff.contains(QStringLiteral("+#CRC"))) << diff.toStdString();
               QToolButton* fold = dialog.ownChangesButton();
               // isVisibleTo tells whether the widget would show whenever the dialog does, so the
               // answer does not depend on the dialog's own visibility.
               EXPECT_TRUE(fold->isVisibleTo(&dialog));
               EXPECT_TRUE(
                   fold->text().startsWith(QStringLiteral("The save's own changes: renumbers ")))
                   << fold->text().toStdString();
               EXPECT_FALSE(dialog.ownChangesView()->isVisibleTo(&dialog));
               click(fold);
               EXPECT_TRUE(dialog.ownChangesView()->isVisibleTo(&dialog));
               const QString own = dialog.ownChangesView()->toPlainText();
               EXPECT_TRUE(own.contains(QStringLiteral("+ORDINAL_"))) << own.toStdString();
               EXPECT_TRUE(own.contains(QStringLiteral("+#CRC"))) << own.toStdString();
               EXPECT_TRUE(dialog.saveButton()->isEnabled());
               EXPECT_EQ(server->readScript("Macros_MenuAlternate_Custom.cdh"), script);
           });
    EXPECT_EQ(server->readScript("Macros_MenuAlternate_Custom.cdh"), script);
    // Looking at the review is not a save: the change is still pending and can be reviewed again
    // through the button.
    EXPECT_TRUE(savePending());
    EXPECT_TRUE(dialogs.shown.empty());

    review([&] { click(button("cmdReview")); },
           [&](dlgReviewChanges& dialog) { click(dialog.saveButton()); });
    // Pressing Save in the review has to do what the window's own save does: clear the pending
    // state and write the 9 to the script.
    EXPECT_FALSE(savePending());
    EXPECT_NE(server->readScript("Macros_MenuAlternate_Custom.cdh").find("MENU_NEW= \"9\"\r\n"),
              std::string::npos);

    // Saved: a save now would change nothing but its checksum lines, so none is offered.
    review([&] { action("mnuReviewChanges")->trigger(); },
           [&](dlgReviewChanges& dialog) {
               EXPECT_EQ(dialog.diffView()->toPlainText(),
                         QStringLiteral("The save would change nothing in the scripts."));
               EXPECT_FALSE(dialog.saveButton()->isEnabled());
               EXPECT_FALSE(dialog.ownChangesButton()->isVisibleTo(&dialog));
           });
}

TEST_F(SubscriberViewsTest, AReviewOfASaveThatWouldBeRefusedShowsTheRefusalInsteadOfADiff) {
    start();
    clickTab(kFooterTab);
    selectClean(kFooterTab, "FOOTER_REWIND");
    type(kFooterTab, "77");
    clickRow(kFooterTab, "FOOTER_FORWARD");
    // This row is not left before the review opens, yet its 77 must be counted, or there would be
    // no duplicate to refuse.
    type(kFooterTab, "77");
    const auto before = server->readScript("SubMsgPlay_Alternate_Custom.cde");

    review(
        [&] { click(button("cmdReview")); },
        [&](dlgReviewChanges& dialog) {
            const QString shown = dialog.diffView()->toPlainText();
            EXPECT_TRUE(shown.startsWith(QStringLiteral(
                "The save would be refused:\nDuplicate key map for the message footer menu: 77")))
                << shown.toStdString();
            // "@@" opens each hunk of a unified diff, so its absence shows that no diff was mixed
            // in with the refusal.
            EXPECT_FALSE(shown.contains(QStringLiteral("@@")));
            // Prose, wrapped: no horizontal scrolling to read why.
            EXPECT_EQ(dialog.diffView()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            EXPECT_FALSE(dialog.ownChangesButton()->isVisibleTo(&dialog));
            EXPECT_FALSE(dialog.saveButton()->isEnabled());
            EXPECT_FALSE(dialog.documentsView()->isVisibleTo(&dialog));
        });
    // The refusal is told inside the dialog alone. No message box repeats it, the edits stay
    // pending and the script is untouched.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(savePending());
    EXPECT_EQ(server->readScript("SubMsgPlay_Alternate_Custom.cde"), before);
}

}  // namespace
}  // namespace tessary::test
