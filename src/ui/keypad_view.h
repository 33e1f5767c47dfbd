#pragma once
// The keypad picture of one key map tab: twelve keys drawn by the program as the core computes
// them for the keys pressed so far, with a way back from a deeper level. The view keeps only
// which level it shows; everything on a key comes from the core.

#include <QAbstractButton>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "keymap/keypad_picture.h"

class QFontMetrics;
class QLabel;
class QToolButton;

namespace tessary {

// The label of a key in at most `lines` lines of `width` pixels: broken between words (at a
// blank, or after a "/" or "-" inside a word), never inside one; a word too long for a line, and
// whatever does not fit the last line, end in "…".
QStringList keypadLabelLines(const QString& label, const QFontMetrics& metrics, int width,
                             int lines);

// One key: its digit large, its label and state word below, a pattern per state.
class KeypadKeyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KeypadKeyButton(QWidget* parent = nullptr);
    void setKey(const KeypadKey& key);
    const KeypadKey& key() const { return m_key; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeypadKey m_key;
};

class KeypadView : public QWidget {
    Q_OBJECT
public:
    using LevelSource = std::function<KeypadLevel(const std::string& prefix)>;

    explicit KeypadView(LevelSource source, QWidget* parent = nullptr);

    // The level shown again from the core; a deeper level that nothing starts with any more gives
    // way to the first one.
    void refresh();
    // Shows the keys after `prefix` ("" for the first key).
    void showLevel(const std::string& prefix);
    const KeypadLevel& level() const { return m_level; }
    KeypadKeyButton* keyButton(char key) const;
    QToolButton* backButton() const { return m_back; }
    // The twelve keys in the order they are seen: by rows, left to right.
    const std::array<KeypadKeyButton*, 12>& keyButtons() const { return m_keys; }

signals:
    // A key with an action was clicked: the data row to select.
    void rowChosen(int row);

protected:
    // The title follows the room its label gets.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKeyClicked(int index);
    // The level's title in the room the pane gives it, whole in its tooltip.
    void showTitle();

    LevelSource m_source;
    KeypadLevel m_level;
    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    std::array<KeypadKeyButton*, 12> m_keys{};
};

}  // namespace tessary
