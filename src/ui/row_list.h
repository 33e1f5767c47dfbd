#pragma once
// The lists of rows beside the key map: the key matches, the conflicts, the walk's log.

class QTreeWidget;
class QWidget;

namespace tessary {

// A list of `columns` columns with the design's name, no tree: a whole row takes the focus, rows
// are of one height, and column `stretched` takes the room the others leave.
QTreeWidget* makeRowList(QWidget* parent, const char* name, int columns, int stretched);

}  // namespace tessary
