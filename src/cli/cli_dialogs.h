#pragma once
// Message boxes of a program without a window: every message goes to standard error, a question
// is answered by the command line (--yes), never by reading standard input, so a script that runs
// the program can never hang on one.

#include <ostream>
#include <string>

#include "platform/dialogs.h"

namespace tessary::cli {

class StreamDialogs : public Dialogs {
public:
    StreamDialogs(std::ostream& out, bool answerYes) : m_out(&out), m_answerYes(answerYes) {}

    void inform(const std::string& text, const std::string& title = kApplicationTitle) override;
    bool ask(const std::string& text, const std::string& title = kApplicationTitle) override;

    // How many messages and questions were shown so far.
    int shownCount() const { return m_shown; }
    // How many questions were answered No.
    int declinedCount() const { return m_declined; }

private:
    std::ostream* m_out;
    bool m_answerYes;
    int m_shown = 0;
    int m_declined = 0;
};

}  // namespace tessary::cli
