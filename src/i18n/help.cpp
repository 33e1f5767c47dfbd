#include "i18n/help.h"

#include <cstdlib>
#include <exception>

#include "i18n/localize.h"
#include "i18n/start_failure.h"
#include "i18n/string_ids.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace tessary {

namespace {

// Help files are named after the program itself, whatever its file is called.
constexpr const char* kHelpFileStem = "Tessary";
constexpr const char* kEnglishCode = "ENU";

std::string helpFile(const std::string& folder, const std::string& suffix) {
    return joinPath(folder, std::string(kHelpFileStem) + suffix + "." + kHelpFileExtension);
}

// The path of an existing file as it is spelled on disk; empty when there is none.
std::string existingFile(const std::string& path) {
    return fileExists(path) ? resolvePath(path) : std::string();
}

// The system's HTML Help viewer shows the help unless a viewer program is named.
bool usesHtmlHelp(const HelpViewer& help) {
    return help.htmlHelp != nullptr && help.program.empty();
}

}  // namespace

std::string getHelpFileName(const std::string& folder, std::uint32_t lcid) {
    std::string found;
    ignoringFailures(
        [&] { found = existingFile(helpFile(folder, "_" + LanguageCodeFromLCID(lcid))); });
    if (found.empty()) {
        ignoringFailures(
            [&] { found = existingFile(helpFile(folder, std::string("_") + kEnglishCode)); });
    }
    if (found.empty()) {
        ignoringFailures([&] {
            const std::string neutral = helpFile(folder, "");
            found = existingFile(neutral);
            if (found.empty()) {
                found = neutral;
            }
        });
    }
    return found;
}

std::string getHelpFileName() {
    const LanguageState& state = languageState();
    return getHelpFileName(state.programFolder, state.lngLanguageID);
}

std::string configuredHelpViewer() {
    const char* value = std::getenv(kHelpViewerVariable);
    return value ? std::string(value) : std::string();
}

std::vector<std::string> helpViewerCommand(const std::string& viewer, const std::string& file,
                                           std::optional<long> contextId) {
#ifdef _WIN32
    // The HTML Help viewer opens a compiled help file, at a mapped topic when asked for one.
    std::vector<std::string> argv{viewer.empty() ? std::string("hh.exe") : viewer};
    if (contextId) {
        argv.push_back("-mapid");
        argv.push_back(std::to_string(*contextId));
    }
    argv.push_back(file);
    return argv;
#else
    // Plain HTML pages have no topic map: the whole page opens. A file name that starts with "-"
    // must not be taken for an option of the viewer.
    (void)contextId;
    const std::string argument = !file.empty() && file[0] == '-' ? "./" + file : file;
    if (viewer.empty()) {
        return desktopOpenCommand(argument);
    }
    return {viewer, argument};
#endif
}

std::string showCHMHelp(HelpViewer& help, const std::string& file, std::optional<long> contextId,
                        std::function<void(const std::string& reason)> failedLater) {
    help.hHelpWindow = 0;
    if (usesHtmlHelp(help)) {
        ignoringFailures([&] {
            help.hHelpWindow =
                contextId ? help.htmlHelp->htmlHelp(help.owner, file, kHelpContext,
                                                    static_cast<std::uint32_t>(*contextId))
                          : help.htmlHelp->htmlHelp(help.owner, file, kHelpDisplayTopic, 0);
        });
        return help.hHelpWindow != 0 ? std::string() : mymyLoadString(ids::kHtmlHelpDidNotOpen);
    }
    StartRequest request;
    request.argv = helpViewerCommand(help.program, file, contextId);
    if (failedLater && openerExitTells(request.argv.front())) {
        request.whenEnded = [program = request.argv.front(),
                             failedLater = std::move(failedLater)](int exitCode) {
            if (openerFailed(program, exitCode)) {
                failedLater(openerEndReason(program, exitCode));
            }
        };
    }
    std::string error;
    try {
        help.hHelpWindow = help.launcher->start(request, &error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (help.hHelpWindow != 0) {
        return {};
    }
    std::string reason;
    ignoringFailures(
        [&] { reason = startFailureReason(*help.launcher, request.argv.front(), error); });
    return reason.empty() ? error : reason;
}

void mnuHelp_Click(HelpViewer& help, Dialogs& dialogs) {
    std::string file;
    ignoringFailures([&] { file = getHelpFileName(); });
    const auto warn = [&dialogs, file](const std::string& problem) {
        dialogs.warn(mymyLoadString(ids::kCannotShowHelp) + file + "\r\n" + problem);
    };
    const std::string problem = showCHMHelp(help, file, std::nullopt, warn);
    if (!problem.empty()) {
        warn(problem);
    }
}

void CloseHelpWindow(HelpViewer& help, const SleepFor& sleep) {
    ignoringFailures([&] {
        const ProcessLauncher::Handle viewer = help.hHelpWindow;
        help.hHelpWindow = 0;
        // A viewer that is gone already answers false: nothing more to do then.
        if (viewer != 0 && usesHtmlHelp(help)) {
            help.htmlHelp->closeWindow(viewer);
        } else if (viewer != 0) {
            help.launcher->requestClose(viewer);
        }
    });
    ignoringFailures([&] {
        if (sleep) {
            sleep(kHelpViewerCloseWait);
        }
    });
}

}  // namespace tessary
