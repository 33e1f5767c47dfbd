#include "docs/document_text.h"

#include <gtest/gtest.h>

#include "platform/files.h"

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

}  // namespace
}  // namespace tessary
