#pragma once
// The command line's view of one server installation: the same services, state and start-up
// sequence as the window program, with message boxes on standard error.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_dialogs.h"
#include "host/busy_indicator.h"
#include "host/clock.h"
#include "host/host_environment.h"
#include "host/program_lifetime.h"
#include "i18n/localize.h"
#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"
#include "platform/checksum.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "session/form_context.h"
#include "session/save_sequence.h"

namespace tessary::cli {

struct InstallationOptions {
    std::string registryFile;   // Linux: the export to read instead of $TESSARY_REGISTRY
    std::string programFolder;  // templates, documents, backups; empty: the program's own folder
    int conversation = 1;
    bool answerYes = false;
    // The command only reads (check, show, export, a dry run): nothing is written, not even the
    // completion of an interrupted save.
    bool readOnly = false;
    bool openViewer = false;  // --open: the HTML document is shown after a save that made it
};

// Without a window there is nothing to close and nothing to end but the command.
class CommandLifetime : public ProgramLifetime {
public:
    void closeHelpWindow() override {}
    void endProgram() override { m_ended = true; }
    bool ended() const { return m_ended; }

private:
    bool m_ended = false;
};

class Installation {
public:
    Installation(const InstallationOptions& options, std::ostream& messages);
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // The start-up sequence, then the conversation asked for. False (the reason shown) when the
    // server cannot be edited: no server, an unsupported one, a missing script, a conversation the
    // server does not offer.
    bool open();
    // Loads another of the three custom conversations; false (the reason shown) when the server
    // offers no choice or its scripts are missing.
    bool selectConversation(int conversation);
    // Whether open() failed because the server offers no other conversation than the first.
    bool conversationNotOffered() const { return m_conversationNotOffered; }

    FormContext& context() { return m_ctx; }
    const FormContext& context() const { return m_ctx; }
    KeyMapEditor& editor() { return m_editor; }
    HostEnvironment& host() { return m_host; }
    SidePanels& panels() { return m_panels; }
    StreamDialogs& dialogs() { return m_dialogs; }
    SaveServices& saveServices() { return m_saveServices; }
    ScriptChecksum& checksum() { return *m_checksum; }
    const Clock& clock() const { return m_clock; }

private:
    InstallationOptions m_options;
    StreamDialogs m_dialogs;
    std::string m_folder;
    std::shared_ptr<const RegistryBackend> m_registry;
    CommandLifetime m_lifetime;
    KeyMapEditor m_editor;
    HostEnvironment m_host;
    FormContext m_ctx;
    SidePanels m_panels;
    std::unique_ptr<ScriptChecksum> m_checksum;
    SystemClock m_clock;
    NoBusyIndicator m_busy;
    SystemProcessLauncher m_launcher;
    SaveServices m_saveServices;
    LanguageState m_languages;
    LanguageStateInForce m_languagesInForce;
    ServerLock m_lock;  // from the load to the save of a command that writes
    bool m_conversationNotOffered = false;
};

}  // namespace tessary::cli
