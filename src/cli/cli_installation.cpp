/*
 * Builds the services of one server session, wires them into a shared context and loads the key
 * map through it. The constructor only prepares; open() must run next, as it does the start-up
 * sequence and then selects the conversation asked for. Later switches go through
 * selectConversation(), on the same context and editor.
 */
#include "cli/cli_installation.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "platform/files.h"
#include "session/conversation_switch.h"
#include "session/startup.h"

namespace tessary::cli {

namespace {

std::shared_ptr<const RegistryBackend> chosenRegistry(const InstallationOptions& options,
                                                      const std::string& folder) {
    // A registry file named in the options wins; the program folder matters only to the system
    // registry.
    if (!options.registryFile.empty()) {
        return RegFileRegistry::fromFile(options.registryFile);
    }
    return openSystemRegistry(folder);
}

}  // namespace

// Members are initialized in the order the header declares them, not the order of this list.
// m_folder must stay before m_registry, and m_checksum before m_saveServices, which dereferences
// it.
Installation::Installation(const InstallationOptions& options, std::ostream& messages)
    : m_options(options),
      m_dialogs(messages, options.answerYes, options.openViewer),
      m_folder(options.programFolder.empty() ? programFolder() : options.programFolder),
      m_registry(chosenRegistry(options, m_folder)),
      m_host(RegistryAPI(m_registry), m_dialogs),
      m_ctx{{{m_editor, m_host, m_dialogs}, m_folder}, m_lifetime},
      m_panels(m_ctx),
      m_checksum(makeSystemScriptChecksum()),
      m_saveServices{*m_checksum, m_clock, m_busy, m_launcher},
      m_languagesInForce(m_languages, m_dialogs) {
    // The language libraries beside the program give the messages their language, as in the
    // window; the lookup's own failures are messages too.
    m_ctx.readOnly = options.readOnly;
    // The context points into this object, which is why copying is deleted.
    m_ctx.commandLock = &m_lock;
    m_languages.programFolder = m_folder;
    m_languages.programFileName = kApplicationTitle;
    InitalizeLanguages(m_languages, m_dialogs);
}

bool Installation::open() {
    // The load can return true and still have ended the program or met an interrupted save, so all
    // three are tested.
    if (!Form_Load(m_ctx) || m_lifetime.ended() || m_ctx.interruptedSavePending) {
        return false;
    }
    return selectConversation(m_options.conversation);
}

bool Installation::selectConversation(int conversation) {
    if (conversation == m_editor.selectedConversation()) {
        return true;
    }
    if (!m_editor.menuOffered(OfferedMenu::SelectKeyMap)) {
        m_conversationNotOffered = true;
        m_dialogs.inform(mymyLoadString(ids::kNoConversationChoice));
        return false;
    }
    return switchCustomConversation(m_ctx, conversation) && !m_lifetime.ended();
}

}  // namespace tessary::cli
