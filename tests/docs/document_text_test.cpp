#include "docs/document_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text_case.h"

namespace tessary {
namespace {

TEST(DocumentText, Escaping) {
    struct Case {
        const char* in;
        const char* xml;
        const char* attribute;
        const char* html;
    } cases[] = {
        {"123*#", "123*#", "123*#", "123*#"},
        {"1&<2>", "1&amp;&lt;2&gt;", "1&amp;&lt;2&gt;", "1&amp;&lt;2&gt;"},
        {"a\"b'c", "a\"b'c", "a&quot;b'c", "a&quot;b&#39;c"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},
        // characters XML does not allow, and malformed UTF-8
        {"1\x01\t2\x7F", "1?\t2?", "1?\t2?", "1\x01\t2\x7F"},
        {"a\xE9z", "a?z", "a?z", "a\xEF\xBF\xBDz"},
        {"\xED\xA0\x80", "???", "???", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xmlText(c.in), c.xml) << c.in;
        EXPECT_EQ(xmlAttribute(c.in), c.attribute) << c.in;
        EXPECT_EQ(htmlText(c.in), c.html) << c.in;
    }
}

TEST(DocumentText, HtmlTextReadsBackFromUtf16Unchanged) {
    // The document is rewritten as UTF-16 and read back by the next call; the inserted text must
    // survive that unchanged.
    for (const char* in :
         {"1", "\xED\xA0\x80", "\xC0\x80", "\xF4\x90\x80\x80", "a\xE9", "\xF0\x9F\x98\x80"}) {
        const std::string t = htmlText(in);
        EXPECT_EQ(utf16LeToUtf8(utf8ToUtf16LeWithBom(t)), t) << in;
    }
}

TEST(DocumentText, CleanKeys) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {" \"7\"", "7"},        {"\"77\"", "77"}, {" \"\"", ""},  {"", ""},
        {"  \" 12 \"  ", "12"}, {"1\"2", "12"},   {"\t5", "\t5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanKeys(c.in), c.out) << c.in;
    }
}

TEST(DocumentText, Replacing) {
    EXPECT_EQ(replaceAll("%A%%A% %a%", "%A%", "x"), "xx %a%");
    EXPECT_EQ(replaceAll("%A%A%", "%A%", "x"), "xA%");  // left to right, not overlapping
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");

    FoldedText t("<b>%Menu_New%</b> %MENU_NEW% %menu_new%A%MENU_NEW\xC3\xA9%");
    EXPECT_TRUE(t.contains("%MENU_NEW%"));
    EXPECT_FALSE(t.contains("%MENU_SEND%"));
    EXPECT_TRUE(t.replaceIgnoreCase("%MENU_NEW%", "1a"));
    EXPECT_EQ(t.text(), "<b>1a</b> 1a 1aA%MENU_NEW\xC3\xA9%");
    // the folded copy follows the replacement: the inserted lower-case text is found too
    EXPECT_TRUE(t.contains("1A</B>"));
    EXPECT_FALSE(t.replaceIgnoreCase("%MENU_NEW%", "2"));
    EXPECT_EQ(t.text(), "<b>1a</b> 1a 1aA%MENU_NEW\xC3\xA9%");
}

// The whole text rebuilt for every step, as the HTML document was filled in before.
struct WholeText {
    FoldedText folded;
    bool containsExact(const std::string& p) const {
        return !p.empty() && folded.text().find(p) != std::string::npos;
    }
    void replaceExact(const std::string& p, const std::string& r) {
        if (containsExact(p)) {
            folded = FoldedText(replaceAll(folded.text(), p, r));
        }
    }
};

TEST(DocumentText, PlaceholderTextFillsAsTheWholeTextDoes) {
    const std::vector<std::string> fixed = {
        "<b>%A%</b> %a% %CONV_NAME% %conv_name%",
        "%A%%B%",           // touching: filling one joins the other's signs
        "%A%B%C%",          // one sign shared
        "%A%_%B%",          // apart only by a name character
        "100% %A% %",       // a lone sign
        "%A\xC3\xA9% %A%",  // not a name
        "%A% x %B% y %A%",
        "",
    };
    const std::vector<std::string> patterns = {"%A%",   "%B%", "%C%",   "%CONV_NAME%", "%a%",
                                               "%A B%", "%%",  "%A%B%", "A",           "% %"};
    const std::vector<std::string> replacements = {"", "1", "A", "x y", "%", "%B%", "B%", "_"};
    const auto accepted = [](std::string_view name) { return name != "B"; };
    const std::string alphabet = "%%%AABab_ <";

    std::mt19937 random(20270101);
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 3000; ++round) {
        std::string start;
        if (round < static_cast<int>(fixed.size())) {
            start = fixed[static_cast<std::size_t>(round)];
        } else {
            for (std::size_t n = pick(24); n > 0; --n) {
                start += alphabet[pick(alphabet.size())];
            }
        }
        PlaceholderText pieces(start);
        WholeText whole{FoldedText(start)};
        for (int step = 0; step < 8; ++step) {
            const std::string& p = patterns[pick(patterns.size())];
            const std::string upper = toUpperAscii(p);
            const std::string& r = replacements[pick(replacements.size())];
            switch (pick(5)) {
                case 0:
                    ASSERT_EQ(pieces.containsExact(p), whole.containsExact(p)) << start << " " << p;
                    break;
                case 1:
                    pieces.replaceExact(p, r);
                    whole.replaceExact(p, r);
                    break;
                case 2:
                    ASSERT_EQ(pieces.contains(upper), whole.folded.contains(upper))
                        << start << " " << upper;
                    break;
                case 3:
                    ASSERT_EQ(pieces.replaceIgnoreCase(upper, r),
                              whole.folded.replaceIgnoreCase(upper, r))
                        << start << " " << upper << " " << r;
                    break;
                default:
                    ASSERT_EQ(pieces.placeholders(accepted),
                              placeholdersIn(whole.folded.text(), accepted))
                        << start;
            }
            ASSERT_EQ(pieces.text(), whole.folded.text()) << start << " after step " << step;
        }
    }
}

}  // namespace
}  // namespace tessary
