#include "session/conversation_switch.h"

#include <exception>
#include <vector>

#include "host/script_set.h"
#include "i18n/localize.h"
#include "platform/files.h"
#include "session/form_context.h"
#include "session/startup.h"

namespace tessary {

namespace {

constexpr long kDiscardAndSwitch = 1174;  // "There are pending changes to the current key map ..."
constexpr long kCannotFind = 1012;        // "Cannot find "
constexpr long kFileIsNecessary = 1152;   // "This file is necessary for the custom mapping ..."
constexpr long kStaysLoaded = 3057;       // "The key map you were editing stays loaded."

// The first script of the conversation that is not there; empty when every one is (or the
// folder cannot be told, which the load reports as at start-up).
std::string missingScriptOf(FormContext& ctx, int conversation) {
    std::string folder;
    try {
        folder = ctx.host.strGetScriptPath();
    } catch (const std::exception&) {
        return {};
    }
    if (folder.empty()) {
        return {};
    }
    const ConversationScriptNames& names = conversationScriptNames(conversation);
    std::vector<const char*> files{names.menu, names.message};
    if (ctx.editor.tabOffered(kSetupTab)) {
        files.push_back(names.setup);
    }
    for (const char* name : files) {
        if (!fileExists(folder + name)) {
            return folder + name;
        }
    }
    return {};
}

}  // namespace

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
    // Only a start-up without its scripts ends the program: a conversation chosen later whose
    // script is missing leaves the one shown, and its pending changes, as they are.
    if (const std::string missing = missingScriptOf(ctx, conversation); !missing.empty()) {
        ctx.dialogs.fail(mymyLoadString(kCannotFind) + missing + "\r\n" +
                         mymyLoadString(kFileIsNecessary) + "\r\n" + mymyLoadString(kStaysLoaded));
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
