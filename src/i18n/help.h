#pragma once
// Help display: the help file of the current language, shown in the help viewer, and the viewer
// closed again when the program ends.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "i18n/html_help.h"
#include "platform/dialogs.h"
#include "platform/process.h"

namespace tessary {

// The help file format the platform's viewer shows: compiled HTML help on Windows, plain HTML
// pages that any browser opens elsewhere.
#ifdef _WIN32
inline constexpr const char* kHelpFileExtension = "chm";
#else
inline constexpr const char* kHelpFileExtension = "html";
#endif

// The environment variable that names the help viewer program; unset or empty: the desktop's own
// opener shows the file.
inline constexpr const char* kHelpViewerVariable = "TESSARY_HELP_VIEWER";

// How long closing the help waits for the viewer to shut down before the program ends.
inline constexpr std::chrono::milliseconds kHelpViewerCloseWait{500};

// Waiting as a service, so that tests need not wait.
using SleepFor = std::function<void(std::chrono::milliseconds)>;

// The help viewer the program starts. hHelpWindow is the process of the viewer started last: the
// handle that closing the help asks to end. On Windows, when no viewer program is named, the
// system's HTML Help viewer shows the help instead, and hHelpWindow is the window it opened.
struct HelpViewer {
    explicit HelpViewer(ProcessLauncher& launcher, std::string program = {})
        : launcher(&launcher), program(std::move(program)) {}

    ProcessLauncher* launcher;
    std::string program;                      // the viewer program; empty: the platform's viewer
    ProcessLauncher::Handle hHelpWindow = 0;  // 0: none started, or the last start failed
    HtmlHelpViewer* htmlHelp = systemHtmlHelpViewer();  // null where the platform has none
    HtmlHelpViewer::Window owner = 0;                   // the main window, owner of the viewer
};

// The help file of the language `lcid` in `folder`: Tessary_<code>.<ext> when it exists, else
// Tessary_ENU.<ext>, else Tessary.<ext> (returned even when it does not exist, so the viewer
// reports it). Files are found as Windows finds them, whatever their letter case.
std::string getHelpFileName(const std::string& folder, std::uint32_t lcid);
// The same for the folder and the language (lngLanguageID) of the language state in force.
std::string getHelpFileName();

// The viewer program named by TESSARY_HELP_VIEWER; empty when none is set.
std::string configuredHelpViewer();
// The argument vector that shows `file`: the viewer program with the file, or the desktop's opener
// when no viewer is given. The file is always one argument of its own, never read by a shell.
std::vector<std::string> helpViewerCommand(const std::string& viewer, const std::string& file,
                                           std::optional<long> contextId = std::nullopt);

// Opens `file` in the help viewer (at the topic of `contextId` where the format has topics) and
// remembers the viewer in hHelpWindow, 0 when it could not be started. Returns why no viewer
// shows the file, in the current language; empty when one was started. Never throws. The desktop's
// opener may start and then fail: `failedLater` is then told why, once the launcher's pollEnded()
// sees it end.
std::string showCHMHelp(HelpViewer& help, const std::string& file,
                        std::optional<long> contextId = std::nullopt,
                        std::function<void(const std::string& reason)> failedLater = {});

// Help > Help: the help file of the current language in the viewer. When no viewer shows it, a
// message names the file and says why ("Cannot show the help file <file>", then the reason), also
// when the desktop's opener started but could not show it.
void mnuHelp_Click(HelpViewer& help, Dialogs& dialogs);

// Asks the viewer started last to close, if there is one, then waits kHelpViewerCloseWait through
// `sleep` whether or not there was one. The viewer is forgotten, so it is never asked twice.
// Failures are ignored: the program ends all the same.
void CloseHelpWindow(HelpViewer& help, const SleepFor& sleep);

}  // namespace tessary
