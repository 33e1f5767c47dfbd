#pragma once
// One key map tab: its grid, the key box, the order spinner, the don't-voice box and the action
// description. The page follows the editor's grid and the tab's side panel and forwards clicks,
// typing and leaving the key box to the side panel's handlers. Its controls are made when the
// page is first shown (or asked for), so that the window comes up without building six pages
// nobody has looked at yet.

#include <QString>
#include <vector>

#include "keymap/conflicts.h"
#include "keymap/key_map_editor.h"
#include "keymap/side_panel.h"
#include "ui/tab_page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableView;

namespace tessary {

class KeyBox;
class KeyMapTableModel;
class MirrorDepth;
class SubscriberViews;
class UpDownSpinner;

struct KeyMapTabControls {
    QLabel* LabelTabDescription = nullptr;
    // The grid and, beside it, what the subscriber meets (the keypad, the spoken menu); the
    // user may narrow either.
    QSplitter* splitKeyMap = nullptr;
    QTableView* gridKeyMap = nullptr;
    SubscriberViews* subscriberViews = nullptr;
    KeyMapTableModel* model = nullptr;
    QGroupBox* labelKeyMap = nullptr;
    KeyBox* txtKeyAssignment = nullptr;
    QLabel* lblKeyMap = nullptr;
    QLabel* lblKeyConflict = nullptr;  // what the key in the box collides with
    QGroupBox* frameMenuOrder = nullptr;
    UpDownSpinner* UpDownMenuOrder = nullptr;
    QCheckBox* chkDontVoiceAction = nullptr;
    QGroupBox* frameDescription = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    // Over the grid while its last load found no script it could read: why the tab is empty.
    QLabel* lblLoadProblem = nullptr;
};

class KeyMapTabPage : public TabPage {
    Q_OBJECT
public:
    // `mirroring` is the window's: while it is active, signals of the controls are not input.
    KeyMapTabPage(int tab, KeyMapEditor& editor, SidePanels& panels, MirrorDepth& mirroring,
                  QWidget* parent = nullptr);
    ~KeyMapTabPage() override;

    int tab() const { return m_tab; }
    // The controls; null pointers until the page is made.
    const KeyMapTabControls& controls() const { return m_controls; }

    // Room beyond the design's page size: the grid takes it, the side panel moves right and the
    // description grows downwards.
    void setExtraRoom(QSize extra);
    // The page's controls in the order Tab reaches them: the grid and the side panel as designed,
    // then the keypad (its tab bar first, then its keys) or the spoken menu beside the grid.
    QList<QWidget*> tabChain() const;
    // The grid, the row and the side panel as the core has them.
    void mirror() override;
    // While deferred, the keypad and the spoken menu are only noted as out of date; they follow
    // the grid when the deferral ends.
    void deferSubscriberViews(bool defer);

    // The conflicts of the conversation: the rows of this tab they name are marked.
    void showConflicts(const std::vector<Conflict>& conflicts);
    // Shows only the rows whose action name or description holds every word of the filter; the
    // grid's rows and their numbers stay as they are.
    void setRowFilter(const QString& filter);
    const QString& rowFilter() const { return m_filter; }
    // Whether the filter lets the grid row be seen.
    bool rowShown(int gridRow) const;
    // The filter hides the grid's current row: the side panel shows no row and takes no input.
    bool currentRowHidden() const { return m_currentHidden; }

signals:
    // A context menu was asked for on a data row of the grid (made current by then).
    void rowMenuRequested(int tab, int gridRow, const QPoint& globalPos);

protected:
    // Tab and the tab-switching keys validate the key box before they leave it; losing the focus
    // to another control of the program is leaving it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls() override;
    void connectControls() override;
    void applyCaptionTexts() override;
    void controlsMade() override;
    void applyAccessibleTexts();
    void applyExtraRoom();
    void describeKeyBox();
    void onEditorChange(EditorChange what, int index);
    void onPanelChange(PanelChange what);
    void mirrorGrid();
    void showLoadProblem();
    void mirrorCurrentRow();
    void applyRowFilter();
    // The side panel follows whether the filter hides the current row.
    void mirrorCurrentRowShown();
    // The line under the key box, for the text in the box now.
    void showKeyConflictLine();
    void mirrorSubscriberViews();
    void mirrorChangedRows(bool announce);
    // The data row a browsing key of the key box steps to from the current row.
    int rowAtStep(int key) const;
    // Up, Down, Page Up, Page Down, Home and End in the key box: the key box is validated as when
    // it is left, and only an accepted key moves to the other row.
    void browseFromKeyBox(int key);
    // Ctrl+Up / Ctrl+Down: the current row one place up (-1) or down (1) in the spoken order.
    void moveInOrder(int direction, bool fromKeyBox);

    const int m_tab;
    KeyMapEditor& m_editor;
    SidePanels& m_panels;
    MirrorDepth& m_mirroring;
    int m_editorListener = 0;
    int m_panelListener = 0;
    bool m_viewsDeferred = false;
    bool m_viewsDeferredBeforeMade = false;  // the deferral asked for while the page was made
    bool m_viewsStale = false;
    KeyMapTabControls m_controls;
    std::vector<Conflict> m_conflicts;  // the tab's, as the window last found them
    QString m_filter;
    bool m_currentHidden = false;
    QString m_keyConflictLine;  // whole, also when cut to the room under the key box
    bool m_keyConflictIsWarning = false;
    QSize m_extraRoom{0, 0};
    QSize m_appliedRoom{0, 0};  // what the controls have taken of it
};

}  // namespace tessary
