// Closing the window and ending the program.

#include "session/window_lifetime.h"
#include "i18n/string_ids.h"

#include <gtest/gtest.h>

#include "i18n/string_table.h"
#include "session/exit_application.h"
#include "support/recording_process_launcher.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::TestForm;

// An empty registry export is enough here, since the close procedure is judged by the boxes shown
// and the calls counted. The fixture is built anew for each test, so the lists and counters start
// empty.
class WindowClose : public ::testing::Test {
protected:
    WindowClose() : form(RegFileRegistry::fromBytes("")) {}
    TestForm form;
};

TEST_F(WindowClose, WithChangesPendingAsksWithItsOwnTitleAndNoKeepsTheWindow) {
    form.editor.markChanged();
    // The single scripted answer is No, and a true result means the close is cancelled.
    form.dialogs.answers = {false};

    EXPECT_TRUE(Form_Unload(form.ctx));

    ASSERT_EQ(form.dialogs.shown.size(), 1u);
    EXPECT_EQ(form.dialogs.shown[0].kind, ScriptedDialogs::Shown::Ask);
    EXPECT_EQ(form.dialogs.shown[0].text, builtinText(ids::kUnsavedOnClose));
    EXPECT_EQ(form.dialogs.shown[0].title, builtinText(ids::kUnsavedOnCloseTitle));
    EXPECT_EQ(form.lifetime.helpWindowCloses, 0);
}

TEST_F(WindowClose, YesOrNothingPendingClosesTheHelpViewerAndLetsTheWindowGo) {
    form.editor.markChanged();
    form.dialogs.answers = {true};
    EXPECT_FALSE(Form_Unload(form.ctx));
    EXPECT_EQ(form.lifetime.helpWindowCloses, 1);

    form.editor.setPendingChanges(false);
    // This clears the boxes shown, not the answers; the one Yes was already used. An unexpected
    // question would therefore be recorded and answered No, failing the expectations below.
    form.dialogs.clear();
    EXPECT_FALSE(Form_Unload(form.ctx));
    EXPECT_TRUE(form.texts().empty());
    EXPECT_EQ(form.lifetime.helpWindowCloses, 2);
}

TEST(WindowProgramLifetime, EndingClosesTheHelpViewerWaitsAndLeavesTheEventLoop) {
    RecordingProcessLauncher launcher;
    HelpViewer help(launcher);
    // With no HTML Help viewer set, the close request for window 5 goes through the launcher,
    // which records it.
    help.htmlHelp = nullptr;
    help.hHelpWindow = 5;
    std::vector<std::chrono::milliseconds> waits;
    int quits = 0;
    // The wait and the quit are passed in as callables, so the 500 ms are recorded, not slept, and
    // no event loop is needed.
    WindowProgramLifetime lifetime(
        help, [&](std::chrono::milliseconds d) { waits.push_back(d); }, [&] { ++quits; });

    ScriptedDialogs dialogs;
    KeyMapEditor editor;
    HostEnvironment host(RegistryAPI(RegFileRegistry::fromBytes("")), dialogs);
    FormContext ctx{{{editor, host, dialogs}, {}}, lifetime};
    ASSERT_TRUE(ExitApplication(ctx));

    EXPECT_TRUE(lifetime.ended());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(launcher.closed, std::vector<ProcessLauncher::Handle>{5});
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(500)});
}

}  // namespace
}  // namespace tessary
