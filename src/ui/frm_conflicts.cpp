/*
 * Lists conflict entries as lines of a table and emits entryActivated with the tab and grid row of
 * the line the user activates. setEntries rebuilds all lines, keeps the selection by position and
 * calls fitColumns; resizeEvent calls it too, so the widths follow both the texts and the window.
 * applyCaptions renews only the fixed texts: the lines keep theirs until the next setEntries.
 */
#include "ui/frm_conflicts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/string_ids.h"
#include "ui/conflict_marks.h"
#include "ui/design_controls.h"
#include "ui/row_list.h"
#include "ui/ui_text.h"

namespace tessary {

namespace {

// The order must match the header labels in applyCaptions and the text list in setEntries;
// kColumns is the count.
enum ListColumn { kTabColumn, kKeysColumn, kActionsColumn, kKindColumn, kRuleColumn, kColumns };

constexpr int kTabRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;
constexpr int kKeysWidth = 110;
constexpr int kRuleWidth = 200;

}  // namespace

frmConflicts::frmConflicts(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConflicts"));
    setModal(false);
    resize(720, 320);

    lstConflicts = makeRowList(this, "lstConflicts", kColumns, kActionsColumn);
    lstConflicts->setSelectionMode(QAbstractItemView::SingleSelection);
    lblNoConflicts = named(new QLabel(this), "lblNoConflicts");
    cmdClose = named(new QPushButton(this), "cmdClose");
    // Push buttons in a dialog are auto-default, and Enter in the list could then press Close as
    // well as activate the entry.
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblNoConflicts);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstConflicts, 1);
    layout->addLayout(buttons);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(lstConflicts, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit entryActivated(item->data(kTabColumn, kTabRole).toInt(),
                            item->data(kTabColumn, kRowRole).toInt());
    });
    applyCaptions();
}

void frmConflicts::applyCaptions() {
    setWindowTitle(uiText(ids::kConflictsTitle));
    lstConflicts->setAccessibleName(uiText(ids::kConflictsTitle));
    lstConflicts->setHeaderLabels({uiText(ids::kTabColumnCaption), uiText(ids::kKeysColumnCaption),
                                   uiText(ids::kActionsColumnCaption),
                                   uiText(ids::kKindColumnCaption),
                                   uiText(ids::kRuleColumnCaption)});
    lblNoConflicts->setText(uiText(ids::kNoConflictsOrWarnings));
    cmdClose->setText(uiText(ids::kCloseCaption));
}

void frmConflicts::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

void frmConflicts::fitColumns() {
    // At a room of 720 the caps are 120, 110, 90 and 144, together 464, which leaves 256 for the
    // actions.
    const int room = lstConflicts->viewport()->width();
    // A key that starts many others, and a long rule (the French ones are), leave the actions
    // room.
    const struct {
        int column;
        int most;
    } caps[] = {{kTabColumn, room / 6},
                {kKeysColumn, std::min(kKeysWidth, room / 6)},
                {kKindColumn, room / 8},
                {kRuleColumn, std::min(kRuleWidth, room / 5)}};
    for (const auto& cap : caps) {
        // Measured first and cut afterwards, so a column with short texts stays narrower than its
        // cap.
        lstConflicts->resizeColumnToContents(cap.column);
        lstConflicts->setColumnWidth(cap.column,
                                     std::min(lstConflicts->columnWidth(cap.column), cap.most));
    }
}

void frmConflicts::setEntries(const std::vector<ConflictEntry>& entries) {
    // Taken before clear() deletes the items; -1 if nothing is current.
    const int selected = lstConflicts->indexOfTopLevelItem(lstConflicts->currentItem());
    lstConflicts->clear();
    QList<QTreeWidgetItem*> items;
    for (const ConflictEntry& e : entries) {
        auto* item =
            new QTreeWidgetItem(QStringList{e.tabCaption, e.keys, e.actions, e.kind, e.rule});
        // The numbers travel with the first column, because the visible tab text is only a
        // caption.
        item->setData(kTabColumn, kTabRole, e.tab);
        item->setData(kTabColumn, kRowRole, e.row);
        item->setIcon(kKindColumn, conflictIcon(e.warning));
        for (int column = 0; column < kColumns; ++column) {
            item->setToolTip(column, item->text(column));
        }
        items << item;
    }
    lstConflicts->addTopLevelItems(items);
    fitColumns();
    if (!items.isEmpty()) {
        // Position 4 in a new list of three becomes 2, and -1 becomes 0. The check for an empty
        // list is needed, as clamp requires an upper bound not below the lower.
        lstConflicts->setCurrentItem(items[std::clamp<qsizetype>(selected, 0, items.size() - 1)]);
    }
    lblNoConflicts->setVisible(items.isEmpty());
}

}  // namespace tessary
