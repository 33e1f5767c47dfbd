/*
 * Gives the window its Edit menu and the context menus that revert a grid row or a tab. Undo and
 * redo mirror the editor's history: listeners on the editor and the side panels call
 * mirrorHistory, which sets their texts and whether they are enabled. A key typed but not yet
 * written counts as a step, so both commands commit it first. A context menu notes its tab and row
 * before it opens, and its action reads them when triggered.
 */
#include "ui/edit_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include "i18n/string_ids.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"
#include "keymap/side_panel.h"
#include "platform/failure.h"
#include "ui/design_controls.h"
#include "ui/key_map_tab_page.h"
#include "ui/ui_text.h"

namespace tessary {

// The parent must not be null, as it also carries the shortcuts. The English texts stand until
// applyCaptions replaces them.
EditCommands::EditCommands(KeymapContext& ctx, SidePanels& panels, QMenuBar* bar, QAction* before,
                           QTabWidget* tabs, const std::array<KeyMapTabPage*, kGridCount>& pages,
                           QWidget* parent)
    : QObject(parent), m_ctx(ctx), m_panels(panels), m_tabs(tabs) {
    mnuEdit = named(new QMenu(QStringLiteral("Edit"), parent), "mnuEdit");
    bar->insertMenu(before, mnuEdit);
    mnuUndo = named(mnuEdit->addAction(QStringLiteral("Undo")), "mnuUndo");
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = named(mnuEdit->addAction(QStringLiteral("Redo")), "mnuRedo");
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The window's own: the shortcuts work whichever tab or control has the focus.
    parent->addAction(mnuUndo);
    parent->addAction(mnuRedo);
    connect(mnuUndo, &QAction::triggered, this, [this] { undo(); });
    connect(mnuRedo, &QAction::triggered, this, [this] { redo(); });

    mnuGridRow = named(new QMenu(parent), "mnuGridRow");
    mnuRevertRow =
        named(mnuGridRow->addAction(QStringLiteral("Revert to stored value")), "mnuRevertRow");
    connect(mnuRevertRow, &QAction::triggered, this, [this] {
        // A negative tab means that no menu has noted one, so there is nothing to revert.
        if (m_menuTab >= 0) {
            revertRow(m_ctx, m_menuTab, m_menuRow);
        }
    });
    mnuTab = named(new QMenu(parent), "mnuTab");
    mnuRevertTab =
        named(mnuTab->addAction(QStringLiteral("Revert all changes on this tab")), "mnuRevertTab");
    connect(mnuRevertTab, &QAction::triggered, this, [this] {
        if (m_menuTab >= 0) {
            revertTab(m_ctx, m_menuTab);
        }
    });

    for (KeyMapTabPage* page : pages) {
        connect(page, &KeyMapTabPage::rowMenuRequested, this, &EditCommands::showRowMenu);
    }
    QTabBar* tabBar = tabs->tabBar();
    tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabBar, &QWidget::customContextMenuRequested, this, [this, tabBar](const QPoint& pos) {
        const int index = tabBar->tabAt(pos);
        // A click on the bar beside the tabs names no tab and opens no menu.
        if (index < 0) {
            return;
        }
        // The tab's number comes from its page's property, not from its position in the bar, so
        // the two need not agree.
        const int tab = m_tabs->widget(index)->property("index").toInt();
        showTabMenu(tab, tabBar->mapToGlobal(pos));
    });

    // The current tab and row matter too, because the undo text for a typed key names the action
    // of the current row.
    m_editorListener = m_ctx.editor.addListener([this](EditorChange what, int) {
        if (what == EditorChange::History || what == EditorChange::CurrentTab ||
            what == EditorChange::CurrentRow || what == EditorChange::Grid) {
            mirrorHistory();
        }
    });
    m_panelListener = m_panels.addListener([this](PanelChange what, int) {
        if (what == PanelChange::KeyText) {
            mirrorHistory();
        }
    });
    mirrorHistory();
}

EditCommands::~EditCommands() {
    // Both callbacks capture this object, so both have to go with it.
    m_ctx.editor.removeListener(m_editorListener);
    m_panels.removeListener(m_panelListener);
}

// Each caption is set on its own, so one that fails keeps its old text and does not stop the
// others. mirrorHistory renews the texts of undo and redo.
void EditCommands::applyCaptions() {
    ignoringFailures([&] { mnuEdit->setTitle(uiText(ids::kEditMenuCaption)); });
    ignoringFailures([&] { mnuRevertRow->setText(uiText(ids::kRevertRowCaption)); });
    ignoringFailures([&] { mnuRevertTab->setText(uiText(ids::kRevertTabCaption)); });
    ignoringFailures([&] { mirrorHistory(); });
}

void EditCommands::mirrorHistory() {
    const KeyMapEditor& editor = m_ctx.editor;
    const int tab = editor.currentTab();
    // The range is checked first, since the tab is then used to ask the panels and to fetch the
    // grid.
    if (tab >= 0 && tab < kGridCount && m_panels.holdsTypedKey(tab)) {
        // A key typed and not yet written is the step undo takes first (it writes it, then
        // undoes it); writing it would drop whatever redo offers.
        const KeyMapGrid& grid = editor.grid(tab);
        const int r = grid.currentRow();
        EditSubject typed(EditKind::Key, tab);
        // Row 0 and rows past the end name no action: in a grid of 5 rows, 1 to 4 do. Otherwise
        // the subject keeps only its tab.
        if (r >= 1 && r < grid.rows()) {
            typed = EditSubject(EditKind::Key, tab, grid.text(r, Column::ActionToken),
                                grid.text(r, Column::Action));
        }
        mnuUndo->setText(QString::fromStdString(editor.undoText(typed)));
        // Enabled even with an empty history, because undo itself puts the typed key there first.
        mnuUndo->setEnabled(true);
        mnuRedo->setText(QString::fromStdString(editor.redoText()));
        mnuRedo->setEnabled(false);
        return;
    }
    mnuUndo->setText(QString::fromStdString(editor.undoText()));
    mnuUndo->setEnabled(editor.canUndo());
    mnuRedo->setText(QString::fromStdString(editor.redoText()));
    mnuRedo->setEnabled(editor.canRedo());
}

// If commitTypedKey returns false, the history is left alone.
void EditCommands::undo() {
    // A key typed and not yet written goes into the history first, so that undo takes it back.
    if (commitTypedKey(m_panels)) {
        m_ctx.editor.undo();
    }
}

// Commits first like undo, though mirrorHistory keeps the menu item disabled while a typed key is
// held.
void EditCommands::redo() {
    if (commitTypedKey(m_panels)) {
        m_ctx.editor.redo();
    }
}

// popup returns before the user chooses, so the tab and row are kept in members for the action to
// read.
void EditCommands::showRowMenu(int tab, int gridRow, const QPoint& globalPos) {
    m_menuTab = tab;
    m_menuRow = gridRow;
    mnuRevertRow->setEnabled(rowRevertible(m_ctx.editor, tab, gridRow));
    mnuGridRow->popup(globalPos);
}

void EditCommands::showTabMenu(int tab, const QPoint& globalPos) {
    m_menuTab = tab;
    // Clears the row of an earlier row menu, as a tab menu has none.
    m_menuRow = -1;
    mnuRevertTab->setEnabled(m_ctx.editor.tabChanged(tab));
    mnuTab->popup(globalPos);
}

}  // namespace tessary
