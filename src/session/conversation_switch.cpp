#include "session/conversation_switch.h"

#include "i18n/localize.h"
#include "session/form_context.h"
#include "session/startup.h"

namespace tessary {

namespace {
constexpr long kDiscardAndSwitch = 1174;  // "There are pending changes to the current key map ..."
}

long windowTitleId(int conversation) {
    switch (conversation) {
        case 1:
            return 1024;  // "Editing - Custom Keypad Mapping"
        case 2:
            return 1167;  // "Editing - Custom Keypad Mapping 2"
        default:
            return 1168;  // "Editing - Custom Keypad Mapping 3"
    }
}

std::string windowTitle(int conversation) {
    return mymyLoadString(windowTitleId(conversation));
}

bool switchCustomConversation(FormContext& ctx, int conversation) {
    if (ctx.editor.selectedConversation() == conversation) {
        return false;
    }
    if (ctx.editor.pendingChanges() && !ctx.dialogs.ask(mymyLoadString(kDiscardAndSwitch))) {
        return false;
    }
    ctx.editor.setSelectedConversation(conversation);
    if (!LoadScriptPaths(ctx)) {
        return true;  // the program ends
    }
    LoadKeyMapInfo(ctx);
    // Whatever was pending belonged to the conversation left (and was discarded, if asked); the
    // one now loaded is as its scripts hold it. The reload's own setup ticks are no edit.
    ctx.editor.setPendingChanges(false);
    return true;
}

}  // namespace tessary
