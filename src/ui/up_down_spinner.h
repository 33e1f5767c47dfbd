#pragma once
// A vertical up/down spinner: two small arrow buttons, one above the other, that repeat while held.
// Clicks on the arrows leave the focus where it is; Tab reaches the spinner itself, where the Up
// and Down keys act as the arrows.

#include <QWidget>

class QToolButton;

namespace tessary {

class UpDownSpinner : public QWidget {
    Q_OBJECT
public:
    explicit UpDownSpinner(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeArrows();

    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace tessary
