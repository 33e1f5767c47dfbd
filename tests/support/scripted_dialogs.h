#pragma once
// Message boxes for tests: nothing is shown, questions are answered from a script.

#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace tessary {

// Keeps every box shown and answers questions from a queue (No when the queue is empty).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        enum Kind { Inform, Ask } kind;
        std::string text;
        std::string title;
        MessageKind messageKind = MessageKind::Information;
    };

    void inform(const std::string& text, const std::string& title = kApplicationTitle) override {
        shown.push_back({Shown::Inform, text, title});
    }
    void showMessage(MessageKind kind, const std::string& text) override {
        shown.push_back({Shown::Inform, text, kApplicationTitle, kind});
    }
    bool ask(const std::string& text, const std::string& title = kApplicationTitle) override {
        shown.push_back({Shown::Ask, text, title});
        if (answers.empty()) {
            return false;
        }
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // Answered from `choices` (the index), `cancel` when it is empty.
    int choose(const std::string& text, const std::vector<std::string>& answers,
               int cancel) override {
        (void)answers;
        shown.push_back({Shown::Ask, text, kApplicationTitle});
        if (choices.empty()) {
            return cancel;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& s : shown) {
            t.push_back(s.text);
        }
        return t;
    }
    void clear() { shown.clear(); }

    std::deque<bool> answers;
    std::deque<int> choices;
    std::vector<Shown> shown;
};

}  // namespace tessary
