// Choosing the custom conversation, leaving the program and the About box, from the window.

#include "i18n/string_ids.h"
#include "main_window_fixture.h"

#include <sys/stat.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <fstream>

#include "i18n/help.h"
#include "i18n/html_help.h"
#include "i18n/string_table.h"
#include "ui/frm_about.h"

namespace tessary::test {
namespace {

using SelectionAndExit = MainWindowTest;

// Wraps the built-in text as a QString to match windowTitle(). The message box texts are
// std::string, so those checks compare with builtinText directly.
QString builtin(long id) {
    return QString::fromStdString(builtinText(id));
}

// Here the pending change matters: choosing another conversation in this state asks
// kDiscardAndSwitch, while choosing the ticked one must stay silent and keep its tick.
TEST_F(SelectionAndExit, TheTickedConversationDoesNothingEvenWithChangesPending) {
    start();
    editor().markChanged();
    action("mnuSelectTessary")->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(action("mnuSelectTessary")->isChecked());
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText));
}

TEST_F(SelectionAndExit, WithChangesPendingNoKeepsTheTickTheTitleAndTheGrids) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "7");
    // Leaving the row stores the typed 7 in the grid. The answer for the question is set only
    // after that, and before trigger(), which asks it.
    clickRow(kMainMenuTab, "MENU_SAVED");
    dialogs.answers = {false};

    action("mnuSelectTessary2")->trigger();

    // Comparing the whole list checks the wording and also that the question came once.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kDiscardAndSwitch)});
    EXPECT_EQ(dialogs.shown[0].title, "Tessary");
    // Qt switches the tick of a checkable action before it emits triggered, so after a No the tick
    // has to be moved back to agree with the title and the grids.
    EXPECT_TRUE(action("mnuSelectTessary")->isChecked());
    EXPECT_FALSE(action("mnuSelectTessary2")->isChecked());
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText));
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "7");
    EXPECT_TRUE(savePending());
}

// The changes were discarded: the conversation loaded now has none, and leaving asks nothing.
TEST_F(SelectionAndExit, YesReloadsTheOtherConversationClean) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "7");
    clickRow(kMainMenuTab, "MENU_SAVED");
    dialogs.answers = {true};

    action("mnuSelectTessary2")->trigger();

    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kDiscardAndSwitch)});
    EXPECT_TRUE(action("mnuSelectTessary2")->isChecked());
    EXPECT_FALSE(action("mnuSelectTessary")->isChecked());
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText2));
    EXPECT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "3");  // as the second conversation has it
    EXPECT_FALSE(savePending());
    // Whichever row is current after the reload, the key box must show that row's key and not the
    // 7 typed before.
    EXPECT_EQ(keyBox(kMainMenuTab)->text().toStdString(),
              keyOf(kMainMenuTab, currentToken(kMainMenuTab)));

    // No answer is scripted for this switch and the record is not cleared, so the list keeps its
    // single question only if the reload really left nothing pending.
    action("mnuSelectTessary3")->trigger();
    EXPECT_EQ(window().windowTitle(), builtin(ids::kWindowTitleText3));
    EXPECT_TRUE(action("mnuSelectTessary3")->isChecked());
    EXPECT_FALSE(action("mnuSelectTessary2")->isChecked());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{builtinText(ids::kDiscardAndSwitch)});  // nothing to lose

    click(button("cmdExit"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kDiscardAndSwitch)});
    EXPECT_TRUE(program->ended());
}

TEST_F(SelectionAndExit, ExitWithChangesPendingAsksOnceAndEnds) {
    start();
    editor().markChanged();
    dialogs.answers = {false};
    click(button("cmdExit"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kPendingChangesOnExit)});
    EXPECT_FALSE(program->ended());
    EXPECT_TRUE(window().isVisible());

    // The No left the change pending, so the second click asks again. Without clearing, the record
    // would hold the same question twice and the comparison below would fail.
    dialogs.clear();
    dialogs.answers = {true};
    click(button("cmdExit"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{builtinText(ids::kPendingChangesOnExit)});
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(waits.size(), 1u);  // the help viewer was given its time
}

TEST_F(SelectionAndExit, FileExitWithNothingPendingEndsWithoutAQuestion) {
    start();
    action("mnuExit")->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(program->ended());
}

TEST_F(SelectionAndExit, ClosingTheWindowWithChangesPendingAsksWithItsOwnTitle) {
    start();
    editor().markChanged();
    dialogs.answers = {false};

    // QWidget::close() returns false when the close event is ignored, which is how the No shows
    // here.
    EXPECT_FALSE(window().close());

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, builtinText(ids::kUnsavedOnClose));
    // This question has a title of its own, unlike the one asked when switching conversations,
    // which is titled "Tessary".
    EXPECT_EQ(dialogs.shown[0].title, builtinText(ids::kUnsavedOnCloseTitle));
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(program->ended());

    dialogs.answers = {true};
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(program->ended());
}

TEST_F(SelectionAndExit, ClosingWithNothingPendingAsksNothingAlsoAfterTheAboutBox) {
    start();
    action("mnuAbout")->trigger();
    // trigger() has already returned while the box is open: it is modal to the user but does not
    // hold up the caller, so the test can inspect it and press its OK.
    frmAbout* about = window().aboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), builtin(ids::kWindowTitleText));
    click(about->findChild<QPushButton*>(QStringLiteral("cmdOK")));
    EXPECT_FALSE(about->isVisible());
    action("mnuAbout")->trigger();
    EXPECT_EQ(window().aboutBox(), about);  // shown again, not made again
    click(about->findChild<QPushButton*>(QStringLiteral("cmdOK")));

    EXPECT_TRUE(window().close());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(program->ended());
    // The closing wait takes place even though no help was opened in this test.
    EXPECT_EQ(waits.size(), 1u);
}

// Windows shows the help in its HTML Help viewer, other systems with a program the launcher starts.
bool helpInHtmlHelp() {
    // Decides which of the two fakes, htmlHelp or launcher, the help tests expect to be used.
    return systemHtmlHelpViewer() != nullptr;
}

// Each branch also checks that the other fake was left alone, so help opened in both ways would
// fail.
TEST_F(SelectionAndExit, TheHelpViewerStartedFromTheMenuIsClosedWhenTheProgramEnds) {
    start();
    action("mnuHelp")->trigger();
    if (helpInHtmlHelp()) {
        ASSERT_EQ(htmlHelp.requests.size(), 1u);
        EXPECT_NE(htmlHelp.requests[0].file.find("Tessary"), std::string::npos);
        EXPECT_TRUE(launcher.started.empty());
    } else {
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_NE(launcher.started[0].argv.back().find("Tessary"), std::string::npos);
        EXPECT_TRUE(htmlHelp.requests.empty());
    }

    click(button("cmdExit"));

    EXPECT_TRUE(program->ended());
    if (helpInHtmlHelp()) {
        // What was opened must be what is closed. The whole list is compared, so closing it twice,
        // or closing something else as well, would fail too.
        EXPECT_EQ(htmlHelp.closed, std::vector<HtmlHelpViewer::Window>{100});
    } else {
        EXPECT_EQ(launcher.closed, std::vector<ProcessLauncher::Handle>{1});
    }
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
}

TEST_F(SelectionAndExit, HelpThatNoViewerShowsSaysWhy) {
    start();
    // Both ways of showing help are made to fail, so one setup serves every platform and only the
    // expected reason differs.
    launcher.failNext = true;
    launcher.programsFound = false;
    htmlHelp.failNext = true;
    action("mnuHelp")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this phrase.
    EXPECT_EQ(dialogs.shown[0].text.rfind("Cannot show the help file ", 0), 0u)
        << dialogs.shown[0].text;
    const std::string why = helpInHtmlHelp() ? "\r\nThe HTML Help viewer did not open it."
                                             : "\r\nNo program to open it was found: ";
    EXPECT_NE(dialogs.shown[0].text.find(why), std::string::npos) << dialogs.shown[0].text;
}

// With xdg-utils and no browser, the opener starts, then ends with 3: the window is not held up
// while it runs, and says afterwards that the help could not be shown.
TEST_F(SelectionAndExit, HelpThatTheOpenerFailsToShowSaysWhy) {
    if (!desktopOpenerExitTells()) {
        GTEST_SKIP() << "the platform's opener does not tell by its exit code";
    }
    TempFolder bin;
    // The first word of the open command is the program's name. A script of that name, in a folder
    // placed first in PATH, is found in its stead.
    const std::string opener = desktopOpenCommand("x").front();
    {
        // The inner block closes the stream before the script is started. Until then its text may
        // still be buffered, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(bin.path() + "/" + opener);
        script << "#!/bin/sh\nsleep 0.3\nexit 3\n";
    }
    ::chmod((bin.path() + "/" + opener).c_str(), 0755);
    const QByteArray path = qgetenv("PATH");
    // A null array means the variable was not set, as opposed to set but empty, so the end of the
    // test puts it back only if it was there.
    const QByteArray viewer = qgetenv(kHelpViewerVariable);
    qunsetenv(kHelpViewerVariable);
    // The old PATH stays behind the new folder because the script itself needs to find sleep.
    qputenv("PATH", QByteArray::fromStdString(bin.path()) + ":" + path);
    static SystemProcessLauncher system;  // outlives the program the fixture ends
    realLauncher = &system;
    start();
    QElapsedTimer clock;
    clock.start();
    action("mnuHelp")->trigger();
    // The script runs for at least 300 ms, so a trigger() that waited for it could not return
    // within 250.
    EXPECT_LT(clock.elapsed(), 250);
    EXPECT_TRUE(dialogs.shown.empty());
    // Keeps the event loop turning for up to 5 seconds, so that the opener's end can be noticed
    // and reported.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), std::size_t{1}, 5000);
    qputenv("PATH", path);
    if (!viewer.isNull()) {
        qputenv(kHelpViewerVariable, viewer);
    }
    EXPECT_EQ(dialogs.shown[0].text.rfind("Cannot show the help file ", 0), 0u);
    EXPECT_NE(dialogs.shown[0].text.find("\r\nThe program to open it could not show it: " + opener +
                                         " (3)"),
              std::string::npos)
        << dialogs.shown[0].text;
}

}  // namespace
}  // namespace tessary::test
