#pragma once
// The key box of a key map tab: a one-line text box whose length limit stops typing and pasting
// but never cuts a text that the program puts into it (a stored key may be longer than the limit
// of its action, and it must reach the grid unchanged when the box is validated).

#include <QLineEdit>
#include <functional>

namespace tessary {

class KeyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit KeyBox(QWidget* parent = nullptr);

    int inputLimit() const { return m_limit; }
    void setInputLimit(int limit);
    // The text as the program sets it: kept whole whatever the limit.
    void setTextByCode(const QString& text);
    // Whether the box holds a key not yet written into its grid. Only then does Ctrl+Z undo in
    // the box; redo stays with the box while its own undo has something to bring back. Otherwise
    // both keys go to the window's Edit menu.
    void setHoldsTypedText(std::function<bool()> holdsTypedText);

signals:
    // A key that produces a character was pressed (Backspace, Enter, cut and paste included;
    // Delete, Tab, Escape and the shortcuts that change no text are not).
    void characterTyped();
    // Ctrl+Z or a redo key changed the text through the box's own undo steps.
    void typingUndone();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The menu bar takes the focus without leaving the box: its selection comes back with it.
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class LimitValidator;
    friend class LimitValidator;

    int m_limit = 3;
    bool m_settingByCode = false;
    QString m_lastText;  // the text before the edit being validated
    struct Selection {
        int start = -1;  // none
        int length = 0;
        int cursor = 0;
    };
    Selection m_selectionInMenus;  // the selection when the menu bar took the focus
    std::function<bool()> m_holdsTypedText;
};

}  // namespace tessary
