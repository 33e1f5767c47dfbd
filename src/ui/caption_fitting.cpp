/*
 * Resizes controls to fit their captions, working from a design rectangle and growth limits stored
 * on each widget as dynamic properties. Since fitCaption starts from the stored rectangle and not
 * from the current geometry, a control can shrink again when its caption gets shorter.
 * noteCaptionPlace has to run first: fitCaption and anchorCaption leave a widget without a stored
 * place alone.
 */
#include "ui/caption_fitting.h"

#include <QGroupBox>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QVariant>
#include <algorithm>

#include "ui/twips.h"

namespace tessary {

namespace {

constexpr const char* kCaptionPlace = "tessaryCaptionPlace";
constexpr const char* kCaptionLimit = "tessaryCaptionLimit";  // the edges (x, y) it stays before

}  // namespace

void noteCaptionPlace(QWidget* widget, const QRect& design, int rightEdge) {
    widget->setProperty(kCaptionPlace, design);
    // INT_MAX means no bottom limit until anchorCaption sets one.
    widget->setProperty(kCaptionLimit, QPoint(rightEdge, INT_MAX));
}

void placeCaptioned(QWidget* widget, const QRect& design, int rightEdge) {
    noteCaptionPlace(widget, design, rightEdge);
    fitCaption(widget);
}

void fitCaption(QWidget* widget) {
    const QVariant place = widget->property(kCaptionPlace);
    if (!place.isValid()) {
        return;
    }
    const QRect design = place.toRect();
    const QPoint limit = widget->property(kCaptionLimit).toPoint();
    QRect r = design;
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (label != nullptr && label->wordWrap()) {
        r.setHeight(std::max(design.height(), label->heightForWidth(design.width())));
    } else {
        const QSize hint = widget->sizeHint();
        // The right edge wins even over the design width: left 10, design width 80, hint 150 and
        // edge 120 give min(150, 110) = 110.
        r.setWidth(std::min(std::max(design.width(), hint.width()), limit.x() - r.left()));
        r.setHeight(std::max(design.height(), hint.height()));
    }
    // QRect::bottom() is the last row inside the rectangle, hence one less than the edge.
    r.setBottom(std::min(r.bottom(), limit.y() - 1));
    widget->setGeometry(r);
}

void fitCaptionsUnder(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        fitCaption(widget);
    }
}

void anchorCaption(QWidget* widget, int bottomEdge) {
    const QVariant place = widget->property(kCaptionPlace);
    if (!place.isValid()) {
        return;
    }
    QRect design = place.toRect();
    // Only the corner is taken from the current geometry; taking the size too would make a grown
    // caption's size its new minimum.
    design.moveTopLeft(widget->geometry().topLeft());
    widget->setProperty(kCaptionPlace, design);
    QPoint limit = widget->property(kCaptionLimit).toPoint();
    limit.setY(std::min(limit.y(), bottomEdge));
    widget->setProperty(kCaptionLimit, limit);
}

// Works from the children's current geometry, so a second call without placing them anew can shift
// them again.
void fitIntoFrame(QGroupBox* frame) {
    // The style must be applied before contentsRect() is read.
    frame->ensurePolished();
    const QRect content = frame->contentsRect();
    // With content.top() at 20 and px(240) at 16 the shift is 7; a negative difference moves
    // nothing up.
    const int shift = std::max(0, content.top() + 3 - px(240));
    for (QWidget* child : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QRect r = child->geometry().translated(0, shift);
        // moveTop keeps the height and setBottom cuts it, so the move comes first.
        r.moveTop(std::max(r.top(), content.top() + 2));
        r.setBottom(std::min(r.bottom(), content.bottom()));
        child->setGeometry(r);
        anchorCaption(child, content.bottom() + 1);
    }
}

}  // namespace tessary
