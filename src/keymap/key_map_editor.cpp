#include "keymap/key_map_editor.h"

#include "platform/failure.h"

namespace tessary {

KeyMapEditor::KeyMapEditor() {
    m_setupTicked.fill(true);
    m_setupEnabled.fill(true);
    m_tabOffered.fill(true);
    m_menuOffered.fill(true);
    for (int i = 0; i < kGridCount; ++i) {
        m_grids[static_cast<std::size_t>(i)].setChangeHook([this, i](KeyMapGrid::Change change) {
            notify(change == KeyMapGrid::Change::Content ? EditorChange::Grid
                                                         : EditorChange::CurrentRow,
                   i);
        });
    }
}

int KeyMapEditor::checkedIndex(int index, int count) {
    if (index < 0 || index >= count) {
        throw Failure(failures::SubscriptOutOfRange, "Subscript out of range");
    }
    return index;
}

KeyMapGrid& KeyMapEditor::grid(int index) {
    return m_grids[static_cast<std::size_t>(checkedIndex(index, kGridCount))];
}

const KeyMapGrid& KeyMapEditor::grid(int index) const {
    return m_grids[static_cast<std::size_t>(checkedIndex(index, kGridCount))];
}

bool KeyMapEditor::setupTicked(SetupOption option) const {
    return m_setupTicked[static_cast<std::size_t>(option)];
}

bool KeyMapEditor::setupEnabled(SetupOption option) const {
    return m_setupEnabled[static_cast<std::size_t>(option)];
}

void KeyMapEditor::setSetupTicked(SetupOption option, bool ticked) {
    auto& state = m_setupTicked[static_cast<std::size_t>(option)];
    if (state == ticked) {
        return;
    }
    state = ticked;
    notify(EditorChange::SetupOption, static_cast<int>(option));
    markChanged();
    if (option == SetupOption::MainMessageSettings) {
        for (SetupOption sub : kMessageSettingsOptions) {
            setSetupEnabled(sub, ticked);
        }
    }
}

void KeyMapEditor::setSetupEnabled(SetupOption option, bool enabled) {
    auto& state = m_setupEnabled[static_cast<std::size_t>(option)];
    if (state != enabled) {
        state = enabled;
        notify(EditorChange::SetupOption, static_cast<int>(option));
    }
}

bool KeyMapEditor::documentFlag(DocumentFlag flag) const {
    return m_documentFlags[static_cast<std::size_t>(flag)];
}

void KeyMapEditor::setDocumentFlag(DocumentFlag flag, bool on) {
    auto& state = m_documentFlags[static_cast<std::size_t>(flag)];
    if (state == on) {
        return;
    }
    state = on;
    notify(EditorChange::DocumentFlag, static_cast<int>(flag));
    markChanged();  // so that a save can be run only to produce the documents
}

void KeyMapEditor::setPendingChanges(bool pending) {
    if (m_pending != pending) {
        m_pending = pending;
        notify(EditorChange::PendingChanges);
    }
}

void KeyMapEditor::setSelectedConversation(int conversation) {
    checkedIndex(conversation - 1, 3);
    if (m_conversation != conversation) {
        m_conversation = conversation;
        notify(EditorChange::Conversation, conversation);
    }
}

bool KeyMapEditor::tabOffered(int tab) const {
    return m_tabOffered[static_cast<std::size_t>(checkedIndex(tab, kTabCount))];
}

void KeyMapEditor::setTabOffered(int tab, bool offered) {
    auto& state = m_tabOffered[static_cast<std::size_t>(checkedIndex(tab, kTabCount))];
    if (state == offered) {
        return;
    }
    state = offered;
    notify(EditorChange::TabOffer, tab);
    if (!offered && tab == m_currentTab) {
        for (int t = 0; t < kTabCount; ++t) {
            if (m_tabOffered[static_cast<std::size_t>(t)]) {
                setCurrentTab(t);
                break;
            }
        }
    }
}

bool KeyMapEditor::setCurrentTab(int tab) {
    if (!tabOffered(tab)) {
        return false;
    }
    if (m_currentTab != tab) {
        m_currentTab = tab;
        notify(EditorChange::CurrentTab, tab);
    }
    return true;
}

bool KeyMapEditor::menuOffered(OfferedMenu menu) const {
    return m_menuOffered[static_cast<std::size_t>(menu)];
}

void KeyMapEditor::setMenuOffered(OfferedMenu menu, bool offered) {
    auto& state = m_menuOffered[static_cast<std::size_t>(menu)];
    if (state != offered) {
        state = offered;
        notify(EditorChange::MenuOffer, static_cast<int>(menu));
    }
}

void KeyMapEditor::setScriptSet(ScriptSet scripts) {
    if (!(m_scripts == scripts)) {
        m_scripts = std::move(scripts);
        notify(EditorChange::ScriptSet);
    }
}

void KeyMapEditor::setXmlKeyMapPath(std::string path) {
    if (m_xmlPath != path) {
        m_xmlPath = std::move(path);
        notify(EditorChange::XmlPath);
    }
}

int KeyMapEditor::addListener(Listener listener) {
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void KeyMapEditor::removeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void KeyMapEditor::notify(EditorChange what, int index) {
    // A copy: a listener may add or remove listeners while being called.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) {
        listener(what, index);
    }
}

}  // namespace tessary
