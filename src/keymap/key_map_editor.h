#pragma once
// What the main window shows and edits, held outside any widget: the six key map grids, the setup
// options, the document choices, the pending-changes flag, the selected custom conversation, which
// tabs and menus the host offers, the current tab, the script set and the XML document path.
// Effects that a click has (marking a change, enabling the message-settings options) belong to
// the state change itself, so code that sets a state gets them too. The window listens.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/script_set.h"
#include "keymap/key_map_grid.h"
#include "keymap/setup_options.h"

namespace tessary {

inline constexpr int kGridCount = 6;
inline constexpr int kTabCount = 7;
// Tab index = grid index for the key map tabs.
inline constexpr int kMainMenuTab = 0;
inline constexpr int kHeaderTab = 1;
inline constexpr int kBodyTab = 2;
inline constexpr int kFooterTab = 3;
inline constexpr int kAfterMessageTab = 4;
inline constexpr int kGlobalsTab = 5;
inline constexpr int kSetupTab = 6;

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
    GridReplaced,    // index: grid; all its rows were loaded anew (load, reload, reset)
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
};

class KeyMapEditor {
public:
    using Listener = std::function<void(EditorChange what, int index)>;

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

    const std::string& xmlKeyMapPath() const { return m_xmlPath; }
    void setXmlKeyMapPath(std::string path);

    // Listeners are called in the order they were added; the id removes one.
    int addListener(Listener listener);
    void removeListener(int id);
    void notify(EditorChange what, int index = 0);

private:
    static int checkedIndex(int index, int count);
    void setSetupEnabled(SetupOption option, bool enabled);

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
    std::string m_xmlPath;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
};

}  // namespace tessary
