#include "session/exit_application.h"

#include "session/form_context.h"
#include "i18n/localize.h"

namespace tessary {

namespace {
constexpr long kPendingChangesOnExit = 1169;
}

bool ExitApplication(FormContext& ctx) {
    if (ctx.editor.pendingChanges() && !ctx.dialogs.ask(mymyLoadString(kPendingChangesOnExit))) {
        return false;
    }
    try {
        ctx.lifetime.closeHelpWindow();
    } catch (...) {
        // The program ends all the same.
    }
    ctx.lifetime.endProgram();
    return true;
}

}  // namespace tessary
