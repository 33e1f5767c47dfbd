#include "session/conversation_switch.h"

#include <exception>
#include <vector>

#include "host/script_set.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/files.h"
#include "session/form_context.h"
#include "session/startup.h"

namespace tessary {

namespace {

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
            return ids::kWindowTitleText;
        case 2:
            return ids::kWindowTitleText2;
        default:
            return ids::kWindowTitleText3;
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
        ctx.dialogs.fail(mymyLoadString(ids::kCannotFind) + missing + "\r\n" +
                         mymyLoadString(ids::kFileIsNecessary) + "\r\n" +
                         mymyLoadString(ids::kStaysLoaded));
        return false;
    }
    if (ctx.editor.pendingChanges() && !ctx.dialogs.ask(mymyLoadString(ids::kDiscardAndSwitch))) {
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
