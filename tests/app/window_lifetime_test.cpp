// Closing the window, closing the help viewer and ending the program.

#include "app/window_lifetime.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/exit_application.h"
#include "i18n/string_table.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using testing::TestForm;

// Plays a viewer whose close request fails, to show that the exception does not get out of
// CloseHelpWindow.
class ThrowingLauncher : public RecordingProcessLauncher {
public:
    bool requestClose(Handle) override { throw std::runtime_error("gone"); }
};

TEST(CloseHelpWindow, ClosesAnOpenViewerAndAlwaysWaitsHalfASecond) {
    struct Case {
        ProcessLauncher::Handle handle;
        std::vector<ProcessLauncher::Handle> closed;
    };
    // Handle 0 stands for no viewer: nothing is asked to close, yet the pause is still taken once.
    // Handle 7 must be passed on unchanged.
    for (const Case& c : {Case{7, {7}}, Case{0, {}}}) {
        RecordingProcessLauncher launcher;
        RecordingPause pause;
        CloseHelpWindow(launcher, c.handle, pause);
        EXPECT_EQ(launcher.closed, c.closed);
        EXPECT_EQ(pause.waits, std::vector<std::chrono::milliseconds>{kHelpViewerShutdown});
    }
    EXPECT_EQ(kHelpViewerShutdown, std::chrono::milliseconds(500));
}

TEST(CloseHelpWindow, AFailingCloseIsIgnored) {
    ThrowingLauncher launcher;
    RecordingPause pause;
    EXPECT_NO_THROW(CloseHelpWindow(launcher, 3, pause));
    // The wait is still taken after requestClose threw, so the failure must not skip the rest of
    // the function.
    EXPECT_EQ(pause.waits.size(), 1u);
}

class WindowClose : public ::testing::Test {
protected:
    WindowClose() : form(RegFileRegistry::fromBytes("")) {}
    TestForm form;
};

TEST_F(WindowClose, WithChangesPendingAsksWithItsOwnTitleAndNoKeepsTheWindow) {
    form.editor.markChanged();
    form.dialogs.answers = {false};

    // True cancels the unload and keeps the window, false lets it go: a cancel flag, not a sign of
    // success.
    EXPECT_TRUE(Form_Unload(form.ctx));

    ASSERT_EQ(form.dialogs.shown.size(), 1u);
    EXPECT_EQ(form.dialogs.shown[0].kind, ScriptedDialogs::Shown::Ask);
    EXPECT_EQ(form.dialogs.shown[0].text, builtinText(1150));
    EXPECT_EQ(form.dialogs.shown[0].title, builtinText(1155));
    // A kept window keeps its help viewer, so the question has to come before the viewer is
    // closed.
    EXPECT_EQ(form.lifetime.helpWindowCloses, 0);
}

TEST_F(WindowClose, YesOrNothingPendingClosesTheHelpViewerAndLetsTheWindowGo) {
    form.editor.markChanged();
    form.dialogs.answers = {true};
    EXPECT_FALSE(Form_Unload(form.ctx));
    EXPECT_EQ(form.lifetime.helpWindowCloses, 1);

    // With the pending mark and the dialog record cleared, the second unload must show nothing.
    // The close count runs on from the first, so it ends at 2.
    form.editor.setPendingChanges(false);
    form.dialogs.clear();
    EXPECT_FALSE(Form_Unload(form.ctx));
    EXPECT_TRUE(form.texts().empty());
    EXPECT_EQ(form.lifetime.helpWindowCloses, 2);
}

TEST(WindowProgramLifetime, EndingLeavesTheEventLoopAfterClosingTheHelpViewer) {
    RecordingProcessLauncher launcher;
    RecordingPause pause;
    int quits = 0;
    // The callback only counts, so no event loop is needed, and a count of 1 shows it ran exactly
    // once.
    WindowProgramLifetime lifetime(launcher, pause, [&] { ++quits; });
    lifetime.hHelpWindow = 5;

    ScriptedDialogs dialogs;
    KeyMapEditor editor;
    HostEnvironment host(RegistryAPI(RegFileRegistry::fromBytes("")), dialogs);
    FormContext ctx{editor, host, dialogs, lifetime, {}};
    ASSERT_TRUE(ExitApplication(ctx));

    EXPECT_TRUE(lifetime.ended());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(launcher.closed, std::vector<ProcessLauncher::Handle>{5});
    EXPECT_EQ(pause.waits.size(), 1u);
}

}  // namespace
}  // namespace tessary
