#pragma once
// Message boxes as a service: the window program shows real ones, tests script the answers.

#include <string>
#include <vector>

namespace tessary {

inline constexpr const char* kApplicationTitle = "Tessary";

// What a message is about; a window shows the icon of its kind.
enum class MessageKind { Information, Warning, Error };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button.
    virtual void inform(const std::string& text, const std::string& title = kApplicationTitle) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool ask(const std::string& text, const std::string& title = kApplicationTitle) = 0;
    // Whether to open a document just written in its viewer: a question like the others in the
    // window; the command line answers it by --open rather than --yes.
    virtual bool askToView(const std::string& text) { return ask(text); }
    // A message with an OK button, of a kind; where the kind shows nothing it is inform.
    virtual void showMessage(MessageKind kind, const std::string& text) {
        (void)kind;
        inform(text);
    }
    // A question with several answers (the texts of its buttons): the index of the one chosen,
    // `cancel` when the box is closed without one. -1 where nobody can answer (a command line):
    // the caller then refuses on its own.
    virtual int choose(const std::string& text, const std::vector<std::string>& answers,
                       int cancel) {
        (void)text;
        (void)answers;
        (void)cancel;
        return -1;
    }
    void warn(const std::string& text) { showMessage(MessageKind::Warning, text); }
    void fail(const std::string& text) { showMessage(MessageKind::Error, text); }
};

}  // namespace tessary
