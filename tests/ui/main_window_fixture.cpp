#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "i18n/localize.h"
#include "ui/key_map_model.h"
#include "ui/toolkit_texts.h"

namespace tessary::test {

MainWindowTest::~MainWindowTest() {
    program.reset();          // before the installation it works on goes
    applyToolkitTexts(1033);  // a language chosen in the test ends with it
}

void MainWindowTest::prepare(HostSpec host) {
    // Every test starts with the window at the design's size and place.
    QSettings(QString::fromLatin1(kOrganizationName), QString::fromLatin1(kApplicationTitle))
        .clear();
    server = ServerInstallation::withSampleScripts(std::move(host));
}

void MainWindowTest::launch() {
    // A program that ended in an earlier test asked the application to leave its event loops,
    // which keeps every modal dialog from opening until the main loop has run once.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    ProgramServices services;
    services.registry = server->registry();
    services.programFolder = server->programFolder();
    services.dialogs = &dialogs;
    services.launcher = realLauncher ? realLauncher : &launcher;
    services.htmlHelp = &htmlHelp;
    services.sleep = [this](std::chrono::milliseconds d) { waits.push_back(d); };
    services.languages = &languages;
    program = std::make_unique<TessaryProgram>(std::move(services));
    ASSERT_TRUE(program->start());
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
}

QCheckBox* MainWindowTest::dontVoice(int tab) {
    return tabControls(tab).chkDontVoiceAction;
}

QPushButton* MainWindowTest::button(const char* name) {
    return window().findChild<QPushButton*>(QString::fromLatin1(name));
}

QCheckBox* MainWindowTest::checkBox(const char* name) {
    return window().findChild<QCheckBox*>(QString::fromLatin1(name));
}

QAction* MainWindowTest::action(const char* name) {
    return window().findChild<QAction*>(QString::fromLatin1(name));
}

std::string MainWindowTest::keyOf(int tab, const std::string& token) {
    return grid(tab).text(rowOf(tab, token), Column::KeyAssignment);
}

std::string MainWindowTest::orderOf(int tab, const std::string& token) {
    return grid(tab).text(rowOf(tab, token), Column::Order);
}

std::string MainWindowTest::currentToken(int tab) {
    return grid(tab).text(grid(tab).currentRow(), Column::ActionToken);
}

void MainWindowTest::clickTab(int tab) {
    QTabBar* bar = window().tabControl()->tabBar();
    const int index = window().tabControl()->indexOf(window().page(tab));
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void MainWindowTest::clickRow(int tab, const std::string& token) {
    const int row = rowOf(tab, token);
    ASSERT_GE(row, 1) << token;
    QTableView* v = view(tab);
    const QModelIndex index =
        v->model()->index(KeyMapTableModel::modelRow(row), modelColumn(Column::Action));
    v->scrollTo(index);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
}

void MainWindowTest::click(QWidget* widget) {
    // A check box answers clicks on its box and caption only, which start at its left.
    const QPoint at = qobject_cast<QCheckBox*>(widget) != nullptr ? QPoint(8, widget->height() / 2)
                                                                  : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void MainWindowTest::type(int tab, const std::string& text) {
    KeyBox* box = keyBox(tab);
    if (focus() != box) {
        click(box);
    }
    ASSERT_EQ(focus(), box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromStdString(text));
}

void MainWindowTest::selectClean(int tab, const std::string& token) {
    clickRow(tab, token);
    ASSERT_EQ(currentToken(tab), token);
    if (focus() != keyBox(tab)) {
        click(keyBox(tab));  // a click on the current row leaves the focus in the grid
    }
    editor().setPendingChanges(false);
    dialogs.clear();
}

bool MainWindowTest::savePending() const {
    return program->window().findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled();
}

QWidget* MainWindowTest::focus() const {
    return QApplication::focusWidget();
}

}  // namespace tessary::test
