#include "ui/key_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace tessary {

// Trims what an edit inserted beyond the limit, as the platform's text box does: typing into a
// full box inserts nothing, a paste is cut to the room left. A text already longer than the limit
// may still be shortened or have its characters replaced.
class KeyBox::LimitValidator : public QValidator {
public:
    explicit LimitValidator(KeyBox* box) : QValidator(box), m_box(box) {}

    State validate(QString& input, int& pos) const override {
        if (m_box->m_settingByCode) {
            return Acceptable;
        }
        const auto room = std::max<qsizetype>(m_box->m_limit, m_box->m_lastText.size());
        if (input.size() > room) {
            const qsizetype excess = input.size() - room;
            const qsizetype from = std::max<qsizetype>(0, pos - excess);
            input.remove(from, pos - from);
            pos = static_cast<int>(from);
        }
        return Acceptable;
    }

private:
    KeyBox* m_box;
};

KeyBox::KeyBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new LimitValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_lastText = text;
        m_selectionInMenus = {};  // a menu command changed the text: its own selection holds
    });
}

void KeyBox::focusOutEvent(QFocusEvent* event) {
    m_selectionInMenus = {};
    if (event->reason() == Qt::MenuBarFocusReason && hasSelectedText()) {
        m_selectionInMenus = {selectionStart(), static_cast<int>(selectedText().size()),
                              cursorPosition()};
    }
    QLineEdit::focusOutEvent(event);
}

void KeyBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Selection kept = std::exchange(m_selectionInMenus, {});
    const Qt::FocusReason reason = event->reason();
    if (kept.start >= 0 && (reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason)) {
        // Backwards when the cursor stood at its start, so that Shift+arrows go on from there.
        if (kept.cursor == kept.start) {
            setSelection(kept.start + kept.length, -kept.length);
        } else {
            setSelection(kept.start, kept.length);
        }
    }
}

void KeyBox::setInputLimit(int limit) {
    m_limit = std::max(0, limit);
}

void KeyBox::setTextByCode(const QString& text) {
    if (text == this->text()) {
        return;  // the box following its own typing keeps its undo steps
    }
    m_settingByCode = true;
    setText(text);
    m_settingByCode = false;
}

namespace {

enum class HistoryKey { None, Undo, Redo };

// The keys of the Edit menu's items, whatever the platform's own bindings are.
HistoryKey historyKey(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        return HistoryKey::Undo;
    }
    if ((event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
        (event.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        return HistoryKey::Redo;
    }
    return HistoryKey::None;
}

// The platform gives Escape and Ctrl with a letter a control character as their text: such a
// key types nothing, unless it is one of the box's own keys that take text out of it.
bool typesIntoBox(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    if (text.front().category() != QChar::Other_Control) {
        return true;
    }
    return event.matches(QKeySequence::Cut) || event.matches(QKeySequence::DeleteEndOfLine) ||
           event.matches(QKeySequence::DeleteCompleteLine);
}

}  // namespace

void KeyBox::setHoldsTypedText(std::function<bool()> holdsTypedText) {
    m_holdsTypedText = std::move(holdsTypedText);
}

bool KeyBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const HistoryKey key = historyKey(*static_cast<QKeyEvent*>(event));
        if (key != HistoryKey::None) {
            // Accepted, the key comes to keyPressEvent; ignored, the window's shortcut runs.
            const bool mine = key == HistoryKey::Undo
                                  ? m_holdsTypedText && m_holdsTypedText() && isUndoAvailable()
                                  : isRedoAvailable();
            event->setAccepted(mine);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void KeyBox::keyPressEvent(QKeyEvent* event) {
    const HistoryKey key = historyKey(*event);
    if (key != HistoryKey::None) {
        const QString before = text();
        key == HistoryKey::Undo ? undo() : redo();
        if (text() != before) {
            emit textEdited(text());
            emit typingUndone();
        }
        return;
    }
    // Alt with a letter is a menu's or a button's; one that is nobody's types nothing either.
    // (Ctrl+Alt is how Windows spells AltGr.)
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::AltModifier) != 0 && (modifiers & Qt::ControlModifier) == 0) {
        event->ignore();
        return;
    }
    bool character = false;
    if (event->matches(QKeySequence::Paste)) {
        character = true;
    } else {
        switch (event->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                character = true;
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Delete:
                break;
            default:
                character = typesIntoBox(*event);
        }
    }
    if (character) {
        emit characterTyped();
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace tessary
