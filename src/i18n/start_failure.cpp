#include "i18n/start_failure.h"

#include <vector>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/process.h"

namespace tessary {

std::string startFailureReason(const ProcessLauncher& launcher, const std::string& program,
                               const std::string& error) {
    if (!launcher.findsProgram(program)) {
        return mymyLoadString(ids::kNoProgram) + program;
    }
    std::string reason = mymyLoadString(ids::kProgramFailed) + program;
    if (!error.empty()) {
        reason += " (" + error + ")";
    }
    return reason;
}

std::string openerEndReason(const std::string& program, int exitCode) {
    return mymyLoadString(ids::kOpenerFailed) + program + " (" + std::to_string(exitCode) + ")";
}

bool openerExitTells(const std::string& program) {
    const std::vector<std::string> opener = desktopOpenCommand("");
    return desktopOpenerExitTells() && !opener.empty() && program == opener[0];
}

bool openerFailed(const std::string& program, int exitCode) {
    return exitCode != 0 && openerExitTells(program);
}

}  // namespace tessary
