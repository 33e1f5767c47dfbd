// The buttons and menu commands of the main window.

#include <QAction>
#include <QTimer>

#include <exception>
#include <memory>

#include "session/conversation_switch.h"
#include "session/form_context.h"
#include "session/review_diff.h"
#include "session/save_backup.h"
#include "session/save_sequence.h"
#include "session/save_stamping.h"

#include "docs/pdf_guide.h"
#include "host/clock.h"
#include "i18n/help.h"
#include "platform/checksum.h"
#include "presets/reset_commands.h"
#include "ui/dlg_review_changes.h"
#include "ui/frm_about.h"
#include "ui/frm_main.h"

namespace tessary {

void frmMain::cmdSave_Click() {
    SaveServices services{m_services.checksum, m_services.clock, m_services.busy,
                          m_services.launcher};
    tessary::cmdSave_Click(m_ctx, services);
    watchStartedPrograms();
}

void frmMain::mnuReviewChanges_Click() {
    // A key typed but not yet left counts, as it does for a save; a refused one ends here.
    if (!commitTypedKey(m_panels)) {
        return;
    }
    const Clock& clock = m_services.clock;
    const SaveReview review = reviewSave(
        m_ctx,
        [&clock](const std::string& bytes) {
            return FileScriptChecksum::compute(checksumSeed(clock.now()), bytes);
        },
        false);
    if (!review.failure.empty()) {
        return;  // shown by the review; the edits stay
    }
    // The diff is made for the dialog; one too large for the memory at hand ends the review only.
    std::unique_ptr<dlgReviewChanges> dialog;
    try {
        dialog = std::make_unique<dlgReviewChanges>(review, this);
    } catch (const std::exception& e) {
        m_ctx.dialogs.fail(reviewFailureText(e));
        return;
    }
    if (dialog->exec() == QDialog::Accepted && review.outcome == SaveOutcome::Saved) {
        dialog.reset();
        cmdSave_Click();
    }
}

void frmMain::mnuRestoreScripts_Click() {
    tessary::mnuRestoreScripts_Click(m_ctx);
}

void frmMain::mnuSelectConversation_Click(int conversation) {
    switchCustomConversation(m_ctx, conversation);
}

void frmMain::mnuResetKeys_Click(const QString& item) {
    tessary::mnuResetKeys_Click(m_ctx, item.toStdString());
}

void frmMain::mnuWalletCard_Click(const QString& item) {
    GenerateStoredUserGuide(makeDocumentContext(m_ctx, &m_services.launcher), item.toStdString());
}

void frmMain::mnuHelp_Click() {
    // The system's help viewer of Windows opens over its owner window.
    m_services.help.owner = static_cast<HtmlHelpViewer::Window>(winId());
    tessary::mnuHelp_Click(m_services.help, m_ctx.dialogs);
    watchStartedPrograms();
}

void frmMain::watchStartedPrograms() {
    if (m_programWatch == nullptr) {
        m_programWatch = new QTimer(this);
        m_programWatch->setInterval(200);
        connect(m_programWatch, &QTimer::timeout, this, [this] {
            if (m_services.launcher.pollEnded() == 0) {
                m_programWatch->stop();
            }
        });
    }
    if (m_services.launcher.pollEnded() > 0) {
        m_programWatch->start();
    }
}

void frmMain::mnuAbout_Click() {
    if (m_about == nullptr) {
        m_about = new frmAbout(m_services.languages, m_ctx.dialogs, this);
    }
    m_about->open();  // modal over the main window, hidden again by OK
}

}  // namespace tessary
