// The window program's message boxes: the icon of their kind and the program's title, and the
// kinds the core gives its messages.

#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

#include "host/procedure_report.h"
#include "platform/failure.h"
#include "ui/qt_dialogs.h"
#include "ui/toolkit_texts.h"

namespace tessary::test {
namespace {

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    int buttons = 0;
    QString yes;  // the texts of its Yes and No buttons, where it has them
    QString no;
};

QMessageBox* shownBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Runs `show`, which opens a modal box, and notes the box before answering it with `answer`.
SeenBox seeBox(const std::function<void()>& show,
               QMessageBox::StandardButton answer = QMessageBox::Ok) {
    // A program that ended in an earlier test asked the application to leave its event loops,
    // which keeps a modal box from opening until the main loop has run once.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();

    SeenBox seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = shownBox();
        if (box == nullptr) {
            return;
        }
        poll.stop();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = static_cast<int>(box->standardButtons());
        for (auto [which, text] :
             {std::pair{QMessageBox::Yes, &seen.yes}, std::pair{QMessageBox::No, &seen.no}}) {
            if (QAbstractButton* b = box->button(which)) {
                *text = b->text();
            }
        }
        box->button(answer)->click();
    });
    poll.start();
    show();
    return seen;
}

struct KindCase {
    const char* name;
    std::function<void(Dialogs&)> show;
    QMessageBox::Icon icon;
};

TEST(QtMessageBoxes, CarryTheIconOfTheirKindAndTheProgramsTitle) {
    const KindCase cases[] = {
        {"inform", [](Dialogs& d) { d.inform("Saved."); }, QMessageBox::Information},
        {"information", [](Dialogs& d) { d.showMessage(MessageKind::Information, "Saved."); },
         QMessageBox::Information},
        {"warning", [](Dialogs& d) { d.warn("Refused."); }, QMessageBox::Warning},
        {"error", [](Dialogs& d) { d.fail("Error 53."); }, QMessageBox::Critical},
    };
    for (const KindCase& c : cases) {
        QtDialogs dialogs;
        const SeenBox seen = seeBox([&] { c.show(dialogs); });
        EXPECT_EQ(seen.icon, c.icon) << c.name;
        EXPECT_EQ(seen.title, QString::fromLatin1(kApplicationTitle)) << c.name;
        EXPECT_EQ(seen.buttons, static_cast<int>(QMessageBox::Ok)) << c.name;
    }
}

TEST(QtMessageBoxes, AQuestionShowsTheQuestionIconAndYesAndNo) {
    QtDialogs dialogs;
    bool answer = true;
    const SeenBox seen =
        seeBox([&] { answer = dialogs.ask("Discard the changes?"); }, QMessageBox::No);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.title, QString::fromLatin1(kApplicationTitle));
    EXPECT_EQ(seen.buttons, static_cast<int>(QMessageBox::Yes | QMessageBox::No));
    EXPECT_FALSE(answer);
}

TEST(QtMessageBoxes, LineEndsOfTheScriptsBecomeLineBreaks) {
    QtDialogs dialogs;
    const SeenBox seen = seeBox([&] { dialogs.fail("first\r\nsecond"); });
    EXPECT_EQ(seen.text, QStringLiteral("first\nsecond"));
}

struct ToolkitTextCase {
    const char* name;
    std::uint32_t lcid;
    const char* yes;
    const char* no;
};

// The standard buttons speak the program's language, from the system's toolkit translations.
TEST(QtMessageBoxes, StandardButtonsFollowTheProgramsLanguage) {
    const ToolkitTextCase cases[] = {
        {"German", 1031, "&Ja", "&Nein"},
        {"French", 1036, "&Oui", "&Non"},
        {"English", 1033, "&Yes", "&No"},
    };
    for (const ToolkitTextCase& c : cases) {
        ASSERT_TRUE(applyToolkitTexts(c.lcid)) << c.name << ": is qt6-translations-l10n installed?";
        QtDialogs dialogs;
        // Read when the box is seen: a box may open after the event loop's next turn.
        const SeenBox seen = seeBox([&] { dialogs.ask("Discard the changes?"); }, QMessageBox::No);
        EXPECT_EQ(seen.yes, QString::fromUtf8(c.yes)) << c.name;
        EXPECT_EQ(seen.no, QString::fromUtf8(c.no)) << c.name;
    }
}

// The core says what its messages are about.
TEST(MessageKinds, AFailureReportIsAnError) {
    ScriptedDialogs dialogs;
    const auto report = ProcedureReport::ofMainWindow(dialogs, "LoadKeyMapInfo");
    report.run([] { throw Failure(53, "File not found"); });
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].messageKind, MessageKind::Error);
}

using MainWindowMessages = MainWindowTest;

TEST_F(MainWindowMessages, ARefusedKeyIsAWarning) {
    start();
    selectClean(kMainMenuTab, "MENU_NEW");
    type(kMainMenuTab, "1A");
    QTest::keyClick(keyBox(kMainMenuTab), Qt::Key_Tab);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].messageKind, MessageKind::Warning);
}

}  // namespace
}  // namespace tessary::test
