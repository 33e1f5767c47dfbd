/*
 * Feeds one KeyMapGrid to Qt's item views as a flat, read-only table. Cell and header texts are
 * read from the grid at each request; the model itself keeps the announced row count, the conflict
 * marks and the changed flags, the last two indexed by grid row. Those flags and marks come in
 * through setChangedRows and setMarks, and data() turns them into fonts, colours, icons and notes.
 * The grid does not notify the model, so gridChanged has to be called after the grid's contents
 * move.
 */
#include "ui/key_map_model.h"

#include <QFont>

#include "i18n/string_ids.h"
#include "keymap/key_map_grid.h"
#include "ui/conflict_marks.h"
#include "ui/ui_text.h"

namespace tessary {

// Column::KeyAssignment stands second in kModelColumns and gives 1; a column the model does not
// carry gives -1.
int modelColumn(Column column) {
    for (int c = 0; c < kModelColumnCount; ++c) {
        if (kModelColumns[c] == column) {
            return c;
        }
    }
    return -1;
}

KeyMapTableModel::KeyMapTableModel(const KeyMapGrid& grid, QObject* parent)
    : QAbstractTableModel(parent),
      m_grid(&grid),
      m_rows(grid.dataRowCount()),
      m_changedMarker(changedMarker()) {}

// The bound is the size of the flags, not of the grid, so before the first setChangedRows no row
// counts as changed. Row 0, the header, is never changed even if its flag is set.
bool KeyMapTableModel::rowChanged(int gridRow) const {
    return gridRow >= 1 && gridRow < static_cast<int>(m_changed.size()) &&
           m_changed[static_cast<std::size_t>(gridRow)];
}

void KeyMapTableModel::setChangedRows(std::vector<bool> changed, bool announce) {
    if (changed == m_changed) {
        return;
    }
    m_changed = std::move(changed);
    // Without the announcement the flags are merely stored, and the caller's next gridChanged
    // makes the views read them. The range uses m_rows, the count the views already know.
    if (announce && m_rows > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, kModelColumnCount - 1),
                         {Qt::FontRole, Qt::DecorationRole, Qt::ToolTipRole,
                          Qt::AccessibleDescriptionRole, kChangedRowRole});
    }
}

// A cell has no children: a valid parent gives 0, as Qt expects of a table.
int KeyMapTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int KeyMapTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kModelColumnCount;
}

QVariant KeyMapTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const Column column = kModelColumns[index.column()];
    const int r = gridRow(index.row());
    if (r >= m_grid->rows()) {
        // The grid may shrink while drawing is off (a load) and a message box lets the view
        // paint before the change is announced.
        return {};
    }
    const RowMark& m = mark(r);
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(m_grid->text(r, column));
        case Qt::ToolTipRole: {
            QString tip = QString::fromStdString(m_grid->text(r, column));
            if (m.marked) {
                tip += QLatin1Char('\n') + m.notes;
            }
            if (rowChanged(r)) {
                tip += QLatin1Char('\n') + uiText(ids::kChangedRowText);
            }
            return tip;
        }
        case Qt::AccessibleDescriptionRole: {
            QStringList notes;
            if (m.marked) {
                notes << m.notes;
            }
            if (rowChanged(r)) {
                notes << uiText(ids::kChangedRowText);
            }
            // An invalid QVariant tells Qt there is no description, which an empty string would
            // not.
            return notes.isEmpty() ? QVariant() : QVariant(notes.join(QLatin1Char('\n')));
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return m.marked ? QVariant(conflictBackground(m.warning)) : QVariant();
        case Qt::ForegroundRole:
            // Readable on the mark's background whatever the palette's text colour.
            return m.marked ? QVariant(QColor(Qt::black)) : QVariant();
        // The two icons sit in different columns, so a row both in conflict and changed shows
        // both.
        case Qt::DecorationRole:
            if (m.marked && column == Column::Action) {
                return conflictIcon(m.warning);
            }
            if (column == Column::KeyAssignment && rowChanged(r)) {
                return m_changedMarker;
            }
            return {};
        case Qt::FontRole:
            if (rowChanged(r)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case kChangedRowRole:
            return rowChanged(r);
        default:
            return {};
    }
}

QVariant KeyMapTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kModelColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(m_grid->text(0, kModelColumns[section]));
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags KeyMapTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Values change only through the side panel.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Without a role list dataChanged covers all roles, so flags stored silently before this call are
// repainted too.
void KeyMapTableModel::gridChanged() {
    const int rows = m_grid->dataRowCount();
    if (rows != m_rows) {
        beginResetModel();
        // The count moves between the begin and end calls, so rowCount agrees with what the views
        // are told.
        m_rows = rows;
        endResetModel();
        return;
    }
    if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, kModelColumnCount - 1));
    }
    emit headerDataChanged(Qt::Horizontal, 0, kModelColumnCount - 1);
}

void KeyMapTableModel::setMarks(std::vector<RowMark> marks) {
    if (marks == m_marks) {
        return;
    }
    m_marks = std::move(marks);
    if (m_rows > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, kModelColumnCount - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::DecorationRole,
                          Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    }
}

const RowMark& KeyMapTableModel::mark(int gridRow) const {
    // A static empty mark lets a row beyond the marks be returned by reference like any other. A
    // reference into m_marks holds until the next setMarks.
    static const RowMark kNone;
    return gridRow >= 0 && gridRow < static_cast<int>(m_marks.size())
               ? m_marks[static_cast<std::size_t>(gridRow)]
               : kNone;
}

}  // namespace tessary
