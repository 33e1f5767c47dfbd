// Finding things in the main window: the filter above the tabs, find by key, the marks of the
// conflicts on the rows and tabs, and the list of conflicts.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/row_search.h"
#include "platform/text_case.h"
#include "session/form_context.h"
#include "ui/conflict_marks.h"
#include "ui/design_controls.h"
#include "ui/frm_conflicts.h"
#include "ui/frm_main.h"
#include "ui/key_box.h"
#include "ui/key_map_tab_page.h"
#include "ui/row_list.h"
#include "ui/tab_row.h"
#include "ui/ui_text.h"

namespace tessary {

namespace {

// The filter row stands between the menu bar and the tab row.
constexpr int kFilterTop = 5;
constexpr int kFilterHeight = 22;
constexpr int kFilterLeft = 6;
constexpr int kFilterFieldWidth = 220;
constexpr int kFilterGap = 6;
constexpr int kKeyMatchWidth = 480;
constexpr int kKeyMatchHeight = 180;

// The order here is the column order of the match list: the header labels and the strings of each
// row in showKeyMatches follow it. kMatchColumns is the count handed to makeRowList, so a new
// column goes before it.
enum KeyMatchColumn { kMatchTab, kMatchAction, kMatchKeys, kMatchColumns };
// Both roles are stored on the first column of a match. An item without them, such as the line
// saying that nothing was found, cannot be chosen.
constexpr int kTabRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;

}  // namespace

void frmMain::buildViewMenu() {
    mnuView = named(menuBar()->addMenu(QStringLiteral("View")), "mnuView");
    mnuFind = named(mnuView->addAction(QStringLiteral("Find")), "mnuFind");
    mnuFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuConflicts = named(mnuView->addAction(QStringLiteral("Conflicts...")), "mnuConflicts");
    mnuConflicts->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(mnuFind, &QAction::triggered, this, [this] { mnuFind_Click(); });
    connect(mnuConflicts, &QAction::triggered, this, [this] { mnuConflicts_Click(); });
    buildTryMenuItem();
}

// Builds the field, the check box and the list of matches, all as children of the client area. The
// list is no popup: it lies over its siblings, so the field can keep the focus and go on taking
// text while the list is open.
void frmMain::buildFilterRow(QWidget* client) {
    lblFilter = named(new QLabel(QStringLiteral("Filter:"), client), "lblFilter");
    lblFilter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtFilter = named(new QLineEdit(client), "txtFilter");
    txtFilter->setClearButtonEnabled(false);
    lblFilter->setBuddy(txtFilter);
    chkFindByKey = named(new QCheckBox(QStringLiteral("Find by key"), client), "chkFindByKey");
    layOutFilterRow();

    lstKeyMatches = makeRowList(client, "lstKeyMatches", kMatchColumns, kMatchAction);
    lstKeyMatches->hide();

    // textEdited comes only from typing by the user, not from clear() or setText(). Code that
    // changes the text must therefore call onFilterChanged itself, as clearFilter does.
    connect(txtFilter, &QLineEdit::textEdited, this, [this] { onFilterChanged(); });
    connect(chkFindByKey, &QCheckBox::toggled, this, [this] { onFilterChanged(); });
    connect(lstKeyMatches, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { chooseKeyMatch(item); });
    // Both widgets send their keys through eventFilter first, which is how Down, Enter and Escape
    // link the field with the list.
    txtFilter->installEventFilter(this);
    lstKeyMatches->installEventFilter(this);
    // The list belongs to the field: it goes when the focus goes anywhere else.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null widget means that the program lost the focus, and a widget of another window may
        // be a dialog over this one. In both cases the list stays open for the user's return.
        if (lstKeyMatches->isVisible() && now != nullptr && now != txtFilter &&
            now != lstKeyMatches && !lstKeyMatches->isAncestorOf(now) && now->window() == this) {
            hideKeyMatches();
        }
    });
}

// Places the row from left to right, with a double gap before the check box. With a label 30 wide
// the field starts at 6 + 30 + 6 = 42, ends before 262, and the check box starts at 274.
void frmMain::layOutFilterRow() {
    int x = kFilterLeft;
    const int labelWidth = lblFilter->sizeHint().width();
    lblFilter->setGeometry(x, kFilterTop, labelWidth, kFilterHeight);
    x += labelWidth + kFilterGap;
    txtFilter->setGeometry(x, kFilterTop, kFilterFieldWidth, kFilterHeight);
    x += kFilterFieldWidth + 2 * kFilterGap;
    const QSize box = chkFindByKey->sizeHint();
    // Centres the box in the height of the row: a box 17 high gets the top 5 + (22 - 17) / 2 = 7.
    chkFindByKey->setGeometry(x, kFilterTop + (kFilterHeight - box.height()) / 2, box.width(),
                              box.height());
    // buildFilterRow calls this before it makes the list, so the list gets its place only from a
    // later call. QRect::bottom() is the last line inside the field, 5 + 22 - 1 = 26, so the list
    // starts at 28.
    if (lstKeyMatches != nullptr) {
        lstKeyMatches->setGeometry(txtFilter->x(), txtFilter->geometry().bottom() + 2,
                                   kKeyMatchWidth, kKeyMatchHeight);
    }
}

// Applies the field in one of two ways. By name, the text goes to the pages as their row filter;
// by key, the pages get an empty filter, which drops any name filter left from before, and the
// matches appear in the list instead.
void frmMain::onFilterChanged() {
    const bool byKey = chkFindByKey->isChecked();
    txtFilter->setPlaceholderText(uiText(byKey ? ids::kFilterByKeyHint : ids::kFilterByNameHint));
    const QString byName = byKey ? QString() : txtFilter->text();
    for (KeyMapTabPage* keyMapPage : m_keyMapPages) {
        keyMapPage->setRowFilter(byName);
    }
    // Ticking the box with the mouse can move the focus to it, and then the list does not open by
    // itself. It opens when the field gets the focus, through eventFilter.
    const bool typing = txtFilter->hasFocus() || lstKeyMatches->isVisible();
    if (byKey && typing && !txtFilter->text().trimmed().isEmpty()) {
        showKeyMatches();
    } else {
        hideKeyMatches();
    }
}

// Searches anew and rebuilds the whole list, so it may be called while the list is already open.
// Items from before the call are deleted by clear(), and no pointer to them may be kept.
void frmMain::showKeyMatches() {
    const KeyMapEditor& editor = m_ctx.editor;
    lstKeyMatches->clear();
    lstKeyMatches->setHeaderLabels({uiText(ids::kTabColumnCaption),
                                    uiText(ids::kActionColumnCaption),
                                    uiText(ids::kKeysColumnCaption)});
    QList<QTreeWidgetItem*> items;
    for (const KeyMatch& m : findByKey(editor, txtFilter->text().toStdString())) {
        const KeyMapGrid& grid = editor.grid(m.tab);
        auto* item = new QTreeWidgetItem(QStringList{
            m_tabCaptions[static_cast<std::size_t>(m.tab)],
            QString::fromStdString(actionName(grid, m.row)),
            QString::fromStdString(trimBlanks(grid.text(m.row, Column::KeyAssignment)))});
        // The row number holds only as long as the grid keeps its order, which is why
        // refreshConflicts rebuilds an open list.
        item->setData(kMatchTab, kTabRole, m.tab);
        item->setData(kMatchTab, kRowRole, m.row);
        items << item;
    }
    if (items.isEmpty()) {
        auto* none = new QTreeWidgetItem(QStringList{uiText(ids::kNoKeyMatchText)});
        // Without flags the line can be neither selected nor activated.
        none->setFlags(Qt::NoItemFlags);
        lstKeyMatches->addTopLevelItem(none);
        // Spanning is a setting of the view, so it takes effect only once the item is in the tree.
        none->setFirstColumnSpanned(true);
    } else {
        lstKeyMatches->addTopLevelItems(items);
        // The first match becomes the current one so that Enter in the field can choose it without
        // a step into the list.
        lstKeyMatches->setCurrentItem(items.front());
    }
    lstKeyMatches->resizeColumnToContents(kMatchTab);
    lstKeyMatches->resizeColumnToContents(kMatchKeys);
    lstKeyMatches->show();
    // The list shares its parent with the tabs, and raising it keeps it from being covered by
    // them.
    lstKeyMatches->raise();
}

void frmMain::hideKeyMatches() {
    lstKeyMatches->hide();
}

void frmMain::chooseKeyMatch(const QTreeWidgetItem* item) {
    // Enter in the field passes the list's current item, which may be null or the line without
    // data; both are ignored.
    if (item == nullptr || !item->data(kMatchTab, kTabRole).isValid()) {
        return;
    }
    // Tab and row are copied out first, so that nothing below depends on the item, which the next
    // search deletes.
    const int tab = item->data(kMatchTab, kTabRole).toInt();
    const int row = item->data(kMatchTab, kRowRole).toInt();
    hideKeyMatches();
    showRow(tab, row);
}

void frmMain::clearFilter() {
    txtFilter->clear();
    onFilterChanged();
}

// Selects a row of any grid and asks for the focus in its key box. Used by the match list and by
// the conflicts box. The filter gives way whenever it would hide the row, and a false result from
// bringRowForward ends the jump with the window not raised.
void frmMain::showRow(int tab, int row) {
    if (tab < 0 || tab >= kGridCount) {
        return;
    }
    KeyMapTabPage& target = keyMapPage(tab);
    if (!target.rowShown(row)) {
        clearFilter();  // the row asked for is one the filter hides
    }
    if (!bringRowForward(m_panels, tab, row)) {
        return;
    }
    // Asks about the grid's current row and not about the row passed in, since the selection is
    // what the user must be able to see after the jump.
    if (!target.rowShown(m_ctx.editor.grid(tab).currentRow())) {
        clearFilter();
        target.mirror();
    }
    // The call may come from the conflicts box, which is a window of its own, so the main window
    // has to be brought to the front before its key box can take the keys.
    raise();
    activateWindow();
    m_panels.requestKeyBoxFocus(tab);
}

void frmMain::mnuFind_Click() {
    const int tab = m_ctx.editor.currentTab();
    // The current tab may be none of the key map tabs, and then there is no key box to check.
    if (tab >= 0 && tab < kGridCount) {
        const KeyMapTabPage& current = keyMapPage(tab);
        // Leaving the key box for the filter stores what was typed, or keeps the user there.
        if (focusWidget() == current.controls().txtKeyAssignment &&
            !txtKeyAssignment_Validate(m_panels, tab)) {
            return;
        }
    }
    txtFilter->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets the next typing replace it.
    txtFilter->selectAll();
}

// The box is made on first use and kept from then on. It is filled here once because
// fillConflictsBox does nothing before the box exists; afterwards refreshConflicts keeps it
// current, even while it is hidden.
void frmMain::mnuConflicts_Click() {
    if (m_conflictsBox == nullptr) {
        m_conflictsBox = new frmConflicts(this);
        connect(m_conflictsBox, &frmConflicts::entryActivated, this,
                [this](int tab, int row) { showRow(tab, row); });
        fillConflictsBox();
    }
    // An open box is only brought forward, so it stays where the user has moved it.
    if (!m_conflictsBox->isVisible()) {
        placeConflictsBox();
    }
    m_conflictsBox->show();
    m_conflictsBox->raise();
    m_conflictsBox->activateWindow();
    m_conflictsBox->list()->setFocus(Qt::OtherFocusReason);
}

// Tries the places right, left, below and above the window and takes the first where the whole box
// fits on the screen's free area. Only if all four fail does it cover part of the main window. All
// rectangles are in global coordinates and include the window frame.
void frmMain::placeConflictsBox() {
    const QScreen* on = screen();
    if (on == nullptr) {
        return;
    }
    const QRect room = on->availableGeometry();
    const QRect main = frameGeometry();
    // Its own frame is the window's kind of frame.
    const QMargins frame = expectedFrame();
    const QSize outer = m_conflictsBox->size().grownBy(frame);
    // QRect::right() and bottom() are the last pixels inside, hence the + 1. With a right edge at
    // 999 the box starts at 1000, and on an area 1920 wide starting at 0 it fits if it is at most
    // 920 wide with its frame.
    const QPoint beside[] = {
        {main.right() + 1, main.top()},
        {main.left() - outer.width(), main.top()},
        {main.left(), main.bottom() + 1},
        {main.left(), main.top() - outer.height()},
    };
    for (const QPoint& corner : beside) {
        if (room.contains(QRect(corner, outer))) {
            m_conflictsBox->move(corner);
            return;
        }
    }
    // No room beside the window: over the grid's side, clear of the side panel with the key box.
    QRect panel;
    const int tab = m_ctx.editor.currentTab();
    if (tab >= 0 && tab < kGridCount && m_keyMapPages[static_cast<std::size_t>(tab)]->isBuilt()) {
        const KeyMapTabControls& c = m_keyMapPages[static_cast<std::size_t>(tab)]->controls();
        // The two controls together stand for the side panel; their united rectangle is the part
        // to keep free.
        for (QWidget* part :
             {static_cast<QWidget*>(c.labelKeyMap), static_cast<QWidget*>(c.frameMenuOrder)}) {
            const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
            panel = panel.isNull() ? onScreen : panel.united(onScreen);
        }
    }
    QSize size = outer;
    // Narrows the box to the space left of the panel, but not below its minimum: with 500 free and
    // a width of 640 it becomes 500.
    if (!panel.isNull() && panel.left() - room.left() < size.width()) {
        size.setWidth(
            std::max(panel.left() - room.left(), m_conflictsBox->minimumSizeHint().width()));
    }
    size = size.boundedTo(room.size());
    // resize() takes the size without the frame, while move() places the frame's corner, so the
    // frame is taken off here only.
    m_conflictsBox->resize(size.shrunkBy(frame).expandedTo(m_conflictsBox->minimumSizeHint()));
    // Starts in the lower left corner: in an area from 0 to 1039 a box 300 high gets the top 1039
    // - 300 + 1 = 740.
    QRect place(QPoint(room.left(), room.bottom() - size.height() + 1), size);
    if (!panel.isNull() && place.intersects(panel)) {
        place.moveTop(std::max(room.top(), panel.bottom() + 1));
    }
    m_conflictsBox->move(place.topLeft());
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Returns false so that the field still handles its own focus event.
    if (watched == txtFilter && event->type() == QEvent::FocusIn && chkFindByKey->isChecked() &&
        !txtFilter->text().trimmed().isEmpty()) {
        showKeyMatches();  // back to what the keys found
        return false;
    }
    // Everything except key presses in the field or the list goes to the handler for the menu bar
    // and the tabs.
    if (event->type() != QEvent::KeyPress || (watched != txtFilter && watched != lstKeyMatches)) {
        return menuBarAndTabsEvent(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txtFilter) {
        switch (key->key()) {
            case Qt::Key_Escape:
                // With nothing to clear or close, Escape is left to the field and its parents;
                // otherwise it is used up here.
                if (txtFilter->text().isEmpty() && !lstKeyMatches->isVisible()) {
                    return false;
                }
                clearFilter();
                return true;
            case Qt::Key_Down:
                if (lstKeyMatches->isVisible()) {
                    lstKeyMatches->setFocus(Qt::TabFocusReason);
                    return true;
                }
                return false;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (lstKeyMatches->isVisible()) {
                    chooseKeyMatch(lstKeyMatches->currentItem());
                    return true;
                }
                return false;
            default:
                return false;
        }
    }
    if (key->key() == Qt::Key_Escape) {
        hideKeyMatches();
        txtFilter->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Marks one grid as changed, or all of them if the number is negative, then searches the marked
// grids and updates the pages, the tab marks, the conflicts box and an open match list.
void frmMain::refreshConflicts(int grid) {
    for (int g = 0; g < kGridCount; ++g) {
        // The marks add up while refreshes are deferred: calls for grids 2 and 5 leave both
        // marked, and the next call that is not deferred searches both, whatever grid it names.
        m_gridConflictsStale[static_cast<std::size_t>(g)] |= grid < 0 || grid == g;
    }
    if (m_refreshesDeferred) {
        m_conflictsStale = true;
        return;
    }
    m_conflictsStale = false;
    // Only the grids that changed are searched again; the list keeps the order of a search of
    // all of them: every refusal tab by tab, then every warning.
    const bool rule = playbackConflictRuleApplies(m_ctx.host);
    std::array<bool, kGridCount> searched{};
    for (int g = 0; g < kGridCount; ++g) {
        const auto i = static_cast<std::size_t>(g);
        if (m_gridConflictsStale[i]) {
            // A tab that is not offered gets an empty result, which also removes conflicts found
            // while it was offered.
            m_gridConflicts[i] = m_ctx.editor.tabOffered(g)
                                     ? gridConflicts(m_ctx.editor.grid(g), g, rule)
                                     : std::vector<Conflict>{};
            m_gridConflictsStale[i] = false;
            searched[i] = true;
        }
    }
    m_conflicts.clear();
    // Two passes give the order. If tab 0 has refusal A and warning B, and tab 1 has refusal C,
    // the list reads A, C, B.
    for (const bool warnings : {false, true}) {
        for (const std::vector<Conflict>& found : m_gridConflicts) {
            std::copy_if(found.begin(), found.end(), std::back_inserter(m_conflicts),
                         [&](const Conflict& c) { return c.isWarning() == warnings; });
        }
    }
    for (KeyMapTabPage* keyMapPage : m_keyMapPages) {
        // The stale marks are cleared by now, so the separate array tells which pages need new
        // results.
        if (searched[static_cast<std::size_t>(keyMapPage->tab())]) {
            keyMapPage->showConflicts(m_gridConflicts[static_cast<std::size_t>(keyMapPage->tab())]);
        }
    }
    mirrorTabConflicts();
    fillConflictsBox();
    if (lstKeyMatches->isVisible()) {
        showKeyMatches();  // the keys found may have changed
    }
}

// Counts refusals and warnings per tab and touches only tabs whose counts differ from those last
// shown, which spares the tab row needless new layouts.
void frmMain::mirrorTabConflicts() {
    bool changed = false;
    for (int t = 0; t < kGridCount; ++t) {
        int warnings = 0;
        int refusals = 0;
        for (const Conflict& c : m_conflicts) {
            if (c.tab == t) {
                ++(c.isWarning() ? warnings : refusals);
            }
        }
        // The text serves for comparison and is not itself displayed: one refusal and two warnings
        // give "1/2", and no conflicts give an empty text.
        const QString mark = refusals + warnings == 0
                                 ? QString()
                                 : QStringLiteral("%1/%2").arg(refusals).arg(warnings);
        QString& shown = m_tabMarks[static_cast<std::size_t>(t)];
        const int index = SSTab1->indexOf(page(t));
        // For a page that is not in the tab row the remembered mark stays as it was, so the new
        // counts still differ when a later call finds the page there.
        if (mark == shown || index < 0) {
            continue;
        }
        shown = mark;
        changed = true;
        // Prefix collisions are part of many a server's own key maps (a key and the same key
        // twice): only what the save refuses takes room on the tab row.
        SSTab1->setTabIcon(index, refusals == 0 ? QIcon() : conflictCountIcon(refusals, false));
        // The tip gives both counts, so a tab with warnings only has a tip but no icon.
        SSTab1->setTabToolTip(
            index, mark.isEmpty() ? QString()
                                  : QString::fromStdString(fillPlaceholders(
                                        mymyLoadString(ids::kTabConflictsTip),
                                        {std::to_string(refusals), std::to_string(warnings)})));
    }
    if (changed) {
        // The scroll buttons are decided anew after each change: off while the row is fitted, then
        // on only if the tabs still need more than the width, as with 900 wanted and 860 there.
        SSTab1->setUsesScrollButtons(false);
        fitTabRow(SSTab1);
        // Marks on many tabs may not leave room for every caption: the tabs can still be reached.
        SSTab1->setUsesScrollButtons(SSTab1->tabBar()->sizeHint().width() > SSTab1->width());
    }
}

void frmMain::fillConflictsBox() {
    if (m_conflictsBox == nullptr) {
        return;
    }
    const KeyMapEditor& editor = m_ctx.editor;
    std::vector<ConflictEntry> entries;
    for (const Conflict& c : m_conflicts) {
        const KeyMapGrid& grid = editor.grid(c.tab);
        ConflictEntry e;
        e.tab = c.tab;
        // Row and tab are what a click hands back to showRow. A conflict that names no rows leads
        // to row 1, the first below the header row.
        e.row = c.rows.empty() ? 1 : c.rows.front();
        e.warning = c.isWarning();
        e.tabCaption = m_tabCaptions[static_cast<std::size_t>(c.tab)];
        e.keys = QString::fromStdString(conflictKeys(c, grid));
        e.actions = QString::fromStdString(conflictActions(c, grid));
        e.kind = QString::fromStdString(conflictSeverityText(c));
        e.rule = QString::fromStdString(conflictRuleText(c.rule));
        entries.push_back(std::move(e));
    }
    // The box gets the complete list each time, so rows that have moved since the last refresh are
    // replaced along with the rest.
    m_conflictsBox->setEntries(entries);
}

}  // namespace tessary
