/*
 * Escapes text for XML and HTML and fills %NAME% placeholders in templates. The escapers share one
 * loop that walks the input by UTF-8 sequence and replaces malformed bytes. Placeholder text
 * starts as a base string with a list of slots, so filling a slot records a value without
 * rebuilding the text. When a template or a replacement does not fit that scheme, it changes for
 * good to one plain string searched with an upper-case copy beside it. Both forms are meant to
 * give the same answers, so a change to one needs the matching change in the other.
 */
#include "docs/document_text.h"

#include <algorithm>

#include "platform/text_case.h"

namespace tessary {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (a Unicode scalar value, shortest form), or 0.
std::size_t validSequence(std::string_view s, std::size_t i) {
    // Bytes are compared as unsigned, since plain char may be signed and would make everything
    // from 0x80 up negative.
    auto at = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = at(i);
    if (b < 0x80) {
        return 1;
    }
    std::size_t len = 0;
    // lo and hi bound the second byte only. The narrowed ranges after E0 and F0 shut out overlong
    // forms, and the one after F4 stops at U+10FFFF. ED A0 80, for example, fails because A0 is
    // above the 9F allowed after ED.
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
    // The length test must come first, as it keeps this read and those in the loop below inside
    // the text.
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

// Only single-byte characters reach the escape callback; longer valid sequences are copied
// untouched.
template <class Escape>
std::string escaped(std::string_view text, std::string_view malformed, Escape escape) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = validSequence(text, i);
        if (len == 0) {
            out += malformed;
            // Moving on by one byte lets the next valid character be found again. A lone E2 82 at
            // the end of the text therefore yields two replacement marks, one for each byte.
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

// A quote is escaped only for attributes, where it would end the value. Control characters other
// than tab, line breaks included, turn into "?".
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
    out += (b < 0x20 && c != '\t') || b == 0x7F ? '?' : c;
}

}  // namespace

// Quotes go before the trimming, so blanks that stood just inside them are at the ends by the time
// trimBlanks runs.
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

// Malformed bytes become U+FFFD here rather than "?", and control characters pass through
// unchanged, unlike in the XML functions.
std::string htmlText(std::string_view text) {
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
    // An empty pattern would match at every position without moving forward, and the loop below
    // would never end.
    if (pattern.empty()) {
        return std::string(text);
    }
    std::size_t from = 0;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        // The search resumes after the match in the source text, so the replacement is never
        // searched itself: replacing "aa" by "b" in "aaa" gives "ba".
        from = at + pattern.size();
    }
    out.append(text.substr(from));
    return out;
}

// The upper-case copy is made from m_text because the parameter has been moved from, so m_text has
// to be declared before m_upper in the class.
FoldedText::FoldedText(std::string text) : m_text(std::move(text)), m_upper(toUpperAscii(m_text)) {}

bool FoldedText::contains(std::string_view upperPattern) const {
    return !upperPattern.empty() && m_upper.find(upperPattern) != std::string::npos;
}

// Positions found in m_upper are used to cut m_text, so both must stay the same length, character
// for character. Building the two side by side keeps that true without folding the whole text
// again.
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

namespace tessary {

namespace {

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isName(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (!isNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

// "%NAME%": the only patterns the pieces answer for.
bool isPlaceholderPattern(std::string_view pattern) {
    return pattern.size() >= 3 && pattern.front() == '%' && pattern.back() == '%' &&
           isName(pattern.substr(1, pattern.size() - 2));
}

}  // namespace

// Gives the accepted names in capitals with their percent signs, each once, in order of first
// appearance. The callback sees the name as spelled in the text.
std::vector<std::string> placeholdersIn(std::string_view text,
                                        const std::function<bool(std::string_view)>& accepted) {
    std::vector<std::string> found;
    std::size_t at = text.find('%');
    while (at != std::string_view::npos) {
        std::size_t end = at + 1;
        while (end < text.size() && isNameCharacter(text[end])) {
            ++end;
        }
        // Only name characters followed the sign up to the end of the text, so no further "%" can
        // exist.
        if (end == text.size()) {
            break;
        }
        const std::string_view token = text.substr(at + 1, end - at - 1);
        if (text[end] == '%' && !token.empty() && accepted(token)) {
            const std::string placeholder = toUpperAscii("%" + std::string(token) + "%");
            if (std::find(found.begin(), found.end(), placeholder) == found.end()) {
                found.push_back(placeholder);
            }
            ++end;  // a closing sign opens no other placeholder
        }
        // If the token was refused, end still points at its closing sign, which is then tried as
        // an opening one. In "%A%B%" with A refused, B is found; with A accepted, it is not.
        at = text.find('%', end);
    }
    return found;
}

// Cuts the text into slots if every "%" belongs to a well-formed placeholder and neighbouring
// slots are kept apart. One stray sign, as in "50% off", makes the whole text fall back to the
// plain string.
PlaceholderText::PlaceholderText(std::string text) : m_base(std::move(text)) {
    std::size_t previousEnd = kUnfilled;
    for (std::size_t at = m_base.find('%'); at != std::string::npos;
         at = m_base.find('%', previousEnd)) {
        std::size_t end = at + 1;
        while (end < m_base.size() && isNameCharacter(m_base[end])) {
            ++end;
        }
        const bool slot = end < m_base.size() && m_base[end] == '%' && end > at + 1;
        // Between two slots there must be a character that cannot be part of a name. In "%A%x%B%"
        // the text also contains "%x%", made of the signs of two slots, which a plain search would
        // find and the slots would not. The first slot has no neighbour before it and passes at
        // once.
        bool apart = previousEnd == kUnfilled;
        for (std::size_t i = apart ? at : previousEnd; i < at && !apart; ++i) {
            apart = !isNameCharacter(m_base[i]);
        }
        if (!slot || !apart) {
            m_slots.clear();
            m_byUpperName.clear();
            becomeWhole();
            return;
        }
        m_slots.push_back({at, end + 1, kUnfilled});
        m_byUpperName[toUpperAscii(std::string(name(m_slots.back())))].push_back(m_slots.size() -
                                                                                 1);
        previousEnd = end + 1;
    }
}

// A one-way change. text() has to be taken before m_whole is set, because afterwards it reads
// m_folded instead of the pieces.
void PlaceholderText::becomeWhole() {
    if (!m_whole) {
        m_folded = FoldedText(text());
        m_whole = true;
        m_base.clear();
        m_slots.clear();
        m_byUpperName.clear();
        m_values.clear();
    }
}

std::string PlaceholderText::text() const {
    if (m_whole) {
        return m_folded.text();
    }
    std::size_t size = m_base.size();
    for (const Slot& slot : m_slots) {
        if (slot.value != kUnfilled) {
            // Replaces the slot's length by its value's: in the 16 characters of "Hi %NAME%,
            // %DAY%", filling NAME with "Al" gives 16 - 6 + 2 = 12.
            size = size - (slot.end - slot.begin) + m_values[slot.value].size();
        }
    }
    std::string out;
    out.reserve(size);
    std::size_t from = 0;
    for (const Slot& slot : m_slots) {
        if (slot.value != kUnfilled) {
            out.append(m_base, from, slot.begin - from);
            out += m_values[slot.value];
            // from moves only past filled slots, so an unfilled one is copied from the base along
            // with the text around it, percent signs included.
            from = slot.end;
        }
    }
    out.append(m_base, from);
    return out;
}

// The result tells whether the slots can answer for this pattern at all, not whether anything
// matched: false sends the caller to a search of the full text, true with no visit means not
// present. The visitor returns false to stop early.
template <class Visit>
bool PlaceholderText::forEachUnfilled(std::string_view pattern, bool exact, Visit visit) const {
    if (!isPlaceholderPattern(pattern)) {
        return false;
    }
    const std::string_view wanted = pattern.substr(1, pattern.size() - 2);
    // Without regard to case the pattern is in capitals already; a small letter in it finds
    // nothing, as in the upper-case copy of the text.
    const auto named =
        m_byUpperName.find(exact ? toUpperAscii(std::string(wanted)) : std::string(wanted));
    if (named == m_byUpperName.end()) {
        return true;
    }
    for (std::size_t index : named->second) {
        const Slot& slot = m_slots[index];
        if (slot.value == kUnfilled && (!exact || name(slot) == wanted)) {
            if (!visit(index)) {
                break;
            }
        }
    }
    return true;
}

bool PlaceholderText::containsExact(std::string_view pattern) const {
    if (m_whole) {
        return !pattern.empty() && m_folded.text().find(pattern) != std::string::npos;
    }
    bool found = false;
    // The assignment inside the lambda notes the hit and, negated, returns false, which ends the
    // visit at the first match.
    if (!forEachUnfilled(pattern, true, [&](std::size_t) { return !(found = true); })) {
        return !pattern.empty() && text().find(pattern) != std::string::npos;
    }
    return found;
}

bool PlaceholderText::contains(std::string_view upperPattern) const {
    if (m_whole) {
        return m_folded.contains(upperPattern);
    }
    bool found = false;
    if (!forEachUnfilled(upperPattern, false, [&](std::size_t) { return !(found = true); })) {
        return !upperPattern.empty() &&
               toUpperAscii(text()).find(upperPattern) != std::string::npos;
    }
    return found;
}

// Returns whether anything was replaced. The slots are used only if the replacement has no "%",
// since one could form a new placeholder that the slot list does not know. That case, or a pattern
// not of the %NAME% form, turns the text into the plain string, even when nothing then matches.
bool PlaceholderText::fill(std::string_view pattern, bool exact, std::string_view replacement) {
    if (!m_whole && replacement.find('%') == std::string_view::npos) {
        std::vector<std::size_t> filled;
        if (forEachUnfilled(pattern, exact, [&](std::size_t index) {
                filled.push_back(index);
                return true;
            })) {
            if (!filled.empty()) {
                // The value is stored once and shared by every slot filled in this call; each slot
                // keeps its index, so entries of m_values must not be removed or reordered.
                m_values.emplace_back(replacement);
                for (std::size_t index : filled) {
                    m_slots[index].value = m_values.size() - 1;
                }
            }
            return !filled.empty();
        }
    }
    becomeWhole();
    if (exact) {
        if (pattern.empty() || m_folded.text().find(pattern) == std::string::npos) {
            return false;
        }
        m_folded = FoldedText(replaceAll(m_folded.text(), pattern, replacement));
        return true;
    }
    return m_folded.replaceIgnoreCase(pattern, replacement);
}

void PlaceholderText::replaceExact(std::string_view pattern, std::string_view replacement) {
    fill(pattern, true, replacement);
}

bool PlaceholderText::replaceIgnoreCase(std::string_view upperPattern,
                                        std::string_view replacement) {
    return fill(upperPattern, false, replacement);
}

// Filled slots are skipped without looking into their values, which hold no "%" and so cannot
// contain a placeholder.
std::vector<std::string> PlaceholderText::placeholders(
    const std::function<bool(std::string_view)>& accepted) const {
    if (m_whole) {
        return placeholdersIn(m_folded.text(), accepted);
    }
    std::vector<std::string> found;
    for (const Slot& slot : m_slots) {
        if (slot.value == kUnfilled && accepted(name(slot))) {
            const std::string placeholder = "%" + toUpperAscii(std::string(name(slot))) + "%";
            if (std::find(found.begin(), found.end(), placeholder) == found.end()) {
                found.push_back(placeholder);
            }
        }
    }
    return found;
}

}  // namespace tessary
