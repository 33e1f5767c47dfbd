#pragma once
// Text pieces of the key map documents: values made safe for XML and HTML, and the placeholder
// replacement of the HTML document.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessary {

// A key value as the save writes it to the script (maybe `"7"` with blanks around it) as the
// documents show it: every double quote removed, then the blanks around it.
std::string cleanKeys(std::string_view keys);

// UTF-8 text as XML element content: & < > escaped; characters XML does not allow (controls other
// than tab, malformed UTF-8) become "?", so a hand-edited script cannot break the document.
std::string xmlText(std::string_view text);
// The same for an attribute value in double quotes: " is escaped too.
std::string xmlAttribute(std::string_view text);
// UTF-8 text as HTML text, also safe inside a quoted attribute: & < > " ' escaped; malformed
// UTF-8 becomes U+FFFD, so the text reads back unchanged from the UTF-16 document.
std::string htmlText(std::string_view text);

// Every occurrence of `pattern` in `text`, left to right and not overlapping, replaced by
// `replacement`; letter case counts.
std::string replaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement);

// Text held with its ASCII upper-case copy, so that searches without regard to case are plain
// searches. Replacing keeps both in step.
class FoldedText {
public:
    FoldedText() = default;
    explicit FoldedText(std::string text);

    const std::string& text() const { return m_text; }
    bool contains(std::string_view upperPattern) const;
    // Replaces every occurrence of the pattern without regard to case; the pattern is given in
    // upper case. Returns whether there was one.
    bool replaceIgnoreCase(std::string_view upperPattern, std::string_view replacement);

private:
    std::string m_text;
    std::string m_upper;
};

// The "%NAME%" placeholders of the text (NAME of letters, digits and '_'), read left to right
// as a scan from each '%' finds them, whose NAME is `accepted`: in capitals, each once.
std::vector<std::string> placeholdersIn(std::string_view text,
                                        const std::function<bool(std::string_view)>& accepted);

// The HTML document's text while its placeholders are filled in: the same results as FoldedText
// with replaceAll for the letter-case exact replacements, without rebuilding the whole text for
// every placeholder. When each '%' of the text is one end of a "%NAME%" and two of them never
// touch (a character other than a name's lies between), filling one cannot make, split or join
// another, so the text is kept as its pieces and put together once. Any other text, pattern or
// replacement holding a '%' goes to a FoldedText from then on.
class PlaceholderText {
public:
    PlaceholderText() = default;
    explicit PlaceholderText(std::string text);

    std::string text() const;
    // Letter case counts.
    bool containsExact(std::string_view pattern) const;
    void replaceExact(std::string_view pattern, std::string_view replacement);
    // Without regard to case; the pattern is given in upper case.
    bool contains(std::string_view upperPattern) const;
    bool replaceIgnoreCase(std::string_view upperPattern, std::string_view replacement);
    std::vector<std::string> placeholders(
        const std::function<bool(std::string_view)>& accepted) const;

private:
    static constexpr std::size_t kUnfilled = static_cast<std::size_t>(-1);
    struct Slot {
        std::size_t begin = 0;  // the opening '%'
        std::size_t end = 0;    // past the closing '%'
        std::size_t value = kUnfilled;
    };

    std::string_view name(const Slot& slot) const {
        return std::string_view(m_base).substr(slot.begin + 1, slot.end - slot.begin - 2);
    }
    // The unfilled slots of that pattern, exactly or without regard to case; false when the
    // pattern is no "%NAME%" and the pieces cannot answer.
    template <class Visit>
    bool forEachUnfilled(std::string_view pattern, bool exact, Visit visit) const;
    bool fill(std::string_view pattern, bool exact, std::string_view replacement);
    void becomeWhole();

    bool m_whole = false;
    FoldedText m_folded;  // when m_whole
    std::string m_base;
    std::vector<Slot> m_slots;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byUpperName;
    std::vector<std::string> m_values;
};

}  // namespace tessary
