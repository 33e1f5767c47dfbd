// Try as Subscriber in the window: opened with Ctrl+T, walked with the keyboard's keys and the
// mouse, following edits made while it is open, and its speech buttons with a speech of the
// test's own.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "main_window_fixture.h"
#include "ui/dlg_try_subscriber.h"

namespace tessary::test {
namespace {

// Drives the dialog with simulated input and reads back its labels, log rows, key names and walk
// state. Three tests open the main window's own dialog through openWithCtrlT(), while the last
// builds dialogs directly so that it can hand them its own TrySpeech functions. Each test calls
// start() first, since the dialog works on the running window or its editor. Widgets are found by
// object name through part(), and row() turns a log line into one comparable string.
class TrySubscriber : public MainWindowTest {
protected:
    // The key goes to the focused widget, as a real keystroke would, or to the window when nothing
    // has focus. The result is whatever tryBox() reports afterwards, so callers assert that it is
    // not null before using it.
    dlgTrySubscriber* openWithCtrlT() {
        QWidget* target = focus() != nullptr ? focus() : &window();
        QTest::keyClick(target, Qt::Key_T, Qt::ControlModifier);
        return window().tryBox();
    }
    // The lookup needs both the object name and the class W to match. A failed lookup is reported
    // with EXPECT, because ASSERT cannot be used in a function that returns a value; the null
    // pointer still reaches the caller.
    template <class W>
    W* part(QWidget* dialog, const char* name) {
        W* w = dialog->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static std::string row(QTreeWidget* log, int i) {
        QTreeWidgetItem* item = log->topLevelItem(i);
        // topLevelItem() gives null for an index outside the log, so a missing row becomes an
        // empty string and fails the comparison instead of crashing.
        return item == nullptr
                   ? std::string()
                   : (item->text(0) + " | " + item->text(1) + " | " + item->text(2)).toStdString();
    }
};

TEST_F(TrySubscriber, CtrlTOpensItAndTheKeyboardWalksTheCall) {
    start();
    QAction* item = action("mnuTrySubscriber");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // Qt marks a menu mnemonic with &, so it is removed before the wording is compared.
    EXPECT_EQ(item->text().remove('&').toStdString(), "Try as Subscriber...");

    dlgTrySubscriber* dialog = openWithCtrlT();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName().toStdString(), "dlgTrySubscriber");
    EXPECT_TRUE(dialog->isVisible());
    for (const char* name : {"keypadTry", "lstTryLog", "cmdTrySpeak", "cmdTrySaveWav",
                             "cmdTryRestart", "cmdTryPlayOn", "lblTryState", "lblTryHears"}) {
        EXPECT_NE(dialog->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    auto* state = part<QLabel>(dialog, "lblTryState");
    auto* hears = part<QLabel>(dialog, "lblTryHears");
    auto* log = part<QTreeWidget>(dialog, "lstTryLog");
    EXPECT_EQ(state->text().toStdString(), "Now: Main menu");
    EXPECT_TRUE(hears->text().startsWith("For Hear new messages, press 1.\n"))
        << hears->text().toStdString();

    // The digits of the keyboard, wherever the focus is in the dialog, the log included.
    QTest::keyClick(part<QWidget>(dialog, "keypadTry"), '1');
    EXPECT_EQ(state->text().toStdString(), "Now: Message header");
    EXPECT_EQ(hears->text().toStdString(), "The message header plays.");
    log->setFocus();
    QTest::keyClick(log, '#');
    EXPECT_EQ(state->text().toStdString(), "Now: Message header   Keys held: #");
    // Enter lets the part play on: the held # runs.
    QTest::keyClick(log, Qt::Key_Return);
    // No key is held any more, so this second Enter plays the header to its end and moves on to
    // the body.
    QTest::keyClick(log, Qt::Key_Return);
    EXPECT_EQ(state->text().toStdString(), "Now: Message body");
    QTest::keyClick(log, '*');
    QTest::keyClick(log, '7');
    // Each of the six inputs 1, #, Enter, Enter, * and 7 adds one row. The held # therefore
    // appears twice, first waiting in row 1 and then carried out in row 2, and the * of row 4
    // stays when *7 completes in row 5.
    ASSERT_EQ(log->topLevelItemCount(), 6);
    EXPECT_EQ(row(log, 0), "1 | Hear new messages | Message header");
    EXPECT_EQ(row(log, 1),
              "# | waits for the next key; after a pause: Skip message, save as is | ");
    EXPECT_EQ(row(log, 2), "# | Skip message, save as is | Message header (next message)");
    EXPECT_EQ(row(log, 3), "(no key) | the part plays to its end | Message body");
    EXPECT_EQ(row(log, 5), "*7 | Goto previous message | Message header (next message)");

    part<QPushButton>(dialog, "cmdTryRestart")->click();
    EXPECT_EQ(log->topLevelItemCount(), 0);
    EXPECT_EQ(state->text().toStdString(), "Now: Main menu");
}

TEST_F(TrySubscriber, TheMouseWalksTheKeypadAndTheKeysShowWhatTheyDo) {
    start();
    dlgTrySubscriber* dialog = openWithCtrlT();
    ASSERT_NE(dialog, nullptr);
    auto* one = part<QPushButton>(dialog, "cmdTryKey1");
    auto* eight = part<QPushButton>(dialog, "cmdTryKey8");
    EXPECT_EQ(one->accessibleName().toStdString(), "1 Hear new messages");
    click(eight);
    // After 8 the keys show the Follow-Me keys that go on from it.
    EXPECT_EQ(one->accessibleName().toStdString(), "1 Follow-Me Here");
    click(part<QPushButton>(dialog, "cmdTryKey2"));
    EXPECT_EQ(dialog->walk().steps().back().token, "MENU_FOLLOW_ME_HOME");
    // The walk ended: the keypad and Let it play are off until Restart.
    EXPECT_TRUE(dialog->walk().ended());
    EXPECT_FALSE(one->isEnabled());
    EXPECT_FALSE(part<QPushButton>(dialog, "cmdTryPlayOn")->isEnabled());
    click(part<QPushButton>(dialog, "cmdTryRestart"));
    EXPECT_TRUE(one->isEnabled());
}

TEST_F(TrySubscriber, FollowsEditsMadeWhileItIsOpen) {
    start();
    dlgTrySubscriber* dialog = openWithCtrlT();
    ASSERT_NE(dialog, nullptr);
    // Back to the main window, the dialog staying open.
    window().activateWindow();
    // Activation is asynchronous, so the typing below waits until the main window really is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "9");
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Tab);  // leaving the box stores the key
    // Asserted first, so that a failed edit is not mistaken for a dialog that does not follow
    // edits.
    ASSERT_EQ(keyOf(kMainMenuTab, "MENU_NEW"), "9");
    EXPECT_TRUE(part<QLabel>(dialog, "lblTryHears")
                    ->text()
                    .startsWith("For Hear new messages, press 9.\n"));
    EXPECT_EQ(part<QPushButton>(dialog, "cmdTryKey9")->accessibleName().toStdString(),
              "9 Hear new messages");
    dialog->pressKey('9');
    EXPECT_EQ(dialog->walk().state(), WalkState::Header);
}

TEST_F(TrySubscriber, SpeechButtonsSayWhyTheyCannotSpeakAndTheWavIsWritten) {
    start();
    {
        // Only the availability check is supplied, as both speech buttons must stay disabled. The
        // braces destroy this dialog before the second one is built.
        TrySpeech none;
        none.available = [](const std::string&) {
            return SpeechResult{SpeechProblem::NoVoice, {}};
        };
        dlgTrySubscriber dialog(editor(), ctx().host, dialogs, none, &window());
        auto* speak = part<QPushButton>(&dialog, "cmdTrySpeak");
        EXPECT_FALSE(speak->isEnabled());
        EXPECT_FALSE(part<QPushButton>(&dialog, "cmdTrySaveWav")->isEnabled());
        EXPECT_EQ(speak->toolTip().toStdString(),
                  "espeak-ng has no voice for en: install espeak-ng-data.");
        EXPECT_EQ(part<QLabel>(&dialog, "lblTrySpeech")->text(), speak->toolTip());
    }

    TempFolder folder;
    const QString wav = QString::fromStdString(folder.path() + "/menu.wav");
    // Captured by reference below, so it is declared before the dialog and outlives it.
    std::string spoken;
    TrySpeech fake;
    fake.available = [](const std::string&) { return SpeechResult{}; };
    // Always fails, which lets the error message be tested without a sound device.
    fake.speak = [](const std::string&, const std::string&) {
        return SpeechResult{SpeechProblem::NoSound, "no device"};
    };
    fake.synthesize = [&spoken](const std::string& text, const std::string&) {
        spoken = text;
        SpeechAudio audio;
        audio.sampleRate = 8000;
        audio.samples = {1, -1, 2, -2};
        return audio;
    };
    fake.chooseWavFile = [wav](QWidget*) { return wav; };
    dlgTrySubscriber dialog(editor(), ctx().host, dialogs, fake, &window());
    dialog.pressKey('1');
    part<QPushButton>(&dialog, "cmdTrySaveWav")->click();
    EXPECT_EQ(spoken, "The message header plays.");
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A 44-byte WAV header, then four samples of two bytes each: 52 bytes.
    EXPECT_EQ(bytes.size(), 44 + 8);
    EXPECT_TRUE(bytes.startsWith("RIFF"));

    dialogs.clear();
    part<QPushButton>(&dialog, "cmdTrySpeak")->click();
    // Asserted because front() on an empty list is undefined.
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), "The speech could not be played: no device");
}

}  // namespace
}  // namespace tessary::test
