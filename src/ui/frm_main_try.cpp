// View > Try as Subscriber...: the walk over the key map, in a window of its own beside the main
// window.

#include <QAction>
#include <QMenu>
#include <QRect>
#include <QScreen>
#include <algorithm>

#include "i18n/string_ids.h"
#include "session/form_context.h"
#include "ui/design_controls.h"
#include "ui/dlg_try_subscriber.h"
#include "ui/frm_main.h"
#include "ui/ui_text.h"

namespace tessary {

void frmMain::buildTryMenuItem() {
    mnuTrySubscriber =
        named(mnuView->addAction(QStringLiteral("Try as Subscriber...")), "mnuTrySubscriber");
    mnuTrySubscriber->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(mnuTrySubscriber, &QAction::triggered, this, [this] { mnuTrySubscriber_Click(); });
}

void frmMain::captionTryMenuItem() {
    mnuTrySubscriber->setText(uiText(ids::kTryMenuCaption));
}

void frmMain::mnuTrySubscriber_Click() {
    if (m_tryBox == nullptr) {
        m_tryBox = new dlgTrySubscriber(m_ctx.editor, m_ctx.host, m_ctx.dialogs, {}, this);
        // First over the middle of the window; where the user puts it, it stays.
        QRect place = m_tryBox->frameGeometry();
        place.moveCenter(frameGeometry().center());
        if (const QScreen* shown = screen(); shown != nullptr) {
            const QRect room = shown->availableGeometry();
            place.moveLeft(
                std::max(room.left(), std::min(place.left(), room.right() - place.width())));
            place.moveTop(
                std::max(room.top(), std::min(place.top(), room.bottom() - place.height())));
        }
        m_tryBox->move(place.topLeft());
    }
    m_tryBox->refresh();
    m_tryBox->show();
    m_tryBox->raise();
    m_tryBox->activateWindow();
}

}  // namespace tessary
