/*
 * Turns message boxes into lines on a stream and answers questions from flags fixed at
 * construction. Each function first counts the message and keeps its text, then writes it and
 * flushes. The kept text has its line ends unchanged; only the written copy is converted.
 */
#include "cli/cli_dialogs.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"

namespace tessary::cli {

namespace {

// A box's text may hold CR LF (the window breaks lines with them); a terminal wants LF.
std::string withLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped: "a\r\nb" becomes "a\nb", while a CR alone or at
        // the end stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

void StreamDialogs::inform(const std::string& text, const std::string& /*title*/) {
    ++m_shown;
    m_last = text;
    *m_out << withLineFeeds(text) << '\n' << std::flush;
}

bool StreamDialogs::askToView(const std::string& text) {
    ++m_shown;
    m_last = text;
    *m_out << withLineFeeds(text) << (m_openViewer ? " [--open]" : " [no]") << '\n' << std::flush;
    return m_openViewer;
}

bool StreamDialogs::ask(const std::string& text, const std::string& /*title*/) {
    ++m_shown;
    m_last = text;
    *m_out << withLineFeeds(text) << (m_answerYes ? " [--yes]" : " [no]") << '\n';
    if (!m_answerYes) {
        ++m_declined;
        *m_out << mymyLoadString(ids::kAnsweredNo) << '\n';
    }
    *m_out << std::flush;
    return m_answerYes;
}

}  // namespace tessary::cli
