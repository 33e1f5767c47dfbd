#include "ui/up_down_spinner.h"

#include <QToolButton>

namespace tessary {

namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);  // the focus stays in the key box while ordering
    return button;
}

}  // namespace

UpDownSpinner::UpDownSpinner(QWidget* parent)
    : QWidget(parent),
      m_up(arrowButton(this, Qt::UpArrow, "up")),
      m_down(arrowButton(this, Qt::DownArrow, "down")) {
    connect(m_up, &QToolButton::clicked, this, &UpDownSpinner::upClicked);
    connect(m_down, &QToolButton::clicked, this, &UpDownSpinner::downClicked);
}

void UpDownSpinner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

}  // namespace tessary
