#pragma once
// Text pieces of the key map documents: values made safe for XML and HTML, and the placeholder
// replacement of the HTML document.

#include <string>
#include <string_view>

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

}  // namespace tessary
