#include "ui/row_list.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "ui/design_controls.h"

namespace tessary {

QTreeWidget* makeRowList(QWidget* parent, const char* name, int columns, int stretched) {
    auto* list = named(new QTreeWidget(parent), name);
    list->setColumnCount(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(stretched, QHeaderView::Stretch);
    return list;
}

}  // namespace tessary
