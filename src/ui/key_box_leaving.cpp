/*
 * Holds back a mouse press or a button's mnemonic while a key box has the focus, until the typed
 * key has passed validation. Events enter at eventFilter. A press on the watched window goes to
 * mayPressProceed, which finds the focused box, decides whether the click would take the focus
 * away, notes what was aimed at, validates, and then compares the aim with what stands there now.
 * A mnemonic skips the aiming and only validates. A filter result of true swallows the event, so
 * the control never sees it. Nothing is held until watchClicks and watchMnemonic have installed
 * the filter.
 */
#include "ui/key_box_leaving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableView>
#include <QWindow>

#include "keymap/side_panel.h"
#include "ui/key_box.h"
#include "ui/key_map_model.h"
#include "ui/key_map_tab_page.h"

namespace tessary {

namespace {

const KeyMapTabControls* builtControls(const KeyMapTabPage* page) {
    return page->isBuilt() ? &page->controls() : nullptr;
}

}  // namespace

KeyBoxLeaving::KeyBoxLeaving(QWidget* window, const Pages& pages, KeyMapEditor& editor,
                             SidePanels& panels)
    : QObject(window), m_window(window), m_pages(pages), m_editor(editor), m_panels(panels) {}

void KeyBoxLeaving::watchClicks(QWindow* window) {
    // eventFilter compares against this pointer to tell the window's presses from the events of
    // the watched buttons.
    m_watchedWindow = window;
    window->installEventFilter(this);
}

void KeyBoxLeaving::watchMnemonic(QAbstractButton* button) {
    button->installEventFilter(this);
}

// Writes the tab only when it returns a box; otherwise the caller's value stays. Pages without
// controls yet are skipped.
KeyBox* KeyBoxLeaving::focusedKeyBox(int* tab) const {
    QWidget* focus = QApplication::focusWidget();
    for (int t = 0; t < kGridCount; ++t) {
        const KeyMapTabControls* c = builtControls(m_pages[static_cast<std::size_t>(t)]);
        if (focus != nullptr && c != nullptr && c->txtKeyAssignment == focus) {
            *tab = t;
            return c->txtKeyAssignment;
        }
    }
    return nullptr;
}

bool KeyBoxLeaving::clickMovesFocusFrom(const KeyBox* box, QWidget* target) const {
    if (target == nullptr || target == box || box->isAncestorOf(target)) {
        return false;
    }
    // Climbs from the innermost widget, and the first ancestor that settles the question ends the
    // walk. A click on a plain label in a frame without click focus climbs up to m_window and
    // counts as no leaving.
    for (QWidget* w = target; w != nullptr && w != m_window; w = w->parentWidget()) {
        if (qobject_cast<QMenuBar*>(w) != nullptr) {
            return false;  // menu commands leave the focus in the key box
        }
        if (!w->isEnabled()) {
            return false;
        }
        // A button or tab bar acts on a click even when its policy takes no focus by clicking, so
        // it counts as leaving too.
        if ((w->focusPolicy() & Qt::ClickFocus) != 0 || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<QTabBar*>(w)) {
            return true;
        }
    }
    return false;
}

bool KeyBoxLeaving::mayPressProceed(const QPointF& windowPos) {
    int tab = -1;
    KeyBox* box = focusedKeyBox(&tab);
    if (box == nullptr) {
        return true;
    }
    const QPoint local = windowPos.toPoint();
    QWidget* target = m_window->childAt(local);
    if (!clickMovesFocusFrom(box, target)) {
        return true;
    }

    // What the click aims at, as the user saw it before the validation changed anything.
    int aimedTab = -1;
    // The token identifies the row across the validation, which may change row numbers.
    std::string aimedToken;
    QPoint viewPos;
    for (int t = 0; t < kGridCount; ++t) {
        const KeyMapTabControls* c = builtControls(m_pages[static_cast<std::size_t>(t)]);
        QWidget* viewport = c != nullptr ? c->gridKeyMap->viewport() : nullptr;
        if (viewport != nullptr && (target == viewport || viewport->isAncestorOf(target))) {
            viewPos = viewport->mapFrom(m_window, local);
            const QModelIndex index = c->gridKeyMap->indexAt(viewPos);
            const int row = index.isValid() ? KeyMapTableModel::gridRow(index.row()) : 0;
            if (row >= 1 && row < m_editor.grid(t).rows()) {
                aimedTab = t;
                aimedToken = m_editor.grid(t).text(row, Column::ActionToken);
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
        const KeyMapTabPage* aimed = m_pages[static_cast<std::size_t>(aimedTab)];
        const QModelIndex now = aimed->controls().gridKeyMap->indexAt(viewPos);
        const KeyMapGrid& grid = m_editor.grid(aimedTab);
        const int row = now.isValid() ? KeyMapTableModel::gridRow(now.row()) : 0;
        if (row < 1 || row >= grid.rows() || grid.text(row, Column::ActionToken) != aimedToken) {
            // Example: token T is aimed at in row 5, and the validation moves row 3 to a later
            // block. T is now row 4 while row 5 holds another token, so row 4 is selected here and
            // the press is dropped, as it would select the wrong row.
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

bool KeyBoxLeaving::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_watchedWindow) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            return !mayPressProceed(static_cast<QMouseEvent*>(event)->position());
        }
        return false;
    }
    // The filter sees the mnemonic before the button does, so the typed key is in the grid by the
    // time the button acts.
    if (type == QEvent::Shortcut && qobject_cast<QAbstractButton*>(watched) != nullptr) {
        int tab = -1;
        if (focusedKeyBox(&tab) != nullptr) {
            return !txtKeyAssignment_Validate(m_panels, tab);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tessary
