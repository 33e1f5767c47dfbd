// The buttons and menu commands of the main window.

#include <QAction>

#include "session/conversation_switch.h"
#include "session/form_context.h"
#include "session/save_backup.h"
#include "session/save_sequence.h"

#include "docs/pdf_guide.h"
#include "i18n/help.h"
#include "presets/reset_commands.h"
#include "ui/frm_about.h"
#include "ui/frm_main.h"

namespace tessary {

void frmMain::cmdSave_Click() {
    SaveServices services{m_services.checksum, m_services.clock, m_services.busy,
                          m_services.launcher};
    tessary::cmdSave_Click(m_ctx, services);
}

namespace {

// Runs a command and tells whether it changed any grid (a reload, a reset).
template <class Command>
bool changesGrids(KeyMapEditor& editor, Command&& command) {
    bool changed = false;
    const int listener = editor.addListener(
        [&changed](EditorChange what, int) { changed = changed || what == EditorChange::Grid; });
    try {
        command();
    } catch (...) {
        editor.removeListener(listener);
        throw;
    }
    editor.removeListener(listener);
    return changed;
}

}  // namespace

void frmMain::mnuRestoreScripts_Click() {
    // Once the grids are loaded again the key box must not keep a key of the rows they replaced;
    // a command that changed nothing leaves a key being typed as it is.
    if (changesGrids(m_ctx.editor, [this] { tessary::mnuRestoreScripts_Click(m_ctx); })) {
        refreshCurrentPanel(m_panels);
    }
}

void frmMain::mnuSelectConversation_Click(int conversation) {
    switchCustomConversation(m_ctx, m_panels, conversation);
}

void frmMain::mnuResetKeys_Click(const QString& item) {
    if (changesGrids(m_ctx.editor,
                     [&] { tessary::mnuResetKeys_Click(m_ctx, item.toStdString()); })) {
        refreshCurrentPanel(m_panels);
    }
}

void frmMain::mnuWalletCard_Click(const QString& item) {
    GenerateStoredUserGuide(makeDocumentContext(m_ctx, &m_services.launcher), item.toStdString());
}

void frmMain::mnuHelp_Click() {
    // The system's help viewer of Windows opens over its owner window.
    m_services.help.owner = static_cast<HtmlHelpViewer::Window>(winId());
    tessary::mnuHelp_Click(m_services.help, m_ctx.dialogs);
}

void frmMain::mnuAbout_Click() {
    if (m_about == nullptr) {
        m_about = new frmAbout(m_services.languages, m_ctx.dialogs, this);
    }
    m_about->open();  // modal over the main window, hidden again by OK
}

}  // namespace tessary
