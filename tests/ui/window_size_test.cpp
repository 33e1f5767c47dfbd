// The window's size: the design's by default, larger with the extra room given to the grid and
// the description, smaller with the tab control scrolling, remembered between runs, and small
// enough for a 1280 x 720 screen at 150 % scaling.

#include "ui/main_window_fixture.h"  // first: it chooses how QTest delivers mouse events

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <map>

namespace tessary::test {
namespace {

// Measures where controls lie before and after the window is resized, moved or restarted.
// inClient() brings controls with different parents into the coordinates of one widget, so their
// rectangles can be compared directly, and placesOf() collects them by name for one tab. The last
// two tests form a pair: SmallScreen starts this same executable again with a configured screen
// and a filter, and the WindowSize test named in that filter does the measuring there and skips
// itself elsewhere.
QRect inClient(QWidget* control, QWidget* client) {
    return QRect(control->mapTo(client, QPoint(0, 0)), control->size());
}

class WindowSize : public MainWindowTest {
protected:
    // Where the controls that follow the window's size are, in the client area.
    std::map<QString, QRect> placesOf(int tab) {
        QWidget* client = window().centralWidget();
        // The grid, frames and description come from the given tab's page, while the buttons and
        // the check box are looked up without regard to the tab.
        const KeyMapTabControls& c = tabControls(tab);
        return {
            {"grid", inClient(c.gridKeyMap, client)},
            {"keyFrame", inClient(c.labelKeyMap, client)},
            {"orderFrame", inClient(c.frameMenuOrder, client)},
            {"descriptionFrame", inClient(c.frameDescription, client)},
            {"description", inClient(c.txtDescription, client)},
            {"save", inClient(button("cmdSave"), client)},
            {"exit", inClient(button("cmdExit"), client)},
            {"help", inClient(checkBox("chkGenerateHelp"), client)},
        };
    }
};

TEST_F(WindowSize, TheDesignsSizeIsTheDefaultAndTheWindowCanBeResized) {
    start();
    EXPECT_EQ(window().centralWidget()->size(), QSize(774, 476));
    EXPECT_LT(window().minimumSize().height(), window().maximumSize().height());
    // A height minimum below the current height means that the window can also shrink from its
    // default size.
    EXPECT_LT(window().minimumSize().height(), window().height());
    EXPECT_FALSE(window().windowIcon().isNull());
    auto* area = window().findChild<QScrollArea*>(QStringLiteral("tabArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

TEST_F(WindowSize, ExtraRoomGoesToTheGridAndTheDescription) {
    start();
    // Taken before the resize, as the baseline for both the growth and the return to the old size.
    const std::map<QString, QRect> design = placesOf(kMainMenuTab);
    const QSize grow(200, 150);
    window().resize(window().size() + grow);
    // Delivers the pending resize and layout events, so that the positions read next are the new
    // ones.
    QCoreApplication::processEvents();
    // The client area must take the whole growth, here to 974 x 626, or the exact differences
    // below would not hold.
    ASSERT_EQ(window().centralWidget()->size(), QSize(774, 476) + grow);

    // Expected shift of a control's top left corner and change of its size. The name must be a key
    // of placesOf(), as at() throws for an unknown one.
    struct Change {
        const char* control;
        QPoint moved;
        QSize grown;
    };
    // With 200 x 150 of extra room the grid grows by both amounts in place, the frames beside it
    // move 200 to the right, and only the description and its frame gain the 150 in height.
    const Change changes[] = {
        {"grid", {0, 0}, grow},
        {"keyFrame", {grow.width(), 0}, {0, 0}},
        {"orderFrame", {grow.width(), 0}, {0, 0}},
        {"descriptionFrame", {grow.width(), 0}, {0, grow.height()}},
        {"description", {grow.width(), 0}, {0, grow.height()}},
        {"save", {grow.width(), grow.height()}, {0, 0}},
        {"exit", {grow.width(), grow.height()}, {0, 0}},
        {"help", {0, grow.height()}, {0, 0}},
    };
    // A page made after the resize takes the same room.
    for (int tab : {kMainMenuTab, kHeaderTab}) {
        window().tabControl()->setCurrentWidget(window().page(tab));
        QCoreApplication::processEvents();
        // Both tabs are compared with the main menu's baseline, so the two pages must also place
        // these controls alike.
        const std::map<QString, QRect> now = placesOf(tab);
        for (const Change& change : changes) {
            const QRect before = design.at(QString::fromLatin1(change.control));
            const QRect after = now.at(QString::fromLatin1(change.control));
            EXPECT_EQ(after.topLeft() - before.topLeft(), change.moved) << change.control;
            EXPECT_EQ(after.size() - before.size(), change.grown) << change.control;
        }
    }

    window().tabControl()->setCurrentWidget(window().page(kMainMenuTab));
    window().resize(window().size() - grow);
    QCoreApplication::processEvents();
    // Exact equality, so growing and shrinking again may not leave even a pixel of drift.
    EXPECT_EQ(placesOf(kMainMenuTab), design);
}

TEST_F(WindowSize, BelowTheDesignsHeightTheTabsScrollAndTheButtonsStay) {
    start();
    const int designHeight = window().tabControl()->height();
    window().resize(window().width(), window().height() - 120);
    QCoreApplication::processEvents();
    QWidget* client = window().centralWidget();
    auto* area = window().findChild<QScrollArea*>(QStringLiteral("tabArea"));
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    // The tab control keeps its full height inside the shorter scroll area instead of being
    // squeezed.
    EXPECT_EQ(window().tabControl()->height(), designHeight);  // scrolled
    for (const char* name : {"cmdSave", "cmdExit"}) {
        EXPECT_TRUE(client->rect().contains(inClient(button(name), client))) << name;
    }
    EXPECT_TRUE(client->rect().contains(inClient(checkBox("chkGeneratePDF"), client)));
    // geometry() is relative to the area's parent, so this comparison relies on the client area
    // being that parent.
    EXPECT_FALSE(inClient(button("cmdSave"), client).intersects(area->geometry()));
}

TEST_F(WindowSize, SizeAndPlaceAreRememberedBetweenRuns) {
    start();
    // Within the offscreen platform's screen of 800 x 600.
    window().resize(790, 560);
    window().move(4, 6);
    QCoreApplication::processEvents();
    // geometry() leaves out the window frame, and the same measure is read after the restart.
    const QRect place = window().geometry();
    click(button("cmdExit"));
    ASSERT_TRUE(program->ended());

    // The first program is destroyed before the second is launched, so the place can only come
    // from what was stored.
    program.reset();
    launch();
    EXPECT_EQ(window().geometry(), place);
}

// Run in a program of its own (see below): the screen is 1280 x 720 pixels at 150 %.
TEST_F(WindowSize, SaveAndExitAreOnASmallScreen) {
    if (qEnvironmentVariable("TESSARY_SMALL_SCREEN") != QLatin1String("1")) {
        GTEST_SKIP() << "runs inside SmallScreen.SaveAndExitAreOnTheScreen";
    }
    start();
    const QScreen* screen = window().screen();
    ASSERT_NE(screen, nullptr);
    // 1280 / 1.5 is 853.33, giving 853, and 720 / 1.5 is 480.
    ASSERT_EQ(screen->geometry().size(), QSize(853, 480));  // the configured screen, scaled
    const QRect room = screen->availableGeometry();
    EXPECT_TRUE(room.contains(window().frameGeometry()));
    // A window manager draws its frame only after the first showing: room was kept for one.
    const QMargins frame = window().expectedFrame();
    // With an empty frame the next check would only repeat that the bare window fits.
    EXPECT_GT(frame.top(), 0);
    EXPECT_TRUE(room.contains(window().geometry().marginsAdded(frame)))
        << window().geometry().marginsAdded(frame).height() << " > " << room.height();
    for (const char* name : {"cmdSave", "cmdExit"}) {
        QPushButton* b = button(name);
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(room.contains(onScreen)) << name;
        // Nothing hides it: the whole button is drawn.
        EXPECT_EQ(b->visibleRegion(), QRegion(b->rect())) << name;
    }
}

TEST(SmallScreen, SaveAndExitAreOnTheScreen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 720,
                   "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    // Closing flushes the text to disk before the child reads it.
    file.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Named from the child's working folder: a Windows path's drive colon would end the option.
    child.setWorkingDirectory(folder.path());
    // Replaces the inherited platform. The tests' main() sets a platform only when this variable
    // is empty, so the configured screen is kept.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=screen.json"));
    // Qt reads the scale factor when the application starts, which is why the running test program
    // cannot simply switch to it.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    env.insert(QStringLiteral("TESSARY_SMALL_SCREEN"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // One readAll() then returns errors and normal output together for the failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WindowSize.SaveAndExitAreOnASmallScreen")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough: a skipped test, or a filter that matches nothing after a
    // renaming, would also end with 0. The output must show that exactly one test passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test")) &&
                !output.contains(QStringLiteral("SKIPPED")))
        << output.toStdString();
}

}  // namespace
}  // namespace tessary::test
