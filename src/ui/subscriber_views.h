#pragma once
// Beside the grid of a key map tab: the keypad picture and, for a menu the server announces, the
// spoken menu with a Copy button. Both are read only and show the core's view of the tab's grid,
// edits not yet saved included.

#include <QTabWidget>

#include <vector>

#include "keymap/conflicts.h"

namespace tessary {

class HostEnvironment;
class KeyMapEditor;
class KeypadView;

class SubscriberViews : public QTabWidget {
    Q_OBJECT
public:
    // The spoken menu is filled, and the keypad brought up to date, by refresh(). `conflicts`
    // are the tab's, as the window last found them: a refresh does not look for them again.
    SubscriberViews(int tab, const KeyMapEditor& editor, const HostEnvironment& host,
                    const std::vector<Conflict>& conflicts, QWidget* parent = nullptr);

    // Both views from the grid as it is now.
    void refresh();
    // Places the pages that are not in front, so that they are in place before they are shown.
    void layOutPages();
    // The texts of the current language, the views' own with them.
    void applyCaptions();
    // The tabs' and the Copy button's texts of the current language; the views keep theirs
    // until they are refreshed.
    void applyTabCaptions();

    KeypadView* keypad() const { return m_keypad; }
    QWidget* spokenMenuPage() const { return m_spoken; }

signals:
    void rowChosen(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const int m_tab;
    const KeyMapEditor& m_editor;
    const HostEnvironment& m_host;
    const std::vector<Conflict>& m_conflicts;
    KeypadView* m_keypad = nullptr;
    QWidget* m_spoken = nullptr;
};

}  // namespace tessary
