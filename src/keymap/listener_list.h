#pragma once
// The listeners of a piece of state that the window follows: the editor's and the side panels'.

#include <functional>
#include <utility>
#include <vector>

namespace tessary {

template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    // Listeners are called in the order they were added; the id removes one.
    int add(Listener listener) {
        const int id = m_nextId++;
        m_listeners.emplace_back(id, std::move(listener));
        return id;
    }

    void remove(int id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }

    void notify(Args... args) const {
        // A copy: a listener may add or remove listeners while being called.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners) {
            listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

}  // namespace tessary
