/*
 * Builds the controls of one tab around its key map grid and keeps them in step with the shared
 * editor and side panels. User input is handed to the panel functions, and what changes comes back
 * through the two listeners, which copy the new state into the controls. While the page sets the
 * grid's selection itself, m_mirroring is active, so the selection signals are not taken for a
 * user's choice. The controls exist once buildControls has run; until then the mirroring functions
 * update the model at most, and mirror() can bring the whole page up to date. Row numbers are grid
 * rows, with the header as row 0, except where a view or model index is addressed.
 */
#include "ui/key_map_tab_page.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <utility>

#include "i18n/string_ids.h"
#include "keymap/keymap_context.h"
#include "keymap/menu_rules.h"
#include "keymap/row_search.h"
#include "keymap/spoken_menu.h"
#include "platform/failure.h"
#include "ui/caption_fitting.h"
#include "ui/conflict_marks.h"
#include "ui/design_controls.h"
#include "ui/key_box.h"
#include "ui/key_map_model.h"
#include "ui/keypad_view.h"
#include "ui/mirroring.h"
#include "ui/qt_dialogs.h"
#include "ui/subscriber_views.h"
#include "ui/ui_text.h"
#include "ui/up_down_spinner.h"

namespace tessary {

namespace {

// Below the key box: three lines naming what the key collides with. The frames under it move
// down by as much and the description gives up the room.
constexpr int kConflictLineRoom = 44;

// What the view shows of the grid: the action and its keys. The token and the order stay in the
// model for the program, never seen, so assistive tools are not given them as cells either.
class ShownColumns : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // The two columns let through are the first two of the model, so they keep their numbers in
    // the view. The page relies on this when it uses modelColumn() for the view's header and
    // indexes; a shown column behind a hidden one would need mapping.
    bool filterAcceptsColumn(int column, const QModelIndex&) const override {
        return column == modelColumn(Column::Action) ||
               column == modelColumn(Column::KeyAssignment);
    }
    // No row is dropped here, so a row number of the view is a row number of the model. The row
    // filter hides rows in the view instead, which keeps gridRow() and modelRow() valid for view
    // indexes.
    bool filterAcceptsRow(int, const QModelIndex&) const override { return true; }
};

// The action names take the room the key column leaves.
void sizeGridColumns(QTableView* view) {
    QHeaderView* header = view->horizontalHeader();
    const int keys = modelColumn(Column::KeyAssignment);
    header->setSectionResizeMode(modelColumn(Column::Action), QHeaderView::Stretch);
    header->setSectionResizeMode(keys, QHeaderView::Fixed);
    // A header caption wider than the designed width widens the column rather than being cut.
    header->resizeSection(keys, std::max(px(1245), header->sectionSizeHint(keys)));
}

// Keys that take the user out of the box, to another control or another tab. The event filter
// validates the typed key before letting them through. Page Up and Page Down without Ctrl are left
// to browsesRows.
bool keyLeavesKeyBox(const QKeyEvent& event) {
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

// Ctrl+Up and Ctrl+Down move the current row in the spoken order: -1 up, 1 down, 0 neither.
int orderMove(const QKeyEvent& event) {
    // Arrow keys of the numeric keypad carry KeypadModifier, which is masked out so they count as
    // well. Any further modifier rules the move out: Ctrl+Shift+Up gives 0.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) {
        return 0;
    }
    return event.key() == Qt::Key_Up ? -1 : event.key() == Qt::Key_Down ? 1 : 0;
}

// Keys of the key box that browse the grid's rows. Shift+Home and Shift+End still select the
// box's text.
bool browsesRows(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyMapTabPage::KeyMapTabPage(int tab, KeyMapEditor& editor, SidePanels& panels,
                             MirrorDepth& mirroring, QWidget* parent)
    : TabPage(parent), m_tab(tab), m_editor(editor), m_panels(panels), m_mirroring(mirroring) {
    named(this, "SSTab1Page", tab);
    // The model follows the grid from the start: it is cheap, and the page shows it when made.
    m_controls.model = new KeyMapTableModel(m_editor.grid(tab), this);
    // The listeners are registered before any control exists, so both handlers must cope with a
    // page not yet built. The returned handles are what the destructor needs to remove them.
    m_editorListener =
        m_editor.addListener([this](EditorChange what, int index) { onEditorChange(what, index); });
    m_panelListener = m_panels.addListener([this](PanelChange what, int t) {
        if (t == m_tab) {
            onPanelChange(what);
        }
    });
}

// Both listeners capture this, so they must be gone before the page is. The editor and the panels
// are held by reference and have to outlive the page.
KeyMapTabPage::~KeyMapTabPage() {
    m_editor.removeListener(m_editorListener);
    m_panels.removeListener(m_panelListener);
}

// Puts back the deferral that was in force before buildControls. If it was off, the refreshes
// asked for in the meantime are made here as one.
void KeyMapTabPage::controlsMade() {
    applyExtraRoom();
    deferSubscriberViews(m_viewsDeferredBeforeMade);
}

// A size given before the controls exist is kept, and controlsMade applies it.
void KeyMapTabPage::setExtraRoom(QSize extra) {
    m_extraRoom = extra;
    if (isBuilt()) {
        applyExtraRoom();
    }
}

void KeyMapTabPage::applyExtraRoom() {
    // By the difference: the caption fitting may have moved the controls since.
    const QSize d = m_extraRoom - m_appliedRoom;
    // With 100 x 50 already applied and 150 x 50 wanted, d is 50 x 0: the page widens by 50 and
    // keeps its height. A smaller wish gives a negative difference and shrinks it again. isNull is
    // true just when both parts are 0.
    if (d.isNull()) {
        return;
    }
    const KeyMapTabControls& c = m_controls;
    // The grid shares its room with the keypad and the spoken menu beside it, in a splitter
    // whose stretching side is the grid.
    c.splitKeyMap->resize(c.splitKeyMap->size() + d);
    // The key and menu order frames keep their size and move sideways with the grid's right edge.
    for (QWidget* side :
         {static_cast<QWidget*>(c.labelKeyMap), static_cast<QWidget*>(c.frameMenuOrder)}) {
        side->move(side->pos() + QPoint(d.width(), 0));
    }
    // The description frame moves like the other two and also takes the added height at its bottom
    // edge; the text box inside grows by the same amount.
    c.frameDescription->setGeometry(
        c.frameDescription->geometry().translated(d.width(), 0).adjusted(0, 0, 0, d.height()));
    c.txtDescription->resize(c.txtDescription->size() + QSize(0, d.height()));
    m_appliedRoom = m_extraRoom;
}

// Makes the controls with their designed places and English captions; applyCaptionTexts later sets
// the texts of the language. The steps depend on their order: children are placed, then the frames
// are fitted, and after that come the positions read from the fitted controls.
void KeyMapTabPage::buildControls() {
    // The captions and the mirroring of the new controls each ask the views to follow the grid:
    // they do so once, when the page is made.
    m_viewsDeferredBeforeMade = std::exchange(m_viewsDeferred, true);
    KeyMapTabControls& c = m_controls;
    const int tab = m_tab;

    c.LabelTabDescription = named(new QLabel(this), "LabelTabDescription", tab);
    c.LabelTabDescription->setWordWrap(true);
    c.LabelTabDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    c.splitKeyMap = named(new QSplitter(Qt::Horizontal, this), "splitKeyMap", tab);
    c.splitKeyMap->setGeometry(onPage(90, 1590, 7215, 4545));
    c.splitKeyMap->setChildrenCollapsible(true);
    c.gridKeyMap = named(new QTableView(c.splitKeyMap), "gridKeyMap", tab);
    QTableView* view = c.gridKeyMap;
    // A view does not own its model, so the proxy is made the view's child to be deleted with it.
    auto* shown = new ShownColumns(view);
    shown->setSourceModel(c.model);
    view->setModel(shown);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the grid for the next control instead of walking through the cells.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows of one fixed height are what rowAtStep counts on when it works out how many fit a page.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setMinimumSectionSize(px(960));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.subscriberViews =
        new SubscriberViews(tab, m_editor, m_panels.context().host, m_conflicts, c.splitKeyMap);
    // This overrides the general setting for the first pane: the subscriber views can be dragged
    // shut, the grid cannot.
    c.splitKeyMap->setCollapsible(0, false);
    c.splitKeyMap->setStretchFactor(0, 1);
    const int whole = c.splitKeyMap->width();
    // The side views get 47 percent, rounded down, and the grid the rest, so the two add up to the
    // whole: a width of 480 gives 225 and 255.
    const int views = whole * 47 / 100;
    c.splitKeyMap->setSizes({whole - views, views});
    c.subscriberViews->layOutPages();
    // Without this policy the view would not emit customContextMenuRequested, to which
    // connectControls attaches the row menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);

    c.labelKeyMap = named(new QGroupBox(QStringLiteral("Key map"), this), "labelKeyMap", tab);
    // A little taller than designed: the platform's text box needs the height.
    c.labelKeyMap->setGeometry(
        onPage(7380, 1500, 3945, 615).adjusted(0, 0, 0, 4 + kConflictLineRoom));
    const int frameWidth = px(3945);
    c.txtKeyAssignment = named(new KeyBox(c.labelKeyMap), "txtKeyAssignment", tab);
    // A starting limit; PanelChange::KeyMaxLength replaces it with the panel's own.
    c.txtKeyAssignment->setInputLimit(kDesignKeyBoxLength);
    c.txtKeyAssignment->setGeometry(twipsRect(90, 240, 495, 285).adjusted(0, 0, 4, 2));
    c.lblKeyMap = named(new QLabel(QStringLiteral("(blank means disable option)"), c.labelKeyMap),
                        "lblKeyMap", tab);
    placeCaptioned(c.lblKeyMap, twipsRect(750, 270, 3075, 195), frameWidth - kCaptionMargin);
    c.lblKeyConflict = named(new QLabel(c.labelKeyMap), "lblKeyConflict", tab);
    // The notes may contain characters such as "<", which must not be read as markup.
    c.lblKeyConflict->setTextFormat(Qt::PlainText);
    c.lblKeyConflict->setWordWrap(true);
    c.lblKeyConflict->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    c.frameMenuOrder =
        named(new QGroupBox(QStringLiteral("Menu order"), this), "frameMenuOrder", tab);
    c.frameMenuOrder->setGeometry(onPage(7380, 2220, 3945, 735).translated(0, kConflictLineRoom));
    c.UpDownMenuOrder = named(new UpDownSpinner(c.frameMenuOrder), "UpDownMenuOrder", tab);
    c.UpDownMenuOrder->setGeometry(twipsRect(90, 180, 240, 495).adjusted(0, 0, 2, 0));
    c.chkDontVoiceAction =
        named(new QCheckBox(QStringLiteral("Don't voice action in menu"), c.frameMenuOrder),
              "chkDontVoiceAction", tab);
    placeCaptioned(c.chkDontVoiceAction, twipsRect(570, 330, 2475, 195),
                   frameWidth - kCaptionMargin);

    c.frameDescription =
        named(new QGroupBox(QStringLiteral("Action description"), this), "frameDescription", tab);
    // adjusted() moves the top edge down and leaves the bottom where it was, so this frame loses
    // the height that the menu order frame, merely shifted, keeps.
    c.frameDescription->setGeometry(
        onPage(7380, 3000, 3945, 3135).adjusted(0, kConflictLineRoom, 0, 0));
    c.txtDescription = named(new QPlainTextEdit(c.frameDescription), "txtDescription", tab);
    c.txtDescription->setReadOnly(true);
    c.txtDescription->setGeometry(twipsRect(60, 240, 3825, 2835));
    for (QGroupBox* frame : {c.labelKeyMap, c.frameMenuOrder, c.frameDescription}) {
        fitIntoFrame(frame);
    }
    // Under the key box, the frame's width, down to the frame's bottom.
    const QRect keyBox = c.txtKeyAssignment->geometry();
    // The rectangle is spanned by two corners read from the key box and its frame, so it has to
    // follow fitIntoFrame. A conflict line longer than this room is shortened by
    // showKeyConflictLine.
    c.lblKeyConflict->setGeometry(QRect(QPoint(keyBox.left(), keyBox.bottom() + 4),
                                        QPoint(c.labelKeyMap->width() - kCaptionMargin,
                                               c.labelKeyMap->contentsRect().bottom() - 1)));
    // The box beside the spinner stays level with its middle.
    QRect dontVoice = c.chkDontVoiceAction->geometry();
    // A spinner centred at y 40 and a check box 17 high put the top at 40 - 8 = 32.
    dontVoice.moveTop(c.UpDownMenuOrder->geometry().center().y() - dontVoice.height() / 2);
    c.chkDontVoiceAction->setGeometry(dontVoice);
    anchorCaption(c.chkDontVoiceAction);
    // A description longer than two lines takes the room above the grid and the side panel.
    placeCaptioned(c.LabelTabDescription, onPage(180, 840, 9675, 465),
                   kClientWidth - kCaptionMargin);
    // The limit is 2 pixels above whichever starts higher, the splitter or the key frame: tops of
    // 106 and 100 give 98.
    anchorCaption(c.LabelTabDescription, std::min(c.splitKeyMap->y(), c.labelKeyMap->y()) - 2);
    // Assistive tools name the controls whose captions are beside them, not on them.
    c.gridKeyMap->setAccessibleName(QStringLiteral("Key map"));
    // These names serve until applyAccessibleTexts replaces them, and remain if a text cannot be
    // had.
    c.txtKeyAssignment->setAccessibleName(QStringLiteral("Key map"));
    c.txtDescription->setAccessibleName(QStringLiteral("Action description"));
    // Otherwise the text box could take the Tab key for itself and hold the keyboard focus.
    c.txtDescription->setTabChangesFocus(true);
    // The order of the design: grid, key, spoken order, voicing, description.
    QWidget::setTabOrder(c.gridKeyMap, c.txtKeyAssignment);
    // setTabOrder places its second widget right behind its first, so the chain has to be built
    // from front to back.
    QWidget::setTabOrder(c.txtKeyAssignment, c.UpDownMenuOrder);
    QWidget::setTabOrder(c.UpDownMenuOrder, c.chkDontVoiceAction);
    QWidget::setTabOrder(c.chkDontVoiceAction, c.txtDescription);
    // Qt does not show a child added to a parent that is already visible, so the new controls are
    // shown explicitly.
    showChildren(this);
}

void KeyMapTabPage::applyAccessibleTexts() {
    const KeyMapTabControls& c = m_controls;
    // One guard covers the whole block: a text that fails ends it there, and the controls further
    // down keep the names they had.
    ignoringFailures([&] {
        c.gridKeyMap->setAccessibleName(uiText(tabInfo(m_tab).captionId));
        c.gridKeyMap->setAccessibleDescription(uiText(ids::kGridDescription));
        c.txtKeyAssignment->setAccessibleName(uiText(ids::kKeyMapFrameCaption));
        c.UpDownMenuOrder->setAccessibleName(uiText(ids::kMenuOrderFrameCaption));
        c.UpDownMenuOrder->setAccessibleDescription(uiText(ids::kSpinnerDescription));
        c.UpDownMenuOrder->upButton()->setAccessibleName(uiText(ids::kSpinnerUpName));
        c.UpDownMenuOrder->downButton()->setAccessibleName(uiText(ids::kSpinnerDownName));
        c.subscriberViews->setAccessibleName(uiText(ids::kSubscriberViewsName));
        // Handle 1 is the bar between the grid and the views; Qt keeps handle 0, left of the first
        // pane, hidden.
        c.splitKeyMap->handle(1)->setAccessibleName(uiText(ids::kSplitterHandleName));
        if (QWidget* spoken = c.subscriberViews->spokenMenuPage()) {
            for (QPlainTextEdit* text : spoken->findChildren<QPlainTextEdit*>()) {
                text->setAccessibleName(uiText(ids::kSpokenMenuCaption));
            }
        }
        c.txtDescription->setAccessibleName(uiText(ids::kDescriptionFrameCaption));
    });
    // Outside the guarded block, so the key box gets its description even when one of the names
    // failed.
    describeKeyBox();
}

// Called when the texts are applied and again whenever the current row is mirrored, since the
// description holds the action's name. With no current row, or one beyond the grid, the name is
// left empty.
void KeyMapTabPage::describeKeyBox() {
    // The key box says which action it edits.
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    const int r = grid.currentRow();
    const QString action = r >= 1 && r < grid.rows()
                               ? QString::fromStdString(grid.text(r, Column::Action))
                               : QString();
    ignoringFailures([&] {
        m_controls.txtKeyAssignment->setAccessibleDescription(
            uiText(ids::kKeyBoxDescription).replace(QLatin1String("%1"), action));
    });
}

// Wires the user's actions to the panel functions. The signals chosen for the key box and the
// check box are those Qt sends for user input alone, so values written by onPanelChange do not
// come back as edits.
void KeyMapTabPage::connectControls() {
    const KeyMapTabControls& c = m_controls;
    const int t = m_tab;
    connect(c.gridKeyMap->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, t](const QModelIndex& current) {
                if (!m_mirroring.active() && current.isValid()) {
                    selectGridRow(m_panels, t, KeyMapTableModel::gridRow(current.row()));
                }
            });
    // A click below the last row clears the view's selection, not the grid's current row.
    connect(c.gridKeyMap->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // mirrorCurrentRow selects the grid's current row again and raises m_mirroring meanwhile,
        // so the signals it causes end at this test. If the grid has no current row, the selection
        // stays empty.
        if (!m_mirroring.active() && !m_controls.gridKeyMap->selectionModel()->hasSelection()) {
            mirrorCurrentRow();
        }
    });
    // A click on the row already current changes no row, yet the grid has taken the focus,
    // which it does not show: choosing a row by any click puts the focus in the key box.
    connect(c.gridKeyMap, &QAbstractItemView::pressed, this, [this, t](const QModelIndex& at) {
        // The view moves its current index before it emits pressed, so the grid has already been
        // asked for the new row. If it did not take that row, the comparison fails and the focus
        // is left alone. A right click is excluded because it opens the row menu.
        if (!m_mirroring.active() && at.isValid() &&
            QGuiApplication::mouseButtons() == Qt::LeftButton &&
            KeyMapTableModel::gridRow(at.row()) == m_editor.grid(t).currentRow()) {
            m_panels.requestKeyBoxFocus(t);
        }
    });
    // The row arrives as a grid row and takes the same path as a click in the grid.
    connect(c.subscriberViews, &SubscriberViews::rowChosen, this,
            [this, t](int row) { selectGridRow(m_panels, t, row); });
    connect(c.gridKeyMap, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& pos) {
        const QModelIndex at = m_controls.gridKeyMap->indexAt(pos);
        // Below the last row there is nothing for a menu to act on.
        if (!at.isValid()) {
            return;
        }
        const int row = KeyMapTableModel::gridRow(at.row());
        // The row under the pointer is made current first, so the menu and the side panel speak of
        // the same action. Where it is current already, the selection is not repeated.
        if (m_editor.grid(t).currentRow() != row) {
            selectGridRow(m_panels, t, row);
        }
        // For a scroll area Qt gives this position in viewport coordinates, so the viewport has to
        // map it, not the view.
        emit rowMenuRequested(t, row, m_controls.gridKeyMap->viewport()->mapToGlobal(pos));
    });
    // Ctrl+Z and the redo keys belong to the box while it holds a key not yet in the grid (its
    // own undo of the typing); otherwise they reach the window's Edit menu and its history.
    c.txtKeyAssignment->setHoldsTypedText([this, t] { return m_panels.holdsTypedKey(t); });
    connect(c.txtKeyAssignment, &KeyBox::typingUndone, this,
            [this, t] { txtKeyAssignment_TypingUndone(m_panels, t); });
    connect(c.txtKeyAssignment, &KeyBox::characterTyped, this,
            [this, t] { txtKeyAssignment_KeyPress(m_panels, t); });
    // textEdited is not emitted when code sets the text, so showing a row's key does not write it
    // back to the panel.
    connect(c.txtKeyAssignment, &QLineEdit::textEdited, this, [this, t](const QString& typed) {
        m_panels.setKeyText(t, typed.toStdString());
        showKeyConflictLine();
    });
    c.txtKeyAssignment->installEventFilter(this);
    c.gridKeyMap->installEventFilter(this);
    // Key presses reach the view and resizes of the cell area reach its viewport, so both are
    // watched.
    c.gridKeyMap->viewport()->installEventFilter(this);
    // clicked, unlike toggled, is not emitted by setChecked, so mirroring the tick does not set it
    // again.
    connect(c.chkDontVoiceAction, &QCheckBox::clicked, this,
            [this, t](bool ticked) { m_panels.setDontVoiceTicked(t, ticked); });
    connect(c.UpDownMenuOrder, &UpDownSpinner::upClicked, this,
            [this, t] { UpDownMenuOrder_UpClick(m_panels, t); });
    connect(c.UpDownMenuOrder, &UpDownSpinner::downClicked, this,
            [this, t] { UpDownMenuOrder_DownClick(m_panels, t); });
}

// Each caption has its own guard: one text that fails leaves that caption as it was and the others
// are still set. The accessible texts come last, after the views have been refreshed.
void KeyMapTabPage::applyCaptionTexts() {
    const KeyMapTabControls& c = m_controls;
    ignoringFailures([&] { c.frameDescription->setTitle(uiText(ids::kDescriptionFrameCaption)); });
    ignoringFailures([&] { c.frameMenuOrder->setTitle(uiText(ids::kMenuOrderFrameCaption)); });
    ignoringFailures([&] { c.chkDontVoiceAction->setText(uiText(ids::kDontVoiceCaption)); });
    ignoringFailures([&] { c.labelKeyMap->setTitle(uiText(ids::kKeyMapFrameCaption)); });
    ignoringFailures([&] { c.lblKeyMap->setText(uiText(ids::kKeyBoxHint)); });
    ignoringFailures([&] { c.LabelTabDescription->setText(uiText(tabInfo(m_tab).descriptionId)); });
    showKeyConflictLine();  // in the words of the language
    ignoringFailures([&] {
        c.subscriberViews->applyTabCaptions();
        mirrorSubscriberViews();
    });
    applyAccessibleTexts();
}

// Sorts the editor's changes by how much of the page they touch. For the stored state an index of
// -1 concerns every tab; the other changes count only when they name this one.
void KeyMapTabPage::onEditorChange(EditorChange what, int index) {
    if (what == EditorChange::StoredState && (index == -1 || index == m_tab)) {
        // The grid itself has not moved, so no gridChanged will follow and the model must announce
        // the new flags itself.
        mirrorChangedRows(true);
        return;
    }
    if (index != m_tab) {
        return;
    }
    if (what == EditorChange::Grid) {
        mirrorGrid();
    } else if (what == EditorChange::GridReplaced) {
        mirrorSubscriberViews();
    } else if (what == EditorChange::CurrentRow) {
        mirrorCurrentRow();
        showKeyConflictLine();
    }
}

// Pass false when gridChanged follows at once, as in mirrorGrid; the views are then told of flags
// and rows together.
void KeyMapTabPage::mirrorChangedRows(bool announce) {
    m_controls.model->setChangedRows(m_editor.changedRows(m_tab), announce);
}

// Copies one part of the panel's state into its control. The panel keeps the values of a row
// hidden by the filter, but the controls show them empty, unticked or disabled until the row is
// shown again.
void KeyMapTabPage::onPanelChange(PanelChange what) {
    if (!isBuilt()) {
        return;  // mirrored when the page is made
    }
    const KeyMapTabControls& c = m_controls;
    const SidePanel& p = m_panels.panel(m_tab);
    // A row the filter hides is not shown beside the grid either.
    const bool shown = !m_currentHidden;
    switch (what) {
        case PanelChange::KeyText:
            c.txtKeyAssignment->setTextByCode(shown ? QString::fromStdString(p.keyText)
                                                    : QString());
            c.txtKeyAssignment->setEnabled(shown);
            showKeyConflictLine();
            break;
        case PanelChange::KeyMaxLength:
            // The limit does not depend on whether the row is shown, which is why
            // mirrorCurrentRowShown leaves it out.
            c.txtKeyAssignment->setInputLimit(p.keyMaxLength);
            break;
        case PanelChange::DontVoice:
            c.chkDontVoiceAction->setChecked(shown && p.dontVoiceTicked);
            c.chkDontVoiceAction->setEnabled(shown && p.dontVoiceEnabled);
            break;
        case PanelChange::Spinner:
            c.UpDownMenuOrder->setEnabled(shown && p.spinnerEnabled);
            break;
        case PanelChange::Description:
            c.txtDescription->setPlainText(shown ? messageText(p.description)
                                                 : uiText(ids::kNoRowShownText));
            break;
        case PanelChange::FocusKeyBox:
            // A request is dropped when the page is not in front or the filter hides the current
            // row, which disables the box.
            if (c.txtKeyAssignment->isVisible() && c.txtKeyAssignment->isEnabled()) {
                c.txtKeyAssignment->setFocus(Qt::OtherFocusReason);
                // With the old key selected, the first character typed replaces it.
                c.txtKeyAssignment->selectAll();
            }
            break;
    }
}

// FocusKeyBox is missing from the list because it is a request, not a state, and would move the
// focus.
void KeyMapTabPage::mirror() {
    mirrorGrid();
    for (PanelChange what :
         {PanelChange::KeyText, PanelChange::KeyMaxLength, PanelChange::DontVoice,
          PanelChange::Spinner, PanelChange::Description}) {
        onPanelChange(what);
    }
}

// Brings the view in line with a changed grid. The order counts: the model takes the flags and
// rows first, the filter then addresses rows by their new numbers, and the current row comes after
// it because the filter decides whether that row is shown.
void KeyMapTabPage::mirrorGrid() {
    // Held for the whole function, so that selection changes caused by a model reset or by the
    // filter are not sent back as a choice of row.
    Mirroring mirroring(m_mirroring);
    // The model is updated even on a page not yet built, so it is ready when the view is attached.
    mirrorChangedRows(false);
    m_controls.model->gridChanged();
    if (!isBuilt()) {
        return;
    }
    QTableView* view = m_controls.gridKeyMap;
    sizeGridColumns(view);
    applyRowFilter();
    mirrorCurrentRow();
    mirrorSubscriberViews();
    showLoadProblem();
}

// While deferred, a request just leaves a note that the views are stale, so any number of changes
// cost one refresh at the end.
void KeyMapTabPage::mirrorSubscriberViews() {
    if (!isBuilt()) {
        return;
    }
    if (m_viewsDeferred) {
        m_viewsStale = true;
        return;
    }
    m_viewsStale = false;
    m_controls.subscriberViews->refresh();
}

// The flag is a plain switch and does not count nested calls: the last call wins. That is why
// buildControls saves the earlier value for controlsMade to restore. Ending the deferral refreshes
// only if something asked for it meanwhile.
void KeyMapTabPage::deferSubscriberViews(bool defer) {
    m_viewsDeferred = defer;
    if (!defer && m_viewsStale) {
        mirrorSubscriberViews();
    }
}

// Takes the conflicts of all tabs. This tab's own are kept in m_conflicts, while the row notes are
// worked out from the full list with the tab given beside it.
void KeyMapTabPage::showConflicts(const std::vector<Conflict>& conflicts) {
    m_conflicts.clear();
    std::copy_if(conflicts.begin(), conflicts.end(), std::back_inserter(m_conflicts),
                 [this](const Conflict& c) { return c.tab == m_tab; });
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    // One mark per grid row, the header's entry included and left unmarked. Even an empty grid
    // gets that one entry, so the size is never zero or negative.
    std::vector<RowMark> marks(static_cast<std::size_t>(std::max(grid.rows(), 1)));
    const std::vector<std::vector<CollisionNote>> rowNotes =
        everyRowCollisions(conflicts, grid, m_tab);
    for (int r = 1; r < grid.rows(); ++r) {
        const std::vector<CollisionNote>& notes = rowNotes[static_cast<std::size_t>(r)];
        if (notes.empty()) {
            continue;
        }
        RowMark& mark = marks[static_cast<std::size_t>(r)];
        mark.marked = true;
        // Refusals come first: the row is only a warning when the first note is one.
        mark.warning = notes.front().warning;
        QStringList lines;
        for (const CollisionNote& note : notes) {
            lines << QString::fromStdString(note.text);
        }
        mark.notes = lines.join(QLatin1Char('\n'));
    }
    // The model ignores marks equal to the ones it has, so calling this after every edit does not
    // repaint the grid needlessly.
    m_controls.model->setMarks(std::move(marks));
    showKeyConflictLine();  // another row's key may have changed
    mirrorSubscriberViews();
}

// Before the page is built the text is just remembered; mirrorGrid applies it later.
void KeyMapTabPage::setRowFilter(const QString& filter) {
    if (filter == m_filter) {
        return;
    }
    m_filter = filter;
    applyRowFilter();
}

// A page not yet built answers true for any row, whatever filter is waiting.
bool KeyMapTabPage::rowShown(int gridRow) const {
    if (!isBuilt()) {
        return true;
    }
    return !m_controls.gridKeyMap->isRowHidden(KeyMapTableModel::modelRow(gridRow));
}

void KeyMapTabPage::applyRowFilter() {
    if (!isBuilt()) {
        return;
    }
    QTableView* view = m_controls.gridKeyMap;
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    std::vector<bool> shown(static_cast<std::size_t>(std::max(grid.rows(), 1)), false);
    for (int r : rowsMatchingFilter(grid, m_panels.context().host, m_filter.toStdString())) {
        shown[static_cast<std::size_t>(r)] = true;
    }
    // Each row is set both ways, so rows hidden by the previous filter come back. With six grid
    // rows and matches 2 and 5, grid rows 1, 3 and 4 are hidden, which are model rows 0, 2 and 3.
    for (int r = 1; r < grid.rows(); ++r) {
        view->setRowHidden(KeyMapTableModel::modelRow(r), !shown[static_cast<std::size_t>(r)]);
    }
    mirrorCurrentRowShown();
}

// Works on the change from shown to hidden or back, not on every call, so the side controls are
// not rewritten without need. No current row, or one out of range, counts as not hidden.
void KeyMapTabPage::mirrorCurrentRowShown() {
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    const int r = grid.currentRow();
    const bool hidden = isBuilt() && r >= 1 && r < grid.rows() &&
                        m_controls.gridKeyMap->isRowHidden(KeyMapTableModel::modelRow(r));
    if (hidden == m_currentHidden) {
        return;
    }
    // Stored before the loop because onPanelChange reads it to decide between the panel's values
    // and the empty display.
    m_currentHidden = hidden;
    for (PanelChange what : {PanelChange::KeyText, PanelChange::DontVoice, PanelChange::Spinner,
                             PanelChange::Description}) {
        onPanelChange(what);
    }
}

// Judges the key as it stands in the panel, typed but perhaps not yet in the grid, so the user
// sees a collision while typing. A row hidden by the filter is judged as an empty key, in keeping
// with the emptied box.
void KeyMapTabPage::showKeyConflictLine() {
    if (!isBuilt()) {
        return;
    }
    const KeymapContext& ctx = m_panels.context();
    const std::vector<CollisionNote> notes = typedKeyCollisions(
        m_editor, playbackConflictRuleApplies(ctx.host), m_tab, m_editor.grid(m_tab).currentRow(),
        m_currentHidden ? std::string() : m_panels.panel(m_tab).keyText);
    // The uncut line is kept apart from what the label shows, to compare the two and to supply the
    // tooltip.
    m_keyConflictLine = QString::fromStdString(collisionLine(notes));
    // The first note alone sets the colour: a refusal followed by a warning is coloured as a
    // refusal.
    m_keyConflictIsWarning = !notes.empty() && notes.front().warning;
    QLabel* label = m_controls.lblKeyConflict;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, conflictTextColor(m_keyConflictIsWarning));
    label->setPalette(palette);
    label->setText(wrappedToFit(label->font(), label->contentsRect(), int(label->alignment()),
                                m_keyConflictLine));
    // The whole line where it had to be cut.
    label->setToolTip(label->text() == m_keyConflictLine ? QString() : m_keyConflictLine);
}

// Makes the view's selection follow the grid's current row, never the other way round. It runs
// after grid and row changes, and also when a click on empty space has cleared the selection.
void KeyMapTabPage::mirrorCurrentRow() {
    if (!isBuilt()) {
        return;
    }
    const KeyMapTabControls& c = m_controls;
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    Mirroring mirroring(m_mirroring);
    describeKeyBox();
    QItemSelectionModel* selection = c.gridKeyMap->selectionModel();
    const int r = grid.currentRow();
    // Done before the early return, so that a grid left without a current row also drops the
    // hidden state.
    mirrorCurrentRowShown();
    if (r < 1 || r >= grid.rows()) {
        selection->clear();
        return;
    }
    // The column is kept, so someone moving through the key column by keyboard is not thrown back
    // to the action.
    const QModelIndex now = selection->currentIndex();
    const int column = now.isValid() ? now.column() : modelColumn(Column::Action);
    const QModelIndex index = c.gridKeyMap->model()->index(KeyMapTableModel::modelRow(r), column);
    // ClearAndSelect with Rows leaves exactly this row selected across its whole width.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    c.gridKeyMap->scrollTo(index);
}

// Finds the grid row a browsing key leads to, counting places in the list of shown rows rather
// than row numbers. It returns 0 when the filter shows none. At either end it can return the
// current row itself, which browseFromKeyBox takes as no move.
int KeyMapTabPage::rowAtStep(int key) const {
    // Only the rows the filter shows are stepped to.
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    const QTableView* view = m_controls.gridKeyMap;
    std::vector<int> shown;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!view->isRowHidden(KeyMapTableModel::modelRow(r))) {
            shown.push_back(r);
        }
    }
    if (shown.empty()) {
        return 0;
    }
    const int current = grid.currentRow();
    // Where the current row stands among the shown ones (a hidden current row stands before the
    // next shown row).
    const auto at = std::lower_bound(shown.begin(), shown.end(), current);
    // With rows 2, 5 and 9 shown and 5 current, place is 1. With the hidden row 6 current,
    // lower_bound finds 9 and place is 2: Up goes to 5, and Down must go to place 2 itself, since
    // adding one would pass over 9.
    const int place = static_cast<int>(at - shown.begin());
    const bool onShownRow = at != shown.end() && *at == current;
    const int last = static_cast<int>(shown.size()) - 1;
    // Kept at 1 or more because the next line divides by it.
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    // One row less than fits, so a row of the old page stays in sight: a viewport 300 high with
    // rows of 22 holds 13, and the step is 12. A very low viewport still steps by 1.
    const int page = std::max(1, view->viewport()->height() / rowHeight - 1);
    int target = place;
    switch (key) {
        case Qt::Key_Up:
            target = place - 1;
            break;
        case Qt::Key_Down:
            target = onShownRow ? place + 1 : place;
            break;
        case Qt::Key_PageUp:
            target = place - page;
            break;
        case Qt::Key_PageDown:
            target = place + page;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        default:
            break;
    }
    // The clamp stops steps at both ends. It also covers a hidden current row behind the last
    // shown one, where place equals the size of the list: the result is then the last shown row.
    return shown[static_cast<std::size_t>(std::clamp(target, 0, last))];
}

// Leaving a row this way counts as leaving the key box, so the typed key is validated first. The
// caller consumes the key press whether or not the row moves.
void KeyMapTabPage::browseFromKeyBox(int key) {
    const KeyMapGrid& grid = m_editor.grid(m_tab);
    const int target = rowAtStep(key);
    if (target < 1 || target == grid.currentRow()) {
        return;
    }
    // The row the user steps to as the grid showed it: the validation may send the row being
    // left elsewhere (an empty key goes to the unvoiced block).
    const std::string token = grid.text(target, Column::ActionToken);
    if (!txtKeyAssignment_Validate(m_panels, m_tab)) {
        return;  // refused: the row and the focus stay
    }
    // The row is looked up again by its token because the validation may have renumbered the grid:
    // if row 3 was sent to the end, the target seen at 7 is now at 6.
    selectGridRow(m_panels, m_tab, grid.findRow(token, false));
}

// Moves the current action by the same functions as the spinner's buttons. From the key box the
// typed key is validated first, and a refused key stops the move; from the grid there is no open
// edit to settle.
void KeyMapTabPage::moveInOrder(int direction, bool fromKeyBox) {
    if (fromKeyBox && !txtKeyAssignment_Validate(m_panels, m_tab)) {
        return;
    }
    // Read after the validation, which can change whether the action has a place in the order.
    if (!m_panels.panel(m_tab).spinnerEnabled || m_currentHidden) {
        return;  // an unvoiced action has no place in the order; a hidden one is not shown
    }
    if (direction < 0) {
        UpDownMenuOrder_UpClick(m_panels, m_tab);
    } else {
        UpDownMenuOrder_DownClick(m_panels, m_tab);
    }
}

// Lists the page's focus stops in their order: first the same chain as buildControls sets, then
// the subscriber views. It is empty until the page is built, as the controls are still missing.
QList<QWidget*> KeyMapTabPage::tabChain() const {
    const KeyMapTabControls& c = m_controls;
    if (!isBuilt()) {
        return {};
    }
    QList<QWidget*> chain{c.gridKeyMap,         c.txtKeyAssignment, c.UpDownMenuOrder,
                          c.chkDontVoiceAction, c.txtDescription,   c.subscriberViews->tabBar()};
    KeypadView* keypad = c.subscriberViews->keypad();
    chain << keypad->backButton();
    for (KeypadKeyButton* key : keypad->keyButtons()) {
        chain << key;
    }
    // These two are found by object name, so renaming them where the spoken menu is built would
    // break the chain. A missing page is simply left out.
    if (QWidget* spoken = c.subscriberViews->spokenMenuPage()) {
        chain << spoken->findChild<QWidget*>(QStringLiteral("txtSpokenMenu"))
              << spoken->findChild<QWidget*>(QStringLiteral("cmdCopySpokenMenu"));
    }
    return chain;
}

// Lays the editor's load problem over the cell area of the grid. The label is made at the first
// problem and then reused: an empty text hides it, and a later problem shows it again.
void KeyMapTabPage::showLoadProblem() {
    QLabel* label = m_controls.lblLoadProblem;
    const QString problem = QString::fromStdString(m_editor.loadProblem(m_tab));
    if (label == nullptr && problem.isEmpty()) {
        return;
    }
    if (label == nullptr) {
        QWidget* viewport = m_controls.gridKeyMap->viewport();
        label = named(new QLabel(viewport), "lblLoadProblem", m_tab);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        m_controls.lblLoadProblem = label;
    }
    label->setText(problem);
    label->setAccessibleName(problem);
    label->setGeometry(label->parentWidget()->rect().adjusted(8, 8, -8, -8));
    // Needed for showing as well as hiding: a label added to a visible viewport does not appear by
    // itself.
    label->setVisible(!problem.isEmpty());
}

// Sees events before the watched controls do. Returning true swallows the event, returning false
// lets the control handle it as usual.
bool KeyMapTabPage::eventFilter(QObject* watched, QEvent* event) {
    // The label is in no layout, so it has to be fitted again whenever the viewport changes size.
    // The 8 pixel margin matches showLoadProblem.
    if (isBuilt() && m_controls.lblLoadProblem && watched == m_controls.gridKeyMap->viewport() &&
        event->type() == QEvent::Resize) {
        m_controls.lblLoadProblem->setGeometry(
            m_controls.gridKeyMap->viewport()->rect().adjusted(8, 8, -8, -8));
        return false;
    }
    if (isBuilt() && watched == m_controls.gridKeyMap && event->type() == QEvent::KeyPress) {
        // Consumed even when the action cannot move, so that the view does not act on Ctrl+Up or
        // Ctrl+Down as well.
        if (const int move = orderMove(*static_cast<QKeyEvent*>(event))) {
            moveInOrder(move, false);
            return true;
        }
        return false;
    }
    if (isBuilt() && watched == m_controls.txtKeyAssignment) {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (keyLeavesKeyBox(key)) {
                // A refused key swallows the press, so focus and tab stay; an accepted one lets it
                // through to move them.
                return !txtKeyAssignment_Validate(m_panels, m_tab);
            }
            if (const int move = orderMove(key)) {
                moveInOrder(move, true);
                return true;
            }
            // Tested after the two cases with Ctrl; since browsesRows accepts no modifier but the
            // keypad's, the three do not overlap.
            if (browsesRows(key)) {
                browseFromKeyBox(key.key());
                return true;
            }
        }
        // Catches the ways out that no key press announces, such as a click on another control.
        if (type == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another program or opening a menu is no leaving of the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason) {
                txtKeyAssignment_LostFocus(m_panels, m_tab);
            }
        }
        // The box still gets the event, so typing works and the focus change is completed.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tessary
