#pragma once
// Message boxes of a program without a window: every message goes to standard error, a question
// is answered by the command line (--yes), never by reading standard input, so a script that runs
// the program can never hang on one. The offer to show the HTML document after a save is answered
// by --open alone: a loop over many servers must not start a viewer for each.

#include <ostream>
#include <string>

#include "platform/dialogs.h"

namespace tessary::cli {

class StreamDialogs : public Dialogs {
public:
    StreamDialogs(std::ostream& out, bool answerYes, bool openViewer = false)
        : m_out(&out), m_answerYes(answerYes), m_openViewer(openViewer) {}

    void inform(const std::string& text, const std::string& title = kApplicationTitle) override;
    bool ask(const std::string& text, const std::string& title = kApplicationTitle) override;
    bool askToView(const std::string& text) override;

    // How many messages and questions were shown so far.
    int shownCount() const { return m_shown; }
    // How many questions were answered No (the offer of the viewer not counted).
    int declinedCount() const { return m_declined; }
    // The text of the last message shown, "" before the first.
    const std::string& lastMessage() const { return m_last; }

private:
    std::ostream* m_out;
    bool m_answerYes;
    bool m_openViewer;
    std::string m_last;
    int m_shown = 0;
    int m_declined = 0;
};

}  // namespace tessary::cli
