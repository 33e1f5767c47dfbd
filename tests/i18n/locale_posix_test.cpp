/*
 * Checks which language id the POSIX locale variables lead to, and which short and long names
 * belong to an id. The fixture copies the variables before a test and puts them back afterwards,
 * because the environment belongs to the whole process and a leftover value would reach later
 * tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/locale.h"

namespace tessary {
namespace {

class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // Copied, as a later setenv or unsetenv can invalidate getenv's pointer. nullopt keeps
            // an unset variable apart from an empty one, so TearDown removes it again.
            m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < 3; ++i) {
            assign(kNames[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
        }
    }
    static void assign(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::optional<std::string> m_saved[3];
};

TEST_F(LocaleEnvironment, TheFirstSetVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::uint32_t lcid;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1033},
        {nullptr, nullptr, "de_DE.UTF-8", 1031},
        {nullptr, "fr_FR", "de_DE.UTF-8", 1036},
        {"it_IT", "fr_FR", "de_DE.UTF-8", 1040},
        // An empty variable counts as unset.
        {"", "", "ja_JP.UTF-8", 1041},
        {"", "fr_CA", "", 3084},
        {"C", "fr_FR", "de_DE", 1033},
        {nullptr, "POSIX", "de_DE", 1033},
    };
    // The three variables are assigned anew for each row, so nothing lingers from the last one.
    // With "C" in LC_ALL the answer is 1033 although fr_FR follows: a set variable decides even
    // when it names no language.
    for (const Case& c : cases) {
        assign("LC_ALL", c.lcAll);
        assign("LC_MESSAGES", c.lcMessages);
        assign("LANG", c.lang);
        EXPECT_EQ(userDefaultLanguageId(), c.lcid)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(LocaleNames, AbbreviationsAndDisplayNames) {
    const std::tuple<std::uint32_t, const char*, const char*> cases[] = {
        {1031, "DEU", "German (Germany)"},
        {2055, "DES", "German (Switzerland)"},
        {1033, "ENU", "English (United States)"},
        {1036, "FRA", "French (France)"},
        {3082, "ESN", "Spanish (Spain, International Sort)"},
        {1042, "KOR", "Korean (Korea)"},
        {0, "", ""},
        {33801, "", ""},
        {0x12345, "", ""},
    };
    // An id without a row, such as 0, gives two empty strings and not an error.
    for (const auto& [lcid, abbreviation, name] : cases) {
        EXPECT_EQ(localeAbbreviatedLanguageName(lcid), abbreviation) << lcid;
        EXPECT_EQ(localeLanguageDisplayName(lcid), name) << lcid;
    }
}

}  // namespace
}  // namespace tessary
