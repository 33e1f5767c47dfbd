/*
 * Checks which help file is chosen for a language, which command opens it, and how the viewer is
 * started, remembered, closed and reported when it fails. HelpFolder puts its own language state
 * in force over a temporary folder, so a test steers the choice by adding files and setting the
 * folder and language. HelpViewerLifetime adds a launcher that records starts and closes instead
 * of running programs, and a sleep that records its duration. The handle in hHelpWindow links the
 * two halves: showing sets it, closing uses it up, so the order of these calls decides what is
 * closed.
 */
#include "i18n/help.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "i18n/localize.h"
#include "platform/files.h"
#include "support/recording_process_launcher.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Windows locale ids for German (Germany) and French (France). The file choice turns them into the
// suffixes _DEU and _FRA.
constexpr std::uint32_t kGerman = 1031;
constexpr std::uint32_t kFrench = 1036;

// Takes the extension from the code under test, so the expectations follow it if it changes. An
// empty suffix gives the neutral name, "Tessary." and the extension.
std::string helpName(const std::string& suffix) {
    return "Tessary" + suffix + "." + kHelpFileExtension;
}

// The inner cast matters for bytes above 127: toupper is undefined for negative char values.
std::string upperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Members are built in the order they are declared, so languages and lookupDialogs have to stay
// above inForce, which is constructed from them.
class HelpFolder : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before any lookup runs.
    void add(const std::string& name) { std::ofstream(path(name)) << "<html></html>"; }
    std::string path(const std::string& name) const { return joinPath(folder.path(), name); }

    test::TempFolder folder;
    ScriptedDialogs lookupDialogs;
    LanguageState languages;
    LanguageStateInForce inForce{languages, lookupDialogs};
};

// The expected name need not be among the files: with no usable file the neutral name is still the
// answer, and the test then compares the paths as text.
struct HelpFileCase {
    const char* what;
    std::vector<std::string> files;
    std::uint32_t lcid;
    std::string expected;  // the file name chosen in the folder
};

void PrintTo(const HelpFileCase& c, std::ostream* os) {
    *os << c.what;
}

// HelpFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HelpFileChoice : public HelpFolder, public ::testing::WithParamInterface<HelpFileCase> {};

TEST_P(HelpFileChoice, PicksLanguageThenEnglishThenNeutralFile) {
    for (const std::string& name : GetParam().files) {
        add(name);
    }
    const std::string chosen = getHelpFileName(folder.path(), GetParam().lcid);
    const std::string expected = path(GetParam().expected);
    // Where letter case is ignored, the chosen path may be spelled differently from the expected
    // one and still be right, so the files are compared and not the names. The existence of the
    // chosen path is checked first because equivalent throws when a path is missing.
    if (fs::exists(expected)) {
        // A path that opens the file: on Linux only its spelling on disk does.
        EXPECT_TRUE(fs::exists(chosen) && fs::equivalent(chosen, expected)) << chosen;
    } else {
        // There is no file to compare, so the returned path itself has to match exactly.
        EXPECT_EQ(chosen, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpFileChoice,
    ::testing::Values(
        HelpFileCase{
            "language file", {helpName("_DEU"), helpName("_ENU")}, kGerman, helpName("_DEU")},
        HelpFileCase{
            "English when the language has none", {helpName("_ENU")}, kGerman, helpName("_ENU")},
        HelpFileCase{"English before the neutral file",
                     {helpName(""), helpName("_ENU")},
                     kFrench,
                     helpName("_ENU")},
        HelpFileCase{
            "another language's file is never taken", {helpName("_DEU")}, kFrench, helpName("")},
        HelpFileCase{"neutral name when none exists", {}, kGerman, helpName("")},
        HelpFileCase{"letter case ignored as Windows does",
                     {"tessary_deu." + upperCase(kHelpFileExtension)},
                     kGerman,
                     "tessary_deu." + upperCase(kHelpFileExtension)},
        HelpFileCase{"existing neutral file as spelled",
                     {upperCase(helpName(""))},
                     kGerman,
                     upperCase(helpName(""))}),
    [](const ::testing::TestParamInfo<HelpFileCase>& info) {
        std::string name = info.param.what;
        // Googletest accepts only letters, digits and underscores in these names, so "language
        // file" becomes "language_file". Descriptions have to stay different from each other after
        // this replacement.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// Existence alone must not be enough for a match: a folder with the right name would hide the
// English file and be handed to the viewer.
TEST_F(HelpFolder, FolderNamedLikeTheLanguageFileIsNoHelpFile) {
    fs::create_directory(path(helpName("_DEU")));
    add(helpName("_ENU"));
    EXPECT_EQ(getHelpFileName(folder.path(), kGerman), path(helpName("_ENU")));
}

// The call without arguments takes folder and language from the state in force, and takes them
// anew each time: changing only the language between the calls changes the result. German ends at
// the English file because the folder has no _DEU one.
TEST_F(HelpFolder, CurrentLanguageAndProgramFolderComeFromTheLanguageState) {
    add(helpName("_FRA"));
    add(helpName("_ENU"));
    languages.programFolder = folder.path();
    languages.lngLanguageID = kFrench;
    EXPECT_EQ(getHelpFileName(), path(helpName("_FRA")));
    languages.lngLanguageID = kGerman;
    EXPECT_EQ(getHelpFileName(), path(helpName("_ENU")));
}

TEST(HelpViewerCommand, ConfiguredViewerGetsTheFileAsOneArgument) {
    // Blanks and a semicolon would split this name if the command were put together as a shell
    // line. As a list of arguments the name has to arrive unchanged in one element.
    const std::string file = "/srv/help/Tessary_DEU file; rm -rf ~.html";
    EXPECT_EQ(helpViewerCommand("/opt/viewer/bin/view", file),
              (std::vector<std::string>{"/opt/viewer/bin/view", file}));
}

// A launcher that fails by throwing, as a broken platform service might.
class ThrowingLauncher : public ProcessLauncher {
public:
    // The error text is never filled in, so the only reason a caller can report is the one in the
    // exception.
    Handle start(const StartRequest&, std::string* = nullptr) override {
        throw std::runtime_error("no processes");
    }
    bool requestClose(Handle) override { throw std::runtime_error("no processes"); }
    // With the program reported as found, a failure here has to be described as one that did not
    // start, not as one that is missing.
    bool findsProgram(const std::string&) const override { return true; }
};

class HelpViewerLifetime : public HelpFolder {
protected:
    // The function returned refers to this fixture and must not outlive it. It only notes the
    // duration, so the tests check the wait without spending the time.
    SleepFor recordSleep() {
        return [this](milliseconds duration) { sleeps.push_back(duration); };
    }

    RecordingProcessLauncher launcher;
    // Receives what the help menu shows. It is separate from lookupDialogs, which belongs to the
    // language state, so an empty list here says nothing about messages from the text lookup.
    ScriptedDialogs dialogs;
    std::vector<milliseconds> sleeps;
};

TEST_F(HelpViewerLifetime, ShowStartsTheViewerWithTheFileAndRemembersIt) {
    HelpViewer help(launcher, "helpview");
    showCHMHelp(help, "/x/Tessary_ENU.html");
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].argv,
              (std::vector<std::string>{"helpview", "/x/Tessary_ENU.html"}));
    // The recording launcher numbers its starts from 1, so this is the handle of the first one.
    // Later tests rely on the second being 2.
    EXPECT_EQ(help.hHelpWindow, 1);
}

TEST_F(HelpViewerLifetime, HelpMenuOpensTheFileOfTheCurrentLanguage) {
    add(helpName("_DEU"));
    add(helpName("_ENU"));
    languages.programFolder = folder.path();
    languages.lngLanguageID = kGerman;
    HelpViewer help(launcher, "helpview");
    mnuHelp_Click(help, dialogs);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].argv,
              (std::vector<std::string>{"helpview", path(helpName("_DEU"))}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// xdg-open without a browser starts and ends with 3: the help menu says so once it has ended, as
// for a viewer that did not start. A viewer the administrator named is not judged by its end.
TEST_F(HelpViewerLifetime, HelpMenuReportsAnOpenerThatEndsWithAFailure) {
    if (!desktopOpenerExitTells()) {
        GTEST_SKIP() << "the platform's opener does not tell by its exit code";
    }
    const std::string opener = desktopOpenCommand("x").front();
    // The folder is left empty, so both viewers get the neutral file name and the message below
    // has to name that one.
    languages.programFolder = folder.path();
    HelpViewer named(launcher, "helpview");
    mnuHelp_Click(named, dialogs);
    HelpViewer desktop(launcher);
    mnuHelp_Click(desktop, dialogs);
    ASSERT_EQ(launcher.started.size(), 2u);
    // A named viewer gets no callback at all, so nothing it returns at its end can lead to a
    // message.
    EXPECT_FALSE(launcher.started[0].whenEnded);
    ASSERT_TRUE(launcher.started[1].whenEnded);
    // Calling the recorded callback by hand stands for the end of the opener. Exit code 0 has to
    // stay silent; 3 has to give one warning that carries the opener's name and the code.
    launcher.started[1].whenEnded(0);
    EXPECT_TRUE(dialogs.shown.empty());
    launcher.started[1].whenEnded(3);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Cannot show the help file " + path(helpName("")) +
                                       "\r\nThe program to open it could not show it: " + opener +
                                       " (3)"});
    EXPECT_EQ(dialogs.shown[0].messageKind, MessageKind::Warning);
}

TEST_F(HelpViewerLifetime, HelpMenuWithoutHelpFilesAsksForTheNeutralFile) {
    languages.programFolder = folder.path();
    languages.lngLanguageID = kGerman;
    HelpViewer help(launcher, "helpview");
    mnuHelp_Click(help, dialogs);
    ASSERT_EQ(launcher.started.size(), 1u);
    // The viewer is started even though the file does not exist. The menu does not check for the
    // file first, so the last argument is simply the neutral path.
    EXPECT_EQ(launcher.started[0].argv.back(), path(helpName("")));
}

TEST_F(HelpViewerLifetime, OpeningTwiceThenExitClosesTheViewerOpenedLast) {
    HelpViewer help(launcher, "helpview");
    showCHMHelp(help, "/x/Tessary_ENU.html");
    showCHMHelp(help, "/x/Tessary_ENU.html");
    // The two starts got the handles 1 and 2, and hHelpWindow holds only the later one. So 2 is
    // asked to close, and the first viewer is left open.
    CloseHelpWindow(help, recordSleep());
    EXPECT_EQ(launcher.closed, (std::vector<ProcessLauncher::Handle>{2}));
    EXPECT_EQ(sleeps, (std::vector<milliseconds>{milliseconds(500)}));
}

// The half second is waited whether or not a viewer was started, so closing takes this time even
// if help was never opened.
TEST_F(HelpViewerLifetime, ClosingWithoutViewerStillWaits) {
    HelpViewer help(launcher, "helpview");
    CloseHelpWindow(help, recordSleep());
    EXPECT_TRUE(launcher.closed.empty());
    EXPECT_EQ(sleeps, (std::vector<milliseconds>{milliseconds(500)}));
}

TEST_F(HelpViewerLifetime, FailedStartForgetsTheEarlierViewer) {
    HelpViewer help(launcher, "helpview");
    showCHMHelp(help, "/x/Tessary_ENU.html");
    // The second start fails, which has to overwrite handle 1 with 0 instead of keeping it.
    // Closing then asks no program, although the first one did start, and still waits once.
    launcher.failNext = true;
    showCHMHelp(help, "/x/Tessary_ENU.html");
    EXPECT_EQ(help.hHelpWindow, 0);
    CloseHelpWindow(help, recordSleep());
    EXPECT_TRUE(launcher.closed.empty());
    EXPECT_EQ(sleeps.size(), 1u);
}

TEST_F(HelpViewerLifetime, ViewerIsAskedToCloseOnlyOnce) {
    // A process number that was asked once may belong to another program by the next time.
    HelpViewer help(launcher, "helpview");
    showCHMHelp(help, "/x/Tessary_ENU.html");
    // This call has to clear the handle. The next one then finds nothing to close and only waits,
    // which gives one close request but two waits.
    CloseHelpWindow(help, recordSleep());
    CloseHelpWindow(help, recordSleep());
    EXPECT_EQ(launcher.closed, (std::vector<ProcessLauncher::Handle>{1}));
    EXPECT_EQ(sleeps.size(), 2u);
}

TEST_F(HelpViewerLifetime, LauncherFailuresAreIgnoredAndTheWaitStillHappens) {
    ThrowingLauncher throwing;
    HelpViewer help(throwing, "helpview");
    EXPECT_NO_THROW(showCHMHelp(help, "/x/Tessary_ENU.html"));
    EXPECT_EQ(help.hHelpWindow, 0);
    // The throwing launcher never returns a handle, so one is set by hand. Any value other than 0
    // makes closing call requestClose, whose exception must neither escape nor skip the wait.
    help.hHelpWindow = 7;
    EXPECT_NO_THROW(CloseHelpWindow(help, recordSleep()));
    EXPECT_EQ(sleeps.size(), 1u);
}

// Help > Help that no viewer shows says so, naming the help file and why: the viewer program is
// not there, or it is there and does not start.
struct HelpFailureCase {
    const char* name;
    std::string viewer;  // TESSARY_HELP_VIEWER; empty: the platform's opener
    // A failed start is what leads to a message, and programFound then picks its wording: false
    // gives "No program to open it was found", true gives "failed to start".
    bool startFails;
    bool programFound;
    std::string reason;  // "" : no message
};

void PrintTo(const HelpFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpWithoutViewer : public HelpViewerLifetime,
                          public ::testing::WithParamInterface<HelpFailureCase> {};

TEST_P(HelpWithoutViewer, SaysWhyNamingTheHelpFile) {
    const HelpFailureCase& c = GetParam();
    add(helpName("_ENU"));
    languages.programFolder = folder.path();
    HelpViewer help(launcher, c.viewer);
    help.htmlHelp = nullptr;  // the viewer program, on every platform
    // Both settings have to be in place before the menu call, which starts the viewer and reports
    // a failure at once.
    launcher.failNext = c.startFails;
    launcher.programsFound = c.programFound;

    mnuHelp_Click(help, dialogs);

    // This holds for the failing cases too: the start is attempted even when the program cannot be
    // found, and the recorder counts attempts that fail.
    EXPECT_EQ(launcher.started.size(), 1u);
    if (c.reason.empty()) {
        EXPECT_TRUE(dialogs.shown.empty());
        return;
    }
    EXPECT_EQ(help.hHelpWindow, 0);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Cannot show the help file " + path(helpName("_ENU")) +
                                       "\r\n" + c.reason});
}

// An empty viewer name selects the platform's opener, whose name differs between systems, so the
// expected message takes it from the command itself. It is defined above the instantiation because
// a case uses it.
const std::string kOpener = helpViewerCommand("", "x").front();

INSTANTIATE_TEST_SUITE_P(
    Help, HelpWithoutViewer,
    ::testing::Values(HelpFailureCase{"Shown", "helpview", false, true, ""},
                      HelpFailureCase{"NamedViewerMissing", "helpveiw", true, false,
                                      "No program to open it was found: helpveiw"},
                      HelpFailureCase{"NamedViewerDoesNotStart", "helpview", true, true,
                                      "The program to open it failed to start: helpview"},
                      HelpFailureCase{"NoDesktopOpener", "", true, false,
                                      "No program to open it was found: " + kOpener}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewerLifetime, ALauncherThatThrowsIsAViewerThatFailedToStart) {
    add(helpName("_ENU"));
    languages.programFolder = folder.path();
    ThrowingLauncher throwing;
    // The launcher says the program exists but throws on start, so the message takes the "failed
    // to start" wording and adds the exception's text in brackets after the viewer's name.
    HelpViewer help(throwing, "helpview");
    help.htmlHelp = nullptr;
    mnuHelp_Click(help, dialogs);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Cannot show the help file " + path(helpName("_ENU")) +
                                       "\r\nThe program to open it failed to start: helpview (no "
                                       "processes)"});
}

}  // namespace
}  // namespace tessary
