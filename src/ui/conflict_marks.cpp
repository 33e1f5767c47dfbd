#include "ui/conflict_marks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>

namespace tessary {

namespace {

const QColor kRefusalColour(176, 0, 0);
const QColor kWarningColour(214, 146, 0);

QPixmap markPixmap(int size, bool warning, const QString& text) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(warning ? kWarningColour : kRefusalColour);
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    if (warning) {
        const QPointF corners[] = {{size / 2.0, 0.5}, {size - 0.5, size - 0.5}, {0.5, size - 0.5}};
        p.drawPolygon(corners, 3);
    } else {
        p.drawEllipse(box);
    }
    QFont font = p.font();
    font.setBold(true);
    // One character gets 11 of 16 pixels, two get 9; at size 32 that is 22 and 18.
    font.setPixelSize(text.size() > 1 ? size * 9 / 16 : size * 11 / 16);
    p.setFont(font);
    p.setPen(warning ? Qt::black : Qt::white);
    // The triangle is narrow at the top, so its text is centred in a box that starts a fifth
    // lower.
    p.drawText(warning ? box.adjusted(0, size / 5.0, 0, 0) : box, Qt::AlignCenter, text);
    p.end();
    return pixmap;
}

QIcon markIcon(bool warning, const QString& text) {
    QIcon icon;
    for (int size : {16, 32}) {
        icon.addPixmap(markPixmap(size, warning, text));
    }
    return icon;
}

}  // namespace

// A pencil stroke with a dot: a shape, so that the mark does not rest on colour alone.
QIcon changedMarker() {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A light rim keeps it visible on the selected row's dark background.
    p.setPen(QPen(QColor(255, 255, 255), 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 9.5), QPointF(9.5, 2.5));
    p.setPen(QPen(QColor(0, 0, 128), 2.0));
    p.drawLine(QPointF(2.5, 9.5), QPointF(9.5, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QPointF(2.5, 9.5), 2.0, 2.0);
    p.end();
    return QIcon(pixmap);
}

QIcon conflictIcon(bool warning) {
    return markIcon(warning, QStringLiteral("!"));
}

QIcon conflictCountIcon(int count, bool warning) {
    // From 100 on the number gives way to "!", as only two digits have room.
    return markIcon(warning, count > 99 ? QStringLiteral("!") : QString::number(count));
}

QColor conflictBackground(bool warning) {
    return warning ? QColor(255, 240, 196) : QColor(250, 206, 206);
}

QColor conflictTextColor(bool warning) {
    return warning ? QColor(120, 72, 0) : kRefusalColour;
}

QString wrappedToFit(const QFont& font, const QRect& room, int alignment, const QString& text) {
    const QFontMetrics metrics(font);
    const auto fits = [&](const QString& candidate) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                  alignment | Qt::TextWordWrap, candidate);
        return needed.height() <= room.height() && needed.width() <= room.width();
    };
    // The text is laid out once, only as far as the room reaches: a longer cut cannot fit, so
    // the words are dropped from there, each try a text of the room's size, not the whole one.
    QTextLayout layout(text, font);
    QTextOption option{Qt::Alignment(alignment)};
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    qsizetype end = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        end = line.textStart() + line.textLength();
        height += line.height();
        if (height > room.height()) {
            break;  // with this line, so that a line measured short is not missed
        }
    }
    layout.endLayout();
    if (end >= text.size() && fits(text)) {
        return text;
    }
    const QString ellipsis(QChar(0x2026));
    QString cut = end < text.size() ? text.left(end + 1) : text;
    while (!cut.isEmpty()) {
        const qsizetype blank = cut.lastIndexOf(QLatin1Char(' '));
        cut = blank > 0 ? cut.left(blank) : cut.left(cut.size() - 1);
        if (fits(cut + ellipsis)) {
            return cut + ellipsis;
        }
    }
    return ellipsis;
}

}  // namespace tessary
