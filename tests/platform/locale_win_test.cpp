// The system's locale data against our own table (the one Linux uses): the three-letter codes must
// agree, since language libraries are found by them; display names are shown only, so where the
// system words them differently the difference is listed, not failed.

#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "i18n/localize.h"
#include "platform/locale.h"
#include "platform/locale_table.h"

namespace tessary {
namespace {

// Where our table keeps a code of its own on purpose: Hong Kong's libraries are named ZHT,
// while the system abbreviates the locale ZHH.
struct OwnCode {
    std::uint32_t lcid;
    const char* system;
};
constexpr OwnCode kOwnCodes[] = {{3076, "ZHH"}};

const char* ownCodeFor(std::uint32_t lcid) {
    for (const OwnCode& own : kOwnCodes) {
        if (own.lcid == lcid) {
            return own.system;
        }
    }
    return nullptr;
}

std::vector<LocaleRow> ourTable() {
    std::size_t count = 0;
    const LocaleRow* rows = localeTable(&count);
    return {rows, rows + count};
}

TEST(SystemLocale, AbbreviationsAreTheCodesOfOurTable) {
    for (const LocaleRow& row : ourTable()) {
        const std::string system = localeAbbreviatedLanguageName(row.lcid);
        const char* own = ownCodeFor(row.lcid);
        EXPECT_EQ(system, own != nullptr ? own : row.abbreviation) << row.lcid;
        // The item as the original call reads it, into a byte buffer through the ANSI entry.
        char ansi[256] = {};
        const int count = GetLocaleInfoA(row.lcid, LOCALE_SABBREVLANGNAME, ansi, 256);
        EXPECT_EQ(count, 4) << row.lcid;  // three letters and the NUL
        EXPECT_EQ(std::string(ansi), system) << row.lcid;
    }
}

// Every code a language library may be named with leads back to itself: the user's language
// chooses the library of that code.
TEST(SystemLocale, LibraryCodesLeadBackToThemselves) {
    const char* codes[] = {"ENX", "ENU", "ENG", "ENA", "ENC", "ENZ", "ENI", "DEU", "DES",
                           "DEA", "DEL", "DEC", "ESP", "ESM", "ESN", "ESG", "ESC", "ESA",
                           "ESD", "ESV", "ESO", "ESR", "ESS", "ESH", "ESI", "ESU", "FRA",
                           "FRB", "FRC", "FRS", "FRL", "ITA", "ITS", "JPN", "NLD", "NLB",
                           "NOR", "NON", "PTB", "PTG", "CHT", "ZHT", "CHS", "ZHI"};
    std::vector<std::string> differing;
    for (const char* code : codes) {
        const std::uint32_t lcid = LCIDFromLanguageCode(code);
        if (std::string(code) != "ENU") {
            ASSERT_NE(lcid, 1033u)
                << code << " is no code of the table";  // unknown codes give 1033
        }
        const std::string back = LanguageCodeFromLCID(lcid);
        const char* own = ownCodeFor(lcid);
        EXPECT_EQ(back, own != nullptr ? own : code) << code << " (" << lcid << ")";
        if (back != code) {
            differing.push_back(std::string(code) + " -> " + std::to_string(lcid) + " -> " + back);
        }
    }
    for (const std::string& line : differing) {
        std::cout << "[ note     ] a library code the system spells otherwise: " << line << "\n";
    }
}

TEST(SystemLocale, DisplayNamesNameTheSameLanguage) {
    const bool englishInterface = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH;
    std::vector<std::string> differing;
    for (const LocaleRow& row : ourTable()) {
        const std::string system = localeLanguageDisplayName(row.lcid);
        const std::string ours = row.displayName;
        ASSERT_FALSE(system.empty()) << row.lcid;
        // The language comes first in both ("German (Switzerland)"); the wording of the rest may
        // differ between systems and versions. The system words them in the language of its user
        // interface, so only an English one can be compared with our English table.
        const std::string language = ours.substr(0, ours.find_first_of(" ,("));
        if (englishInterface) {
            EXPECT_EQ(system.compare(0, language.size(), language), 0)
                << row.lcid << ": \"" << system << "\" for \"" << ours << "\"";
        }
        if (system != ours) {
            differing.push_back(std::to_string(row.lcid) + ": system \"" + system + "\", ours \"" +
                                ours + "\"");
        }
    }
    for (const std::string& line : differing) {
        std::cout << "[ note     ] display name " << line << "\n";
    }
}

TEST(SystemLocale, UnknownIdentifiersHaveNoData) {
    for (std::uint32_t lcid : {33801u, 0x12345u, 0x7FFFFFFFu}) {
        EXPECT_EQ(localeAbbreviatedLanguageName(lcid), "") << lcid;
        EXPECT_EQ(localeLanguageDisplayName(lcid), "") << lcid;
    }
    // So the lookup's own texts stand in for them; the TDD/TTY English never asks the system.
    EXPECT_EQ(LanguageCodeFromLCID(0x12345u), "ERR");
    EXPECT_EQ(LanguageNameFromLCID(0x12345u), "(error)");
    EXPECT_EQ(LanguageCodeFromLCID(33801u), "ENX");
    EXPECT_EQ(LanguageNameFromLCID(33801u), "English (TDD/TTY)");
}

// Before a language is chosen the identifier is 0, which the system reads as the user's own
// language: the help file and the library of the user's language are the ones found.
TEST(SystemLocale, IdentifierZeroIsTheUsersLanguage) {
    const std::uint32_t user = userDefaultLanguageId();
    EXPECT_NE(user, 0u);
    EXPECT_EQ(localeAbbreviatedLanguageName(0), localeAbbreviatedLanguageName(user));
    EXPECT_EQ(localeLanguageDisplayName(0), localeLanguageDisplayName(user));
    EXPECT_EQ(LanguageCodeFromLCID(0).size(), 3u);
}

}  // namespace
}  // namespace tessary
