#pragma once
// The Edit menu (undo and redo of the editor's history) and the context menus that put rows and
// tabs back to their stored state. All of it in one place: the window adds the menu and hands
// over its pages and tab control.

#include <QObject>
#include <QPoint>
#include <array>

#include "keymap/key_map_editor.h"

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace tessary {

struct KeymapContext;
class KeyMapTabPage;
class SidePanels;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // The Edit menu goes into `bar` before `before` (nullptr: at the end).
    EditCommands(KeymapContext& ctx, SidePanels& panels, QMenuBar* bar, QAction* before,
                 QTabWidget* tabs, const std::array<KeyMapTabPage*, kGridCount>& pages,
                 QWidget* parent);
    ~EditCommands() override;

    QMenu* editMenu() const { return mnuEdit; }
    QAction* undoAction() const { return mnuUndo; }
    QAction* redoAction() const { return mnuRedo; }
    QMenu* rowMenu() const { return mnuGridRow; }
    QMenu* tabMenu() const { return mnuTab; }

    // Texts of the current language on every item.
    void applyCaptions();

    // What the items do, for the menus and shortcuts.
    void undo();
    void redo();
    // The context menus, shown at `globalPos` for a row (made current) or a tab.
    void showRowMenu(int tab, int gridRow, const QPoint& globalPos);
    void showTabMenu(int tab, const QPoint& globalPos);

private:
    void mirrorHistory();

    KeymapContext& m_ctx;
    SidePanels& m_panels;
    QTabWidget* m_tabs;
    int m_editorListener = 0;
    int m_panelListener = 0;
    int m_menuTab = -1;
    int m_menuRow = -1;

    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QMenu* mnuGridRow = nullptr;
    QAction* mnuRevertRow = nullptr;
    QMenu* mnuTab = nullptr;
    QAction* mnuRevertTab = nullptr;
};

}  // namespace tessary
