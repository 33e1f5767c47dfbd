#pragma once
// The side panel of each key map tab as state: the key box with its length limit, the don't-voice
// box, the order spinner and the description, and the handlers that act on them. The window only
// mirrors this state and forwards typing, focus and clicks, so every rule here runs without one.
//
// The don't-voice box carries the per-row voicing only through the row's Order cell: whenever its
// state changes, by a click or by code, chkDontVoiceAction_Click runs and rewrites that cell.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "keymap/key_map_editor.h"
#include "keymap/listener_list.h"

namespace tessary {

struct KeymapContext;

// An ActionToken containing "_SLOWDOWN", "_SPEEDUP", "_VOLUME" or "_PAUSE" (any letter case).
bool isSingleKeyToken(const std::string& token);
// An ActionToken containing "_GOTO_" or equal to "MENU_REPEAT" (any letter case): such an action
// is never spoken in a menu.
bool isNeverVoicedToken(const std::string& token);
// The key box's maximum input length for a row of that token. Older hosts keep at most two keys,
// one for the single-key actions; newer ones three, one for a pause.
int keyBoxLengthLimit(const std::string& token, bool legacyHost);

inline constexpr int kDesignKeyBoxLength = 3;

struct SidePanel {
    std::string keyText;  // txtKeyAssignment, as the user left it
    int keyMaxLength = kDesignKeyBoxLength;
    bool dontVoiceTicked = false;  // chkDontVoiceAction
    bool dontVoiceEnabled = true;
    bool spinnerEnabled = true;  // UpDownMenuOrder
    std::string description;     // txtDescription, never written back

    bool operator==(const SidePanel&) const = default;
};

enum class PanelChange {
    KeyText,
    KeyMaxLength,
    DontVoice,  // ticked or enabled
    Spinner,    // enabled
    Description,
    FocusKeyBox,  // the key box should take the focus with its whole text selected
};

// The six side panels of a main window. Bound to the window's state and services for its life.
// Each panel follows its grid by itself: when the grid is loaded anew (start-up, reload, reset) and
// when its tab comes to the front, whoever brings it there, the panel shows the grid's current row.
// A key box never holds a key of rows that are gone, so no validation can write one back. A grid
// loaded from the scripts or a table meets its panel as at start-up: the state the panel had for
// the rows before cannot decide what the load gives (the don't-voice box acts only on changes).
class SidePanels {
public:
    using Listener = ListenerList<PanelChange, int>::Listener;

    explicit SidePanels(KeymapContext& ctx);
    ~SidePanels();
    SidePanels(const SidePanels&) = delete;
    SidePanels& operator=(const SidePanels&) = delete;

    KeymapContext& context() const { return *m_ctx; }

    // Tabs 0 to 5; another index is a Failure (9, "Subscript out of range").
    const SidePanel& panel(int tab) const;

    // The key box text as typed; no effects of its own (typing marks a change through
    // txtKeyAssignment_KeyPress, the grid changes only through the validation).
    void setKeyText(int tab, std::string text);
    // A limit for typing; text already in the box is not cut.
    void setKeyMaxLength(int tab, int length);
    void setDescription(int tab, std::string text);
    // A change of state runs chkDontVoiceAction_Click, whoever makes it. The same state: nothing.
    void setDontVoiceTicked(int tab, bool ticked);
    void setDontVoiceEnabled(int tab, bool enabled);
    void setSpinnerEnabled(int tab, bool enabled);
    // Asks the window to put the focus into the key box, if it is visible and enabled.
    void requestKeyBoxFocus(int tab);
    // Brings the tab of a refused key box to the front without showing its row again: the refused
    // text stays in the box for the user to correct.
    void bringForwardKeepingKey(int tab);
    // The key box holds a text other than its row's key (blanks at the ends aside): a key being
    // typed, or refused, that is not in the grid.
    bool holdsTypedKey(int tab) const;

    // Listeners are called in the order they were added; the id removes one.
    int addListener(Listener listener) { return m_listeners.add(std::move(listener)); }
    void removeListener(int id) { m_listeners.remove(id); }

private:
    SidePanel& mutablePanel(int tab);
    // Back to the state the panel has at start-up, without the effects of its boxes.
    void startAfresh(int tab);
    void notify(PanelChange what, int tab) { m_listeners.notify(what, tab); }
    void onEditorChange(EditorChange what, int index);

    KeymapContext* m_ctx;
    std::array<SidePanel, kGridCount> m_panels;
    ListenerList<PanelChange, int> m_listeners;
    int m_editorListener = 0;
    int m_keepShown = -1;  // a tab brought forward by its own refusal
};

// The grid is about to make `newRow` current: the key box gets the length of that row's action.
void gridKeyMap_BeforeRowColChange(SidePanels& panels, int tab, int newRow);
// The row-change routine: the panel shows `newRow`, the grid's current row.
void gridKeyMap_AfterRowColChange(SidePanels& panels, int tab, int newRow);
// The user selects a row: the two routines above around the grid's change of its current row.
// A row outside the data rows changes nothing.
void selectGridRow(SidePanels& panels, int tab, int newRow);
// Another tab became current (the editor's current tab): a key map tab shows its current row.
// The panels run it themselves whenever the editor's current tab changes.
void SSTab1_Click(SidePanels& panels);

// A character key was typed in the key box: a change is pending.
void txtKeyAssignment_KeyPress(SidePanels& panels, int tab);
// The key box's own undo or redo changed its text: a change is pending while it holds a key not
// yet in the grid; typing undone back to the row's key leaves pending only what else differs.
void txtKeyAssignment_TypingUndone(SidePanels& panels, int tab);
// The focus is about to leave the key box. Refuses (false) a text that is not only telephone keys:
// ids::kRefusedKeys, the box's tab comes to the front and the grid keeps its value. Otherwise
// writes the trimmed text into the current row; an empty key ticks the don't-voice box. Whenever
// that changes the row's key a change is pending, however the text got into the box (Delete, paste
// from the menu, drag and drop type no character).
bool txtKeyAssignment_Validate(SidePanels& panels, int tab);
// The key box has lost the focus: with changes pending the validation runs again; a refusal here
// only shows the message.
void txtKeyAssignment_LostFocus(SidePanels& panels, int tab);
// Before a command that acts on the key map (save, review, undo, going to a row): a key typed into
// the front tab's key box and not yet in its grid is validated and written as leaving the box
// would. False when the box refuses it; true when there was none.
bool commitTypedKey(SidePanels& panels);

// The effects of the don't-voice box's state (run by setDontVoiceTicked on every change). A change
// is pending only when they changed the grid: showing a row never marks one by itself.
void chkDontVoiceAction_Click(SidePanels& panels, int tab);

// The order spinner moves the current row one place; a change is marked even at either end.
void UpDownMenuOrder_UpClick(SidePanels& panels, int tab);
void UpDownMenuOrder_DownClick(SidePanels& panels, int tab);

// The document and setup check boxes: the new state and a pending change ("[2] Message Settings"
// enables or disables its four options through the editor).
void chkGenerateHelp_Click(KeymapContext& ctx, bool ticked);
void chkGeneratePDF_Click(KeymapContext& ctx, bool ticked);
void setupCheckBox_Click(KeymapContext& ctx, SetupOption option, bool ticked);

}  // namespace tessary
