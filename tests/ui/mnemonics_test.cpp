// Letters for menu texts that come without one.

#include <gtest/gtest.h>

#include "ui/mnemonics.h"

namespace tessary::test {
namespace {

// Checks withMnemonics and mnemonicOf on plain strings, with no window. A MnemonicCase pairs a
// group of texts and the letters already taken with the marked texts expected in the same order,
// and one loop compares them, printing the case name on a mismatch.
struct MnemonicCase {
    const char* name;
    QStringList texts;
    QString taken;
    QStringList expected;
};

// Marks a text brings along are reserved before letters are handed out: "&Tessary 2" comes second,
// yet "Tessary" before it already has to settle for its e.
TEST(Mnemonics, EachTextOfAGroupGetsALetterOfItsOwn) {
    const MnemonicCase cases[] = {
        {"word starts first", {"File", "Help"}, "", {"&File", "&Help"}},
        {"a taken letter goes to the next word", {"Select Key Map"}, "s", {"Select &Key Map"}},
        {"then any free letter", {"Save", "Sort"}, "", {"&Save", "S&ort"}},
        {"a text's own mark stays and is taken",
         {"Tessary", "&Tessary 2"},
         "",
         {"T&essary", "&Tessary 2"}},
        {"digits count as letters", {"Tessary", "Tessary 2"}, "", {"&Tessary", "Tessary &2"}},
        {"an ampersand of the text is shown", {"Keys & Menus"}, "k", {"Keys && &Menus"}},
        {"upper and lower case are one letter", {"Datei", "drucken"}, "", {"&Datei", "d&rucken"}},
        {"no free letter: unmarked", {"ab", "ba", "ab"}, "", {"&ab", "&ba", "ab"}},
        {"letters of other scripts", {"Überblick"}, "", {"&Überblick"}},
    };
    for (const MnemonicCase& c : cases) {
        EXPECT_EQ(withMnemonics(c.texts, c.taken), c.expected) << c.name;
    }
}

// The letter comes back in lower case, so "&B" gives b. A single ampersand before a space or at
// the end marks nothing and gives a null QChar.
TEST(Mnemonics, TheMarkOfATextIsFoundPastDoubledAmpersands) {
    EXPECT_EQ(mnemonicOf(QStringLiteral("E&xit")), QLatin1Char('x'));
    EXPECT_EQ(mnemonicOf(QStringLiteral("A && &B")), QLatin1Char('b'));
    EXPECT_TRUE(mnemonicOf(QStringLiteral("A && B")).isNull());
    EXPECT_TRUE(mnemonicOf(QStringLiteral("End&")).isNull());
    EXPECT_TRUE(mnemonicOf(QStringLiteral("Keys & Menus")).isNull());
}

}  // namespace
}  // namespace tessary::test
