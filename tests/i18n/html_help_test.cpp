// Help shown in the HTML Help viewer: the commands it is given, the window it returns kept for
// the close at the end. The viewer is a recorder here, so this runs on every platform.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "i18n/help.h"
#include "i18n/html_help.h"
#include "i18n/localize.h"
#include "platform/files.h"
#include "support/recording_html_help_viewer.h"
#include "support/recording_process_launcher.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using std::chrono::milliseconds;

class HtmlHelpDisplay : public ::testing::Test {
protected:
    // The recorder is set for each test, so no real help window opens, and the owner is a value
    // the command test can recognise in the request.
    void SetUp() override {
        help.htmlHelp = &viewer;
        help.owner = 0x2040;
    }

    SleepFor recordSleep() {
        return [this](milliseconds duration) { sleeps.push_back(duration); };
    }

    ScriptedDialogs lookupDialogs;
    LanguageState languages;
    LanguageStateInForce inForce{languages, lookupDialogs};
    // Still needed although the viewer handles the display: tests check that nothing was started
    // through it, and a named viewer program does run through it.
    RecordingProcessLauncher launcher;
    RecordingHtmlHelpViewer viewer;
    HelpViewer help{launcher};
    std::vector<milliseconds> sleeps;
};

TEST_F(HtmlHelpDisplay, CommandsForTheDefaultTopicAndForAContextId) {
    // The id is optional because 0 is a valid context id and differs from having none: 0 asks for
    // kHelpContext with argument 0, no id for kHelpDisplayTopic. Testing the number for zero would
    // mix up the two.
    struct Case {
        std::optional<long> contextId;
        unsigned command;
        std::uintptr_t argument;
    } cases[] = {
        {std::nullopt, kHelpDisplayTopic, 0},
        {4711, kHelpContext, 4711},
        {0, kHelpContext, 0},
    };
    for (const Case& c : cases) {
        // Cleared so that the count and requests[0] below belong to this case alone.
        viewer.requests.clear();
        showCHMHelp(help, "C:\\Tessary\\Tessary_ENU.chm", c.contextId);
        ASSERT_EQ(viewer.requests.size(), 1u);
        EXPECT_EQ(viewer.requests[0].owner, 0x2040);
        EXPECT_EQ(viewer.requests[0].file, "C:\\Tessary\\Tessary_ENU.chm");
        EXPECT_EQ(viewer.requests[0].command, c.command);
        EXPECT_EQ(viewer.requests[0].argument, c.argument);
    }
    // These are the values of HH_DISPLAY_TOPIC and HH_HELP_CONTEXT in the HTML Help API. The loop
    // compares against the constants themselves and would not notice if one were changed.
    EXPECT_EQ(kHelpDisplayTopic, 0u);
    EXPECT_EQ(kHelpContext, 15u);
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(HtmlHelpDisplay, HelpMenuShowsTheFileOfTheCurrentLanguage) {
    test::TempFolder folder;
    for (const char* suffix : {"_DEU", "_ENU"}) {
        std::ofstream(
            joinPath(folder.path(), std::string("Tessary") + suffix + "." + kHelpFileExtension))
            << "help";
    }
    languages.programFolder = folder.path();
    languages.lngLanguageID = 1031;
    ScriptedDialogs dialogs;
    mnuHelp_Click(help, dialogs);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(viewer.requests.size(), 1u);
    EXPECT_EQ(viewer.requests[0].file,
              joinPath(folder.path(), std::string("Tessary_DEU.") + kHelpFileExtension));
    EXPECT_EQ(viewer.requests[0].command, kHelpDisplayTopic);
    // The recorder numbers its windows from 100, so the first one shown is 100 and the next 101.
    EXPECT_EQ(help.hHelpWindow, 100);
}

TEST_F(HtmlHelpDisplay, ExitClosesTheWindowOpenedLastOnceAndWaits) {
    showCHMHelp(help, "Tessary.chm");
    showCHMHelp(help, "Tessary.chm");
    EXPECT_EQ(help.hHelpWindow, 101);
    // Only window 101 is asked to close; 100 was replaced when help was shown again. The second
    // call finds no window left but still waits, hence one close and two waits.
    CloseHelpWindow(help, recordSleep());
    CloseHelpWindow(help, recordSleep());
    EXPECT_EQ(viewer.closed, (std::vector<HtmlHelpViewer::Window>{101}));
    EXPECT_TRUE(launcher.closed.empty());
    EXPECT_EQ(sleeps, (std::vector<milliseconds>{milliseconds(500), milliseconds(500)}));
}

TEST_F(HtmlHelpDisplay, AFileTheViewerCannotOpenLeavesNoWindowToClose) {
    showCHMHelp(help, "Tessary.chm");
    // The failed request has to replace window 100 with 0, so closing afterwards reaches no window
    // at all.
    viewer.failNext = true;
    showCHMHelp(help, "Missing.chm");
    EXPECT_EQ(help.hHelpWindow, 0);
    CloseHelpWindow(help, recordSleep());
    EXPECT_TRUE(viewer.closed.empty());
    EXPECT_EQ(sleeps.size(), 1u);
}

// A viewer program named by the administrator is started instead, and it is that program that
// closing asks to end.
TEST_F(HtmlHelpDisplay, ANamedViewerProgramTakesPrecedence) {
    // The HTML Help viewer from SetUp is still in place, so this name alone has to turn the
    // request over to the launcher.
    help.program = "helpview";
    showCHMHelp(help, "Tessary.chm", 12);
    EXPECT_TRUE(viewer.requests.empty());
    ASSERT_EQ(launcher.started.size(), 1u);
    // hHelpWindow now holds a launcher handle and not a window. Closing has to go the same way as
    // showing did, or a process number would be passed to the viewer as a window.
    CloseHelpWindow(help, recordSleep());
    EXPECT_TRUE(viewer.closed.empty());
    EXPECT_EQ(launcher.closed, (std::vector<ProcessLauncher::Handle>{1}));
}

TEST_F(HtmlHelpDisplay, HelpMenuSaysWhenTheViewerDidNotOpenTheFile) {
    test::TempFolder folder;
    // No help file exists in this folder, so the message has to name the neutral file. Its reason
    // speaks of the HTML Help viewer, because no program was started that could be named.
    languages.programFolder = folder.path();
    viewer.failNext = true;
    ScriptedDialogs dialogs;
    mnuHelp_Click(help, dialogs);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Cannot show the help file " +
                  joinPath(folder.path(), std::string("Tessary.") + kHelpFileExtension) +
                  "\r\nThe HTML Help viewer did not open it."});
}

}  // namespace
}  // namespace tessary
