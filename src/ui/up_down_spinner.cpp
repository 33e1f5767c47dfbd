/*
 * Fills the widget with two arrow buttons and brings clicks and the Up and Down keys together in
 * the same two signals. Keys emit the signals directly, without pressing a button. Focus changes
 * the layout as well as the painting: the arrows shrink to uncover the frame, so both focus events
 * place them again and repaint.
 */
#include "ui/up_down_spinner.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace tessary {

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRaise(false);
    // A click leaves the focus in the key box while ordering; the keyboard reaches the spinner.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownSpinner::UpDownSpinner(QWidget* parent)
    : QWidget(parent),
      m_up(arrowButton(this, Qt::UpArrow, "up")),
      m_down(arrowButton(this, Qt::DownArrow, "down")) {
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Menu order"));
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    connect(m_up, &QToolButton::clicked, this, &UpDownSpinner::upClicked);
    connect(m_down, &QToolButton::clicked, this, &UpDownSpinner::downClicked);
}

void UpDownSpinner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeArrows();
}

void UpDownSpinner::placeArrows() {
    // With the focus the arrows leave a margin, where the focus frame shows.
    const QRect room = hasFocus() ? rect().adjusted(2, 2, -2, -2) : rect();
    // Halving rounds down and the lower button takes the remainder: a height of 25 gives 12 and
    // 13, leaving no uncovered row.
    const int half = room.height() / 2;
    m_up->setGeometry(room.x(), room.y(), room.width(), half);
    m_down->setGeometry(room.x(), room.y() + half, room.width(), room.height() - half);
}

void UpDownSpinner::keyPressEvent(QKeyEvent* event) {
    // Some platforms mark arrow keys with the keypad modifier, so it is masked out, and Ctrl
    // passes too. Shift+Up keeps a modifier and goes on to QWidget, which leaves it to the parent.
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier)) == Qt::NoModifier) {
        if (event->key() == Qt::Key_Up) {
            emit upClicked();
            return;
        }
        if (event->key() == Qt::Key_Down) {
            emit downClicked();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void UpDownSpinner::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The buttons are children and cover what is painted here, so the frame shows only in the
    // margin.
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void UpDownSpinner::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    placeArrows();
    update();
}

void UpDownSpinner::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    placeArrows();
    update();
}

}  // namespace tessary
