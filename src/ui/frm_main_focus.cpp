// Leaving the key box. The typed key is validated and written into the row it was typed for
// before the control the user went to acts: a click is held at the window, before any control
// takes the focus; Tab and the tab-switching keys are held at the key box; a mnemonic at its
// button. A refusal drops the click or key, so the focus stays where it is.

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableView>
#include <QWindow>

#include "session/form_context.h"
#include "ui/frm_main.h"
#include "ui/key_box.h"
#include "ui/key_map_model.h"

namespace tessary {

KeyBox* frmMain::focusedKeyBox(int* tab) const {
    QWidget* focus = QApplication::focusWidget();
    for (int t = 0; t < kGridCount; ++t) {
        const KeyMapTabControls* c = builtKeyMapTab(t);
        if (focus != nullptr && c != nullptr && c->txtKeyAssignment == focus) {
            *tab = t;
            return c->txtKeyAssignment;
        }
    }
    return nullptr;
}

bool frmMain::clickMovesFocusFrom(const KeyBox* box, QWidget* target) const {
    if (target == nullptr || target == box || box->isAncestorOf(target)) {
        return false;
    }
    for (QWidget* w = target; w != nullptr && w != this; w = w->parentWidget()) {
        if (qobject_cast<QMenuBar*>(w) != nullptr) {
            return false;  // menu commands leave the focus in the key box
        }
        if (!w->isEnabled()) {
            return false;
        }
        if ((w->focusPolicy() & Qt::ClickFocus) != 0 || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QTabBar*>(w)) {
            return true;
        }
    }
    return false;
}

bool frmMain::keyLeavesKeyBox(const QKeyEvent& event) const {
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return (event.modifiers() & Qt::ControlModifier) != 0;  // the next or previous tab
        default:
            return false;
    }
}

bool frmMain::mayPressProceed(const QPointF& windowPos) {
    int tab = -1;
    KeyBox* box = focusedKeyBox(&tab);
    if (box == nullptr) {
        return true;
    }
    const QPoint local = windowPos.toPoint();
    QWidget* target = childAt(local);
    if (!clickMovesFocusFrom(box, target)) {
        return true;
    }

    // What the click aims at, as the user saw it before the validation changed anything.
    int aimedTab = -1;
    std::string aimedToken;
    QPoint viewPos;
    for (int t = 0; t < kGridCount; ++t) {
        const KeyMapTabControls* c = builtKeyMapTab(t);
        QWidget* viewport = c != nullptr ? c->gridKeyMap->viewport() : nullptr;
        if (viewport != nullptr && (target == viewport || viewport->isAncestorOf(target))) {
            viewPos = viewport->mapFrom(this, local);
            const QModelIndex index = c->gridKeyMap->indexAt(viewPos);
            const int row = index.isValid() ? KeyMapTableModel::gridRow(index.row()) : 0;
            if (row >= 1 && row < m_ctx.editor.grid(t).rows()) {
                aimedTab = t;
                aimedToken = m_ctx.editor.grid(t).text(row, Column::ActionToken);
            }
        }
    }
    auto* button = qobject_cast<QAbstractButton*>(target);
    const bool checkable = button != nullptr && button->isCheckable();
    const bool wasChecked = checkable && button->isChecked();

    if (!txtKeyAssignment_Validate(m_panels, tab)) {
        return false;
    }

    if (aimedTab >= 0) {
        // An empty key sends its row to the unvoiced block, so another row may now be under the
        // pointer: the row the user clicked is the one selected.
        const QModelIndex now = builtKeyMapTab(aimedTab)->gridKeyMap->indexAt(viewPos);
        const KeyMapGrid& grid = m_ctx.editor.grid(aimedTab);
        const int row = now.isValid() ? KeyMapTableModel::gridRow(now.row()) : 0;
        if (row < 1 || row >= grid.rows() || grid.text(row, Column::ActionToken) != aimedToken) {
            selectGridRow(m_panels, aimedTab, grid.findRow(aimedToken, false));
            return false;
        }
    }
    if (checkable && button->isChecked() != wasChecked) {
        // The validation has set the box already (an empty key is never voiced); a click now
        // would undo what the user meant to do.
        return false;
    }
    return true;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == windowHandle()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            return !mayPressProceed(static_cast<QMouseEvent*>(event)->position());
        }
        return false;
    }
    if (auto* box = qobject_cast<KeyBox*>(watched)) {
        const int tab = box->property("index").toInt();
        if (type == QEvent::KeyPress && keyLeavesKeyBox(*static_cast<QKeyEvent*>(event))) {
            return !txtKeyAssignment_Validate(m_panels, tab);
        }
        if (type == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another program or opening a menu is no leaving of the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason) {
                txtKeyAssignment_LostFocus(m_panels, tab);
            }
        }
        return false;
    }
    if (type == QEvent::Shortcut && qobject_cast<QAbstractButton*>(watched) != nullptr) {
        int tab = -1;
        if (focusedKeyBox(&tab) != nullptr) {
            return !txtKeyAssignment_Validate(m_panels, tab);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tessary
