#include "session/exit_application.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/failure.h"
#include "session/form_context.h"

namespace tessary {

bool ExitApplication(FormContext& ctx) {
    if (ctx.editor.pendingChanges() &&
        !ctx.dialogs.ask(mymyLoadString(ids::kPendingChangesOnExit))) {
        return false;
    }
    // The program ends all the same.
    ignoringFailures([&] { ctx.lifetime.closeHelpWindow(); });
    ctx.lifetime.endProgram();
    return true;
}

}  // namespace tessary
