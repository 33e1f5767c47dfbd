#pragma once
// Leaving the key box by a click or a mnemonic. The typed key is validated and written into the
// row it was typed for before the control the user went to acts: a click is held at the window,
// before any control takes the focus; a mnemonic at its button. A refusal drops the click or the
// key, so the focus stays where it is. (Tab and the tab-switching keys are held at the key box by
// its page.)

#include <QObject>
#include <array>

#include "keymap/key_map_editor.h"

class QAbstractButton;
class QPointF;
class QWindow;

namespace tessary {

class KeyBox;
class KeyMapTabPage;
class SidePanels;

class KeyBoxLeaving : public QObject {
    Q_OBJECT
public:
    using Pages = std::array<KeyMapTabPage*, kGridCount>;

    KeyBoxLeaving(QWidget* window, const Pages& pages, KeyMapEditor& editor, SidePanels& panels);

    // Holds the clicks that reach the window's platform window.
    void watchClicks(QWindow* window);
    // Holds the mnemonic of the button.
    void watchMnemonic(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyBox* focusedKeyBox(int* tab) const;
    bool clickMovesFocusFrom(const KeyBox* box, QWidget* target) const;
    bool mayPressProceed(const QPointF& windowPos);

    QWidget* m_window;
    Pages m_pages;
    KeyMapEditor& m_editor;
    SidePanels& m_panels;
    QWindow* m_watchedWindow = nullptr;
};

}  // namespace tessary
