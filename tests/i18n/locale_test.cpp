/*
 * Checks the mapping from POSIX locale names to language ids, and then the table of locales
 * itself. The second test walks the rows and asks both lookups, by id and by name, to lead back to
 * the row they started from, so a new row is covered without a new test case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "platform/locale_table.h"

namespace tessary {
namespace {

TEST(PosixLocale, NamesGiveLanguageIdentifiers) {
    // The encoding after "." and the modifier after "@" don't count, nor does letter case: "EN_gb"
    // and "en_GB@euro" both give 2057.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"de_DE.UTF-8", 1031},
        {"fr_FR", 1036},
        {"de_CH.utf8", 2055},
        {"en_GB@euro", 2057},
        {"EN_gb", 2057},
        {"ko_KR.EUC-KR", 1042},
        {"zh_TW.Big5", 1028},
        {"zh_HK", 3076},
        {"es_ES", 3082},
        {"es_MX", 2058},
        {"pt_PT", 2070},
        {"nn_NO.UTF-8", 2068},
        // Older language names.
        {"no_NO", 1044},
        {"iw_IL", 1037},
        // A known language in an unknown territory, or none: the language's main locale.
        {"de_BE.UTF-8", 1031},
        {"de", 1031},
        {"es", 3082},
        {"pt", 1046},
        {"zh", 2052},
        {"en", 1033},
        // No language of ours.
        {"C", 1033},
        {"POSIX", 1033},
        {"C.UTF-8", 1033},
        {"", 1033},
        {"xx_YY", 1033},
        {"sr_RS@latin", 1033},
        {"_DE", 1033},
    };
    for (const auto& [name, lcid] : cases) {
        EXPECT_EQ(languageIdFromPosixLocale(name), lcid) << '"' << name << '"';
    }
}

TEST(LocaleTable, RowsAreConsistent) {
    std::size_t count = 0;
    const LocaleRow* rows = localeTable(&count);
    // With no rows the loop below would pass without checking anything.
    ASSERT_GT(count, 0u);
    std::set<std::uint32_t> ids;
    std::set<std::string> posixNames;
    for (std::size_t i = 0; i < count; ++i) {
        const LocaleRow& row = rows[i];
        SCOPED_TRACE(row.lcid);
        EXPECT_TRUE(ids.insert(row.lcid).second) << "twice";
        // Comparing addresses shows that the lookup returns the table's own row. Of two rows
        // sharing an id, at least one would fail here.
        EXPECT_EQ(findLocale(row.lcid), &row);
        const std::string abbreviation = row.abbreviation;
        ASSERT_EQ(abbreviation.size(), 3u);
        for (char c : abbreviation) {
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << abbreviation;
        }
        EXPECT_NE(std::string(row.displayName).find(" ("), std::string::npos);
        EXPECT_EQ(std::string(row.displayName).back(), ')');
        // An empty name marks a row that no POSIX name leads to. Such rows are skipped, or the
        // second of them would count as a duplicate.
        if (*row.posixName) {
            EXPECT_TRUE(posixNames.insert(row.posixName).second) << row.posixName;
            // Every row a POSIX name stands for is reached by that name.
            EXPECT_EQ(languageIdFromPosixLocale(row.posixName), row.lcid) << row.posixName;
        }
    }
    EXPECT_EQ(findLocale(0), nullptr);
    EXPECT_EQ(findLocale(33801), nullptr);
}

}  // namespace
}  // namespace tessary
