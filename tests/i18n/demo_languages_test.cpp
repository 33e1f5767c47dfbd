// The language libraries and help pages that the build places beside the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "platform/files.h"
#include "platform/language_library.h"

namespace tessary {
namespace {

// The lookup's buffer: a longer text would be cut on screen.
constexpr std::size_t kLookupBuffer = 1200;
// Far longer than the lookup's buffer, so that a read with this size shows the whole text. The
// buffer test compares a read of each size, and a cut could not be noticed if both were cut at the
// same length.
constexpr std::size_t kWholeText = 65536;

std::string demoFile(const std::string& name) {
    return joinPath(TESSARY_DEMO_LANG_DIR, name);
}

// The pointer is null when the library did not load, so callers assert it before they read a text
// from it.
std::shared_ptr<LanguageLibrary> demoLibrary(const std::string& code) {
    return LanguageLibrary::load(demoFile("Tessary_" + code + ".dll"));
}

// The library hands out UTF-16, while the built-in table and the expected texts here are UTF-8, so
// the text is converted before it is compared. An id the library has no text for comes out as an
// empty string, and the tests use that to tell absent ids from present ones.
std::string text(const LanguageLibrary& library, long id, std::size_t buffer = kWholeText) {
    return utf16ToUtf8(library.loadString(static_cast<std::uint32_t>(id), buffer));
}

// The call fills in count, so it has to stand in a statement of its own before the range that uses
// count is formed.
std::vector<BuiltinStringEntry> builtinEntries() {
    std::size_t count = 0;
    const BuiltinStringEntry* table = builtinStringTable(&count);
    return {table, table + count};
}

// The check for an empty text comes first because front() and back() are undefined on one; an
// empty text counts as having no blank at either end. Only the plain space counts, not a tab or a
// no-break space.
bool startsWithBlank(const std::string& s) {
    return !s.empty() && s.front() == ' ';
}
bool endsWithBlank(const std::string& s) {
    return !s.empty() && s.back() == ' ';
}

// The code serves twice: it completes the name of the library file, as in Tessary_DEU.dll, and it
// names the test instance, so it may hold only letters, digits and underscores.
struct Translation {
    const char* code;
    // Ids whose text is the same in this language: names, and words the language shares.
    std::set<long> sameAsEnglish;
};

void PrintTo(const Translation& translation, std::ostream* os) {
    *os << translation.code;
}

class DemoTranslation : public ::testing::TestWithParam<Translation> {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, which is why the tests
    // below use the library without checking it again.
    void SetUp() override {
        library = demoLibrary(GetParam().code);
        ASSERT_TRUE(library) << "Tessary_" << GetParam().code << ".dll in " TESSARY_DEMO_LANG_DIR;
    }
    std::shared_ptr<LanguageLibrary> library;
};

// The code asks for texts by their names only: each named id needs its English text and its
// translation, and a library's id that no name gives is a text nothing shows.
TEST_P(DemoTranslation, HoldsEveryNamedIdAndNoOther) {
    // A set drops ids that are named twice, and its ascending order is what lets the last loop
    // take the lowest and the highest id from its ends. Equal sizes, together with the first loop
    // finding an English text for each name, leave no table row without a name as long as no id
    // has two rows.
    const std::set<long> named(std::begin(ids::kAllNamed), std::end(ids::kAllNamed));
    EXPECT_EQ(named.size(), builtinEntries().size()) << "a row of the English table has no name";
    for (long id : named) {
        EXPECT_FALSE(builtinView(id).empty()) << "id " << id;
        EXPECT_FALSE(text(*library, id).empty()) << "id " << id;
    }
    // Looks into the gaps between the named ids and one step beyond each end. With the names 5, 6
    // and 9 it would ask for 4, 7, 8 and 10. A text further outside that range would go unnoticed.
    for (long id = *named.begin() - 1; id <= *named.rbegin() + 1; ++id) {
        if (!named.count(id)) {
            EXPECT_EQ(text(*library, id), "") << "id " << id;
        }
    }
}

TEST_P(DemoTranslation, EveryTextFitsTheLookupBuffer) {
    for (const BuiltinStringEntry& entry : builtinEntries()) {
        // The same text is read twice, and the two results differ only when the lookup's buffer
        // cut the first one.
        EXPECT_EQ(text(*library, entry.id, kLookupBuffer), text(*library, entry.id))
            << "id " << entry.id;
    }
}

TEST_P(DemoTranslation, IsTranslatedExceptForNames) {
    std::set<long> same;
    for (const BuiltinStringEntry& entry : builtinEntries()) {
        if (text(*library, entry.id) == entry.text) {
            same.insert(entry.id);
        }
    }
    // Comparing the whole sets makes the test fail in both directions: for a text left in English
    // that is not listed, and for a listed id whose text has since been translated. The list in
    // the instantiation therefore has to change together with the translations.
    EXPECT_EQ(same, GetParam().sameAsEnglish);
}

// Texts the program joins to other text: a lost blank runs words and numbers together.
TEST_P(DemoTranslation, KeepsTheBlanksTheProgramJoinsTextWith) {
    // The use column only explains a failure. Where a text goes in front of a path or key, the
    // blank at its end matters; where it follows a count, as kFilesRestored does, the one at its
    // start matters. A new text that the program joins to other text needs a row here.
    const struct {
        long id;
        const char* use;
    } joined[] = {
        {ids::kBuildWord, "\" 1.0\" + text + \" 47\" in the About box"},
        {ids::kCannotFind, "text + missing path"},
        {ids::kDuplicateAfterMessageMenu, "text + duplicate key (after message menu)"},
        {ids::kDuplicateMainMenu, "text + duplicate key (main menu)"},
        {ids::kDuplicateBodyMenu, "text + duplicate key (message body)"},
        {ids::kDuplicateFooterMenu, "text + duplicate key (message footer)"},
        {ids::kDuplicateHeaderMenu, "text + duplicate key (message header)"},
        {ids::kErrorNumberPrefix, "text + failure number"},
        {ids::kFilesRestored, "count + text after a restore"},
        {ids::kDuplicateGlobals, "text + duplicate key (globals)"},
        {ids::kCannotReadRegistry, "text + registry export path"},
        {ids::kRegistryUnreadable, "text + the system's reason"},
        {ids::kCannotOpenHtml, "text + HTML document path"},
        {ids::kNoProgram, "text + program name"},
        {ids::kProgramFailed, "text + program name and reason"},
        {ids::kCannotShowHelp, "text + help file path"},
        {ids::kGeneratorMissing, "text + generator folder"},
    };
    for (const auto& row : joined) {
        const std::string english = builtinText(row.id);
        const std::string translated = text(*library, row.id);
        // Both ends are compared with the English text, whichever side the program joins on. Only
        // the presence of a blank is compared, not how many there are.
        EXPECT_EQ(startsWithBlank(translated), startsWithBlank(english))
            << "id " << row.id << ": " << row.use << " [" << translated << "]";
        EXPECT_EQ(endsWithBlank(translated), endsWithBlank(english))
            << "id " << row.id << ": " << row.use << " [" << translated << "]";
    }
}

// The program puts keys and action names into the places marked %1 to %9: a translation that
// drops or renumbers one would lose the names the text is there to give.
TEST_P(DemoTranslation, KeepsThePlaceholdersOfEachText) {
    // A multiset ignores order but keeps the count, since a translation may move the places around
    // but not drop or repeat one. "%2 before %1" equals "%1 after %2", while "%1 %1" differs from
    // "%1". Writing the bound as i + 1 < size also keeps an empty text from wrapping below zero.
    const auto placeholders = [](const std::string& s) {
        std::multiset<std::string> found;
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i] == '%' && s[i + 1] >= '1' && s[i + 1] <= '9') {
                found.insert(s.substr(i, 2));
            }
        }
        return found;
    };
    for (const BuiltinStringEntry& entry : builtinEntries()) {
        EXPECT_EQ(placeholders(text(*library, entry.id)), placeholders(entry.text))
            << "id " << entry.id;
    }
}

// Save and Exit are buttons side by side: each needs its own Alt key.
TEST_P(DemoTranslation, SaveAndExitKeepOneMnemonicEach) {
    // Letters are stored in capitals because Alt keys ignore case: "&Save" and "clo&se" would both
    // give S, leave one entry in the set and fail the size check.
    std::set<char> letters;
    for (long id : {ids::kExitCaption, ids::kSaveCaption}) {
        const std::string caption = text(*library, id);
        ASSERT_EQ(std::count(caption.begin(), caption.end(), '&'), 1) << "id " << id;
        const std::size_t mark = caption.find('&');
        // Without this check a caption ending in the mark would have no letter to look at.
        ASSERT_LT(mark + 1, caption.size()) << "id " << id;
        // The captions are UTF-8 and are examined byte by byte, so in the default C locale only an
        // unaccented letter passes here. The cast is needed because isalpha is undefined for
        // negative char values.
        ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(caption[mark + 1]))) << "id " << id;
        letters.insert(
            static_cast<char>(std::toupper(static_cast<unsigned char>(caption[mark + 1]))));
    }
    EXPECT_EQ(letters.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoTranslation,
    ::testing::Values(
        Translation{"DEU",
                    {ids::kBuildWord, ids::kMakerAddress1, ids::kOkCaption, ids::kMakerAddress2,
                     ids::kMakerAddress3, ids::kVersionTitleCaption, ids::kTokenColumnCaption,
                     ids::kProgramTitle, ids::kProgramTitle2, ids::kProgramTitle3}},
        Translation{"FRA",
                    {ids::kMakerAddress1, ids::kOkCaption, ids::kMakerAddress2, ids::kMakerAddress3,
                     ids::kActionColumnCaption, ids::kTokenColumnCaption, ids::kProgramTitle,
                     ids::kProgramTitle2, ids::kProgramTitle3}}),
    [](const ::testing::TestParamInfo<Translation>& info) { return info.param.code; });

TEST(DemoEnglish, EqualsTheBuiltInTableIdById) {
    if (!TESSARY_DEMO_ENGLISH) {
        GTEST_SKIP() << "this build makes no English library (its table writer runs natively only)";
    }
    const auto library = demoLibrary("ENU");
    ASSERT_TRUE(library) << "Tessary_ENU.dll in " TESSARY_DEMO_LANG_DIR;
    for (const BuiltinStringEntry& entry : builtinEntries()) {
        EXPECT_EQ(text(*library, entry.id), entry.text) << "id " << entry.id;
    }
    // The loop covers only the ids in the table, so a text the library holds under another id
    // needs a check of its own.
    EXPECT_EQ(text(*library, 1218), "");
}

// The help pages open in any browser, also without a network: nothing is fetched from elsewhere.
TEST(DemoHelpPages, AreSelfContainedHtmlBesideTheProgram) {
    for (const char* code : {"ENU", "DEU", "FRA"}) {
        const std::string name = std::string("Tessary_") + code + ".html";
        std::string page;
        ASSERT_TRUE(readBytes(demoFile(name), page).ok) << name;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the page begins with the doctype.
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << name;
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos) << name;
        // These are plain, case-sensitive searches over the whole page. They also hit visible text
        // and ordinary links, so a page that merely mentions a web address with its scheme fails
        // too.
        for (const char* outside :
             {"<script", "<link", "src=", "url(", "@import", "http:", "https:"}) {
            EXPECT_EQ(page.find(outside), std::string::npos) << name << " uses " << outside;
        }
    }
}

}  // namespace
}  // namespace tessary
