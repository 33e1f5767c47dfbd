#pragma once
// One key map grid shown to a table view. Grid row 0 is the header (the view's horizontal header);
// model row r is grid row r + 1. Columns are the grid's column keys in their design order.

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <vector>

#include "keymap/key_map_row.h"

namespace tessary {

class KeyMapGrid;

inline constexpr Column kModelColumns[] = {Column::Action, Column::KeyAssignment,
                                           Column::ActionToken, Column::Order};
inline constexpr int kModelColumnCount = 4;

// The model column of a grid column.
int modelColumn(Column column);

// A grid row in conflict: what the tooltip names, and whether it is only a warning.
struct RowMark {
    bool marked = false;
    bool warning = false;
    QString notes;  // one line each
    bool operator==(const RowMark&) const = default;
};

// True on the rows that differ from the stored state (shown bold, with a marker by the keys).
inline constexpr int kChangedRowRole = Qt::UserRole + 20;

class KeyMapTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    KeyMapTableModel(const KeyMapGrid& grid, QObject* parent = nullptr);

    static int gridRow(int modelRow) { return modelRow + 1; }
    static int modelRow(int gridRow) { return gridRow - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The grid changed: the same rows are announced as changed data, another row count as a
    // reset (a view busy with a click keeps its state through the former).
    void gridChanged();
    // The marks of the rows, by grid row (index 0, the header, unused); rows beyond them are
    // unmarked.
    void setMarks(std::vector<RowMark> marks);
    const RowMark& mark(int gridRow) const;
    // Which grid rows (0 .. rows - 1, the header included) differ from the stored state; taken
    // before gridChanged, or announced by itself when only the stored state moved.
    void setChangedRows(std::vector<bool> changed, bool announce);
    bool rowChanged(int gridRow) const;

private:
    const KeyMapGrid* m_grid;
    int m_rows = 0;
    std::vector<RowMark> m_marks;
    std::vector<bool> m_changed;
    QIcon m_changedMarker;
};

}  // namespace tessary
