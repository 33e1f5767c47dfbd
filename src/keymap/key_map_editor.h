#pragma once
// What the main window shows and edits, held outside any widget: the six key map grids, the setup
// options, the document choices, the pending-changes flag, the selected custom conversation, which
// tabs and menus the host offers, the current tab, the script set and the XML document path.
// Effects that a click has (marking a change, enabling the message-settings options) belong to
// the state change itself, so code that sets a state gets them too. The window listens.

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/script_set.h"
#include "keymap/key_map_grid.h"
#include "keymap/listener_list.h"
#include "keymap/setup_options.h"
#include "keymap/tabs.h"

namespace tessary {

enum class OfferedMenu {
    SelectKeyMap,     // mnuSelectKeyMap
    WalletCard,       // mnuWalletCard, the PDF user guide
    ResetToInternal,  // mnuResetKeysToQuenmarInternal
};

enum class DocumentFlag {
    GenerateHelp,  // chkGenerateHelp: a save also writes the HTML key map document
    GeneratePdf,   // chkGeneratePDF: a save also runs the PDF user guide generator
};

enum class EditorChange {
    Grid,            // index: grid; its rows or cells changed
    GridLoaded,      // index: grid; its rows come from the scripts or a predefined table
                     // (announced just before GridReplaced)
    GridReplaced,    // index: grid; all its rows were put in anew (load, reset, undo, revert)
    CurrentRow,      // index: grid
    SetupOption,     // index: SetupOption; ticked or enabled changed
    DocumentFlag,    // index: DocumentFlag
    PendingChanges,  // cmdSave enabled or not
    Conversation,    // index: 1 to 3
    TabOffer,        // index: tab
    MenuOffer,       // index: OfferedMenu
    CurrentTab,      // index: tab
    ScriptSet,
    XmlPath,
    History,      // what undo and redo offer changed
    StoredState,  // index: tab, or -1 for all; the stored state or what differs from it changed
};

// The kinds of edit the history records, each one step.
enum class EditKind {
    Key,        // the key box's key written into a row
    Order,      // a row moved by the order spinner
    Voicing,    // the don't-voice box
    Setup,      // a setup option; token empty, option in EditSubject
    Reset,      // a reset to a predefined conversation
    RevertRow,  // a row back to its stored value
    RevertTab,  // every row of a tab (or the setup options) back to the stored state
};

// What a step acted on: the tab and the row's token for rows, the option for a setup box. The
// menu text is made when it is shown, so it names the action in the language of that moment.
struct EditSubject {
    EditSubject() = default;
    EditSubject(EditKind k, int t, std::string actionToken = {}, std::string actionName = {})
        : kind(k), tab(t), token(std::move(actionToken)), name(std::move(actionName)) {}

    EditKind kind = EditKind::Key;
    int tab = 0;
    std::string token;
    std::string name;  // the action's name when the step was made, for a row no longer there
    SetupOption option = SetupOption::MainGreetings;
};

// The rows of one grid and its current row, as an undo step or the stored state keeps them.
struct GridState {
    std::vector<KeyMapRow> rows;  // data rows only
    int currentRow = 0;
};

struct EditorSnapshot {
    std::array<GridState, kGridCount> grids;
    std::array<bool, kSetupOptionCount> setupTicked{};
};

class KeyMapEditor {
public:
    using Listener = ListenerList<EditorChange, int>::Listener;

    KeyMapEditor();
    KeyMapEditor(const KeyMapEditor&) = delete;
    KeyMapEditor& operator=(const KeyMapEditor&) = delete;

    // Grids 0 to 5; another index is a Failure (9, "Subscript out of range").
    KeyMapGrid& grid(int index);
    const KeyMapGrid& grid(int index) const;

    // Setup options, all ticked and enabled until a setup script is loaded.
    bool setupTicked(SetupOption option) const;
    bool setupEnabled(SetupOption option) const;
    // A change of state marks a change; "[2] Message Settings" enables or disables its four
    // options (their ticks stay). Setting the state it already has does nothing.
    void setSetupTicked(SetupOption option, bool ticked);

    bool documentFlag(DocumentFlag flag) const;
    void setDocumentFlag(DocumentFlag flag, bool on);  // a change of state marks a change

    // The pending-changes flag (the Save button's enabled state).
    bool pendingChanges() const { return m_pending; }
    void markChanged() { setPendingChanges(true); }
    void setPendingChanges(bool pending);

    // 1, 2 or 3; 1 at start. Another number is a Failure (9).
    int selectedConversation() const { return m_conversation; }
    void setSelectedConversation(int conversation);

    bool tabOffered(int tab) const;
    // Withdrawing the current tab makes the first offered tab current.
    void setTabOffered(int tab, bool offered);
    int currentTab() const { return m_currentTab; }
    // False (and nothing changes) for a tab that is not offered.
    bool setCurrentTab(int tab);

    bool menuOffered(OfferedMenu menu) const;
    void setMenuOffered(OfferedMenu menu, bool offered);

    const ScriptSet& scriptSet() const { return m_scripts; }
    void setScriptSet(ScriptSet scripts);

    // The scripts as the last load read them or the last save wrote them, by path: what a save
    // compares the disk with, so that it never overwrites what someone else saved since.
    const std::vector<ScriptDigest>& scriptDigests() const { return m_digests; }
    void setScriptDigests(std::vector<ScriptDigest> digests) { m_digests = std::move(digests); }

    const std::string& xmlKeyMapPath() const { return m_xmlPath; }
    void setXmlKeyMapPath(std::string path);

    // Scripts of the set that the last load could not read: what they hold is not what is shown,
    // so no save may write them until a load reads them.
    const std::vector<std::string>& unreadScripts() const { return m_unreadScripts; }
    void noteUnreadScript(const std::string& path);
    void forgetUnreadScripts() { m_unreadScripts.clear(); }

    // Why the last load of a grid found no script it could read, for the tab it leaves empty;
    // empty when it read one. A change notifies Grid for that grid.
    const std::string& loadProblem(int grid) const;
    void setLoadProblem(int grid, std::string text);

    // The stored state: what was last loaded from the scripts or saved to them. Rows are told apart
    // by their token; an action's shown name is no part of it (a language switch renames rows).
    // After a load the history starts empty; after a save it stays, its steps now measured from
    // the saved state.
    void keepLoadedAsStored();
    void keepSavedAsStored();
    // The scripts on disk are the loaded ones, yet a save is owed (a restore stamps and backs up
    // only on the next save): pending until then, whatever is undone.
    void markSaveOwed();
    const GridState& storedGrid(int grid) const;
    bool storedSetupTicked(SetupOption option) const;

    // A data row whose keys, voicing or place differ from the stored state, or whose action was
    // not stored at all. A place is compared by rank among the rows both states hold (on the
    // menu grids, among those both voice), so moving one row marks the rows it passed, not every
    // row behind it. Grid rows 0 .. rows() - 1; row 0 is false.
    std::vector<bool> changedRows(int grid) const;
    bool rowChanged(int grid, int row) const;
    // Some row changed, or a stored action is missing.
    bool gridChanged(int grid) const;
    bool setupChanged(SetupOption option) const;
    // The tab differs from its stored state (the Setup tab: its options).
    bool tabChanged(int tab) const;

    // An edit the user makes, recorded as one undo step from the first begin to the last end;
    // nested edits (the don't-voice box ticked by an empty key) belong to the outer one. An edit
    // that changes nothing leaves no step, except a reset, which always counts as a change.
    void beginEdit(EditSubject subject);
    void endEdit();
    class EditScope {
    public:
        EditScope(KeyMapEditor& editor, EditSubject subject) : m_editor(editor) {
            m_editor.beginEdit(std::move(subject));
        }
        ~EditScope() { m_editor.endEdit(); }
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;

    private:
        KeyMapEditor& m_editor;
    };

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < static_cast<int>(m_steps.size()); }
    // "Undo change of key of Hear new messages"; "Undo" alone with nothing to undo.
    std::string undoText() const;
    std::string redoText() const;
    // The undo text of a step not yet in the history (a key typed and not yet written).
    std::string undoText(const EditSubject& coming) const;
    // How many rows the undo and redo steps hold between them: the measure of the history's size.
    std::size_t historyRows() const;
    // The step's own text ("change of key of Hear new messages").
    std::string stepText(const EditSubject& subject) const;
    // Put the state before (after) the step back, bring its tab to the front and decide what is
    // pending by comparison with the stored state. False when there is nothing to undo (redo).
    bool undo();
    bool redo();
    // What is pending follows the state: back at the stored state nothing is (a reset or a save
    // owed aside). Runs after undo, redo and the reverts.
    void settlePendingChanges();
    EditorSnapshot snapshot() const;

    // Listeners are called in the order they were added; the id removes one.
    int addListener(Listener listener) { return m_listeners.add(std::move(listener)); }
    void removeListener(int id) { m_listeners.remove(id); }
    void notify(EditorChange what, int index = 0) { m_listeners.notify(what, index); }

private:
    // The rows of one grid that an edit changed: from data row `first` (counted from 0) the
    // rows it held before and after; the rows around them were the same.
    struct GridChange {
        int grid = 0;
        std::size_t first = 0;
        std::vector<KeyMapRow> before, after;
    };
    // A step holds what changed, not the grids: a key is one row each way, a reset a tab.
    struct EditStep {
        EditSubject subject;
        std::vector<GridChange> grids;
        std::array<int, kGridCount> currentBefore{}, currentAfter{};
        std::array<bool, kSetupOptionCount> setupBefore{}, setupAfter{};
    };

    static int checkedIndex(int index, int count);
    void setSetupEnabled(SetupOption option, bool enabled);
    void keepAsStored();
    // The stored data rows of a grid, without making the copy that a grid still lends.
    std::span<const KeyMapRow> storedRows(int grid) const;
    void applyStep(const EditStep& step, bool forward);
    bool resetBetweenStoredAndNow() const;

    EditorSnapshot m_stored;
    std::array<bool, 2> m_storedDocumentFlags{};
    bool m_saveOwed = false;
    std::vector<EditStep> m_steps;
    int m_position = 0;  // steps before it are applied
    int m_storedAt = 0;  // the position of the stored state; -1 when no longer in the history
    int m_editDepth = 0;
    bool m_applying = false;  // undo or redo puts a state in place: no new steps
    EditSubject m_openSubject;
    // The data rows of every grid as the history last knew them: what an edit is measured from.
    // An edit compares them with the grids at its start and end; only a change made outside
    // the history (a load, a language's names) makes it copy a grid.
    std::array<std::vector<KeyMapRow>, kGridCount> m_seen;
    std::array<int, kGridCount> m_openCurrent{};
    std::array<bool, kSetupOptionCount> m_openSetup{};

    std::array<KeyMapGrid, kGridCount> m_grids;
    std::array<bool, kSetupOptionCount> m_setupTicked{};
    std::array<bool, kSetupOptionCount> m_setupEnabled{};
    std::array<bool, 2> m_documentFlags{};
    bool m_pending = false;
    int m_conversation = 1;
    std::array<bool, kTabCount> m_tabOffered{};
    int m_currentTab = 0;
    std::array<bool, 3> m_menuOffered{};
    ScriptSet m_scripts;
    std::vector<ScriptDigest> m_digests;
    std::string m_xmlPath;
    std::vector<std::string> m_unreadScripts;
    std::array<std::string, kGridCount> m_loadProblems;
    ListenerList<EditorChange, int> m_listeners;
};

}  // namespace tessary
