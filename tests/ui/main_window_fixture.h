#pragma once
// The program's own wiring around a sample server installation, with scripted message boxes, a
// recording process launcher and no real waiting; helpers that click and type as a user does.

// Mouse events go through the window, as the platform delivers them, so the window sees a click
// before any control takes the focus.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "i18n/localize.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "session/form_context.h"
#include "session/window_lifetime.h"
#include "support/recording_html_help_viewer.h"
#include "support/recording_process_launcher.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"
#include "ui/frm_main.h"
#include "ui/key_box.h"
#include "ui/key_map_tab_page.h"
#include "ui/program.h"

class QAction;
class QCheckBox;
class QTableView;

namespace tessary::test {

class MainWindowTest : public ::testing::Test {
protected:
    ~MainWindowTest() override;

    // A server of that kind with the sample scripts, to change before the launch.
    void prepare(HostSpec host = {});
    // Starts the program on it, shown and active.
    void launch();
    void start(HostSpec host = {}) {
        prepare(std::move(host));
        launch();
    }

    frmMain& window() { return program->window(); }
    FormContext& ctx() { return program->context(); }
    KeyMapEditor& editor() { return ctx().editor; }
    KeyMapGrid& grid(int tab) { return editor().grid(tab); }
    const KeyMapTabControls& tabControls(int tab) { return window().keyMapPage(tab).controls(); }
    KeyBox* keyBox(int tab) { return tabControls(tab).txtKeyAssignment; }
    QTableView* view(int tab) { return tabControls(tab).gridKeyMap; }
    QCheckBox* dontVoice(int tab);
    QPushButton* button(const char* name);
    QCheckBox* checkBox(const char* name);
    QAction* action(const char* name);

    int rowOf(int tab, const std::string& token) { return grid(tab).findRow(token, false); }
    std::string keyOf(int tab, const std::string& token);
    std::string orderOf(int tab, const std::string& token);
    // The token of the grid's current row.
    std::string currentToken(int tab);

    // Brings the tab to the front with a click on its tab.
    void clickTab(int tab);
    // Clicks the row of the token in the tab's grid.
    void clickRow(int tab, const std::string& token);
    void click(QWidget* widget);
    // Types the text into the key box (clicked first when it has not the focus), replacing what
    // it holds.
    void type(int tab, const std::string& text);
    // Selects a row, then starts again with nothing pending and no message shown.
    void selectClean(int tab, const std::string& token);
    bool savePending() const;
    QWidget* focus() const;

    std::unique_ptr<ServerInstallation> server;
    ScriptedDialogs dialogs;
    RecordingProcessLauncher launcher;
    RecordingHtmlHelpViewer htmlHelp;  // Windows' HTML Help viewer, where the program uses it
    ProcessLauncher* realLauncher = nullptr;  // set before the launch: used instead of `launcher`
    std::vector<std::chrono::milliseconds> waits;  // instead of waiting
    // The program's language state, to prepare before the launch.
    LanguageState languages;
    std::unique_ptr<TessaryProgram> program;
};

}  // namespace tessary::test
