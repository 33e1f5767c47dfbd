#include "i18n/start_failure.h"

#include <vector>

#include "i18n/localize.h"
#include "platform/process.h"

namespace tessary {

namespace {

constexpr long kNoProgram = 2055;      // "No program to open it was found: "
constexpr long kProgramFailed = 2056;  // "The program to open it failed to start: "
constexpr long kOpenerFailed = 3050;   // "The program to open it could not show it: "

}  // namespace

std::string startFailureReason(const ProcessLauncher& launcher, const std::string& program,
                               const std::string& error) {
    if (!launcher.findsProgram(program)) {
        return mymyLoadString(kNoProgram) + program;
    }
    std::string reason = mymyLoadString(kProgramFailed) + program;
    if (!error.empty()) {
        reason += " (" + error + ")";
    }
    return reason;
}

std::string openerEndReason(const std::string& program, int exitCode) {
    return mymyLoadString(kOpenerFailed) + program + " (" + std::to_string(exitCode) + ")";
}

bool openerExitTells(const std::string& program) {
    const std::vector<std::string> opener = desktopOpenCommand("");
    return desktopOpenerExitTells() && !opener.empty() && program == opener[0];
}

bool openerFailed(const std::string& program, int exitCode) {
    return exitCode != 0 && openerExitTells(program);
}

}  // namespace tessary
