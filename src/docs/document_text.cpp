/*
 * Turns key values and labels into text that can stand in XML or HTML, and fills placeholders in a
 * document. The escaping functions share one walk over the UTF-8 input: whole multi-byte sequences
 * pass through, single ASCII bytes go to the target's own escape, and malformed bytes become that
 * target's substitute. FoldedText finds matches in its upper-case copy and cuts both strings at
 * the same offsets, which relies on ASCII folding keeping every byte in place.
 */
#include "docs/document_text.h"

#include "platform/text_case.h"

namespace tessary {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (a Unicode scalar value, shortest form), or 0.
std::size_t validSequence(std::string_view s, std::size_t i) {
    auto at = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = at(i);
    if (b < 0x80) {
        return 1;
    }
    std::size_t len = 0;
    // These bounds apply to the second byte alone. They narrow for four lead bytes: E0 and F0 to
    // refuse overlong forms, ED to refuse surrogates, and F4 to stop at U+10FFFF. Later bytes need
    // only be 80 to BF.
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first so that no byte past the end is read.
    if (i + len > s.size() || at(i + 1) < lo || at(i + 1) > hi) {
        return 0;
    }
    for (std::size_t k = 2; k < len; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return len;
}

// A malformed sequence costs one byte at a time, so the walk picks up again at the next valid
// byte. E2 82 followed by A gives two substitutes and then A, since the 82 left over cannot start
// a sequence.
template <class Escape>
std::string escaped(std::string_view text, std::string_view malformed, Escape escape) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = validSequence(text, i);
        if (len == 0) {
            out += malformed;
            ++i;
            continue;
        }
        if (len == 1) {
            escape(out, text[i]);
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

void xmlChar(std::string& out, char c, bool attribute) {
    switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += attribute ? "&quot;" : "\"";
            return;
        default:
            break;
    }
    auto b = static_cast<unsigned char>(c);
    // Line breaks are controls too and become "?", so a value cannot split its line of the
    // document.
    out += (b < 0x20 && c != '\t') || b == 0x7F ? '?' : c;
}

}  // namespace

// Quotes go first so that blanks inside them are trimmed as well: "\" 7 \"" becomes 7.
std::string cleanKeys(std::string_view keys) {
    std::string unquoted;
    unquoted.reserve(keys.size());
    for (char c : keys) {
        if (c != '"') {
            unquoted += c;
        }
    }
    return trimBlanks(unquoted);
}

std::string xmlText(std::string_view text) {
    return escaped(text, "?", [](std::string& out, char c) { xmlChar(out, c, false); });
}

std::string xmlAttribute(std::string_view text) {
    return escaped(text, "?", [](std::string& out, char c) { xmlChar(out, c, true); });
}

std::string htmlText(std::string_view text) {
    // Unlike the XML functions, this one lets control characters through unchanged.
    return escaped(text, "\xEF\xBF\xBD", [](std::string& out, char c) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
                break;
        }
    });
}

std::string replaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
    std::string out;
    // An empty pattern would match at every position without moving forward, so the text is
    // returned as it is.
    if (pattern.empty()) {
        return std::string(text);
    }
    std::size_t from = 0;
    // The search resumes after the match in the source, so inserted text is never searched again:
    // "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + pattern.size();
    }
    out.append(text.substr(from));
    return out;
}

// The upper-case copy is made from m_text because the parameter has been moved from by then. This
// works only while m_text is declared before m_upper.
FoldedText::FoldedText(std::string text) : m_text(std::move(text)), m_upper(toUpperAscii(m_text)) {}

bool FoldedText::contains(std::string_view upperPattern) const {
    return !upperPattern.empty() && m_upper.find(upperPattern) != std::string::npos;
}

// The pattern must already be in upper case, or nothing matches. Both strings are rebuilt side by
// side, the replacement going into one as given and into the other in capitals, so offsets stay
// equal and later searches also see the inserted text.
bool FoldedText::replaceIgnoreCase(std::string_view upperPattern, std::string_view replacement) {
    if (!contains(upperPattern)) {
        return false;
    }
    const std::string upperReplacement = toUpperAscii(std::string(replacement));
    std::string text;
    std::string upper;
    text.reserve(m_text.size());
    upper.reserve(m_text.size());
    std::size_t from = 0;
    for (std::size_t at = m_upper.find(upperPattern); at != std::string::npos;
         at = m_upper.find(upperPattern, from)) {
        text.append(m_text, from, at - from);
        upper.append(m_upper, from, at - from);
        text.append(replacement);
        upper.append(upperReplacement);
        from = at + upperPattern.size();
    }
    text.append(m_text, from);
    upper.append(m_upper, from);
    m_text = std::move(text);
    m_upper = std::move(upper);
    return true;
}

}  // namespace tessary
