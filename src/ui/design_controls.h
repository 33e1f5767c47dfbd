#pragma once
// Controls as the window's design names and places them.

#include <QString>
#include <QVariant>
#include <QWidget>

#include "ui/twips.h"

namespace tessary {

// The main window's client area: 11610 x 7140 twips.
inline constexpr int kClientWidth = 774;
inline constexpr int kClientHeight = 476;

// Positions inside a tab count from the tab control's top, tab row included; a page of the Qt
// tab control starts below its tab row.
inline constexpr int kTabRowHeight = 22;
// The filter above the tabs takes this much from the top of the tab control, where the design
// left the pages empty; every control of a page stays where the design has it in the window.
inline constexpr int kFilterRowHeight = 24;

inline QRect onPage(int left, int top, int width, int height) {
    return twipsRect(left, top, width, height).translated(-2, -kTabRowHeight - kFilterRowHeight);
}

// The design's name; the controls of a control array share it and carry their element in the
// "index" property.
template <class W>
W* named(W* widget, const char* name, int index = -1) {
    widget->setObjectName(QString::fromLatin1(name));
    if (index >= 0) {
        widget->setProperty("index", index);
    }
    return widget;
}

// Controls made on a page that has been shown already are not shown with it by themselves.
inline void showChildren(QWidget* page) {
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->show();
    }
}

}  // namespace tessary
