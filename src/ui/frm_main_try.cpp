// View > Try as Subscriber...: the walk over the key map, in a window of its own beside the main
// window.

#include <QAction>
#include <QMenu>

#include "session/form_context.h"
#include "ui/design_controls.h"
#include "ui/dlg_try_subscriber.h"
#include "ui/frm_main.h"
#include "ui/ui_strings.h"

namespace tessary {

namespace {

constexpr long kTryMenuCaption = 3219;  // "Try as Subscriber..."

}  // namespace

void frmMain::buildTryMenuItem() {
    mnuTrySubscriber =
        named(mnuView->addAction(QStringLiteral("Try as Subscriber...")), "mnuTrySubscriber");
    mnuTrySubscriber->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(mnuTrySubscriber, &QAction::triggered, this, [this] { mnuTrySubscriber_Click(); });
}

void frmMain::captionTryMenuItem() {
    mnuTrySubscriber->setText(uiText(kTryMenuCaption));
}

void frmMain::mnuTrySubscriber_Click() {
    if (m_tryBox == nullptr) {
        m_tryBox = new dlgTrySubscriber(m_ctx.editor, m_ctx.host, m_ctx.dialogs, {}, this);
    }
    m_tryBox->refresh();
    m_tryBox->show();
    m_tryBox->raise();
    m_tryBox->activateWindow();
}

}  // namespace tessary
