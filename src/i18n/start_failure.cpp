#include "i18n/start_failure.h"

#include "i18n/localize.h"
#include "platform/process.h"

namespace tessary {

namespace {

constexpr long kNoProgram = 2055;      // "No program to open it was found: "
constexpr long kProgramFailed = 2056;  // "The program to open it failed to start: "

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

}  // namespace tessary
