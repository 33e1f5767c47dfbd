#include "i18n/localize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "i18n/string_ids.h"
#include "i18n/string_table.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/language_library.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

std::string testLibraryBytes(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(readBytes(std::string(TESSARY_TEST_LANG_DIR) + "/" + name, bytes).ok) << name;
    return bytes;
}

void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");  // an empty value removes the variable
#else
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
#endif
}

// A path from UTF-8 text, whatever the platform's narrow file names are.
fs::path utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Keeps the locale variables of the environment as they were.
class SavedLocaleEnvironment {
public:
    SavedLocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedLocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            setVariable(kNames[i], m_values[i] ? m_values[i]->c_str() : nullptr);
        }
    }
    static void set(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            setVariable(kNames[i], values[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_values;
};

// A program folder of its own with the language state pointing at it.
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temp.path();
        state.programFolder = folder;
        state.programFileName = "Tessary";
    }
    // Written under exactly this name: the file functions would find "TESSARY_deu.DLL" as an
    // existing "Tessary_DEU.dll".
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(utf8Path(joinPath(folder, name)), std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << name;
    }
    void putLibrary(const std::string& name, const std::string& from) const {
        put(name, testLibraryBytes(from));
    }
    void initialize(std::uint32_t lcid) {
        state.lngLanguageID = lcid;
        InitalizeLanguages(state, dialogs);
    }

    test::TempFolder temp;
    std::string folder;
    ScriptedDialogs dialogs;
    SavedLocaleEnvironment environment;
    // Goes before the folder, so that the library is let go first.
    LanguageState state;
    LanguageStateInForce inForce{state, dialogs};
};

using Languages = ProgramFolder;

TEST_F(Languages, GermanTextsWithTheEnglishOnesForIdsTheLibraryLacks) {
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    putLibrary("Tessary_FRA.dll", "Tessary_FRA.dll");
    initialize(1031);
    ASSERT_TRUE(state.hLanguageModule);
    const std::pair<long, std::string> cases[] = {
        {ids::kErrorNumberPrefix, "Fehler "},
        {ids::kMainMenuTabCaption, "Hauptmen\xc3\xbc"},
        {ids::kKeyBoxHint,
         "(leer hei\xc3\x9f"
         "t \"Option aus\")"},
        {ids::kChangeLanguageCaption, "Sprache \xc3\xa4ndern"},
        // Not in the library.
        {ids::kBuildWord, " Build"},
        {ids::kSetupGreetingsCaption, "[1] Greetings "},
        // In a block the library has, but not itself there.
        {ids::kActionExitPlayback, builtinText(ids::kActionExitPlayback)},
    };
    for (const auto& [id, text] : cases) {
        EXPECT_EQ(mymyLoadString(id), text) << id;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Languages, ATextLookedUpAsAViewIsTheTextReturned) {
    // The loaders take each row's text as a view, of the built-in table or of their buffer.
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    std::string room(2000, '#');
    for (std::uint32_t language : {1033u, 1031u}) {
        initialize(language);
        for (long id : {ids::kConflictHeaderMenu, ids::kErrorNumberPrefix,
                        ids::kActionFastForwardToEndDescription, ids::kBuildWord, 1218L,
                        ids::kMainMenuTabCaption, 999L, ids::kActionExitPlayback}) {
            EXPECT_EQ(mymyLoadStringView(id, room), mymyLoadString(id)) << language << " " << id;
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Languages, ATextLookedUpIntoAReusedBufferIsTheTextReturned) {
    // The loaders look every row's text up into one buffer: nothing of the text before may stay,
    // from the library or built in, and a missing id leaves it empty.
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    std::string buffer(2000, '#');
    for (std::uint32_t language : {1033u, 1031u}) {
        initialize(language);
        for (long id : {ids::kConflictHeaderMenu, ids::kErrorNumberPrefix,
                        ids::kActionFastForwardToEndDescription, ids::kBuildWord, 1218L,
                        ids::kMainMenuTabCaption, 999L, ids::kActionExitPlayback}) {
            mymyLoadString(id, buffer);
            EXPECT_EQ(buffer, mymyLoadString(id)) << language << " " << id;
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Languages, LibraryTextsAreCutTo1199Characters) {
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    initialize(1031);
    ASSERT_TRUE(state.hLanguageModule);
    // The test library holds a text of 1300 characters under this id.
    const std::u16string full = state.hLanguageModule->loadString(ids::kConflictHeaderMenu, 5000);
    ASSERT_EQ(full.size(), 1300u);
    const std::string text = mymyLoadString(ids::kConflictHeaderMenu);
    EXPECT_EQ(text, utf16ToUtf8(full.substr(0, 1199)));
    // Umlauts take two bytes each, so the cut is by characters, not bytes.
    EXPECT_GT(text.size(), 1199u);
}

TEST_F(Languages, BeforeInitialisingEveryTextIsBuiltIn) {
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    state.lngLanguageID = 1031;
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Error ");
    EXPECT_EQ(mymyLoadString(ids::kMainMenuTabCaption), builtinText(ids::kMainMenuTabCaption));
    EXPECT_EQ(mymyLoadString(1218), "");
    EXPECT_EQ(mymyLoadString(999), "");
    EXPECT_FALSE(state.hLanguageModule);
}

TEST_F(Languages, WithoutAChoiceTheUsersDefaultLanguageIsLoaded) {
#ifdef _WIN32
    GTEST_SKIP() << "the user's language comes from the system here, not from LANG and LC_*";
#endif
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    putLibrary("Tessary_FRA.dll", "Tessary_FRA.dll");
    SavedLocaleEnvironment::set(nullptr, nullptr, "fr_FR.UTF-8");
    initialize(0);
    EXPECT_EQ(state.lngLanguageID, 1036u);
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Erreur ");
    // A chosen language stays chosen.
    SavedLocaleEnvironment::set("de_DE.UTF-8", nullptr, nullptr);
    InitalizeLanguages(state, dialogs);
    EXPECT_EQ(state.lngLanguageID, 1036u);
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Erreur ");
}

TEST_F(Languages, SwitchingLanguagesReplacesTheLibrary) {
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    putLibrary("Tessary_FRA.dll", "Tessary_FRA.dll");
    initialize(1031);
    EXPECT_EQ(mymyLoadString(ids::kMainMenuTabCaption), "Hauptmen\xc3\xbc");
    initialize(1036);
    EXPECT_EQ(mymyLoadString(ids::kMainMenuTabCaption), "Menu principal");
    // German has this id, French not: no German text stays behind.
    EXPECT_EQ(mymyLoadString(ids::kKeyBoxHint), builtinText(ids::kKeyBoxHint));
    initialize(1033);
    EXPECT_FALSE(state.hLanguageModule);
    EXPECT_EQ(mymyLoadString(ids::kMainMenuTabCaption), builtinText(ids::kMainMenuTabCaption));
    // Each run lists the folder afresh instead of adding to the last list.
    EXPECT_EQ(state.strLanguages.size(), 2u);
}

TEST_F(Languages, AStateInForceGivesWayToTheOneBeforeWhenItGoes) {
    // The window program puts its own state in force inside whatever a test put in force.
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    initialize(1031);
    {
        LanguageState english;
        ScriptedDialogs otherDialogs;
        const LanguageStateInForce inner(english, otherDialogs);
        EXPECT_EQ(&languageState(), &english);
        EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Error ");
    }
    EXPECT_EQ(&languageState(), &state);
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Fehler ");
}

TEST_F(Languages, TheLibraryIsFoundWithoutRegardToLetterCase) {
    putLibrary("tessary_deu.DLL", "Tessary_DEU.dll");
    initialize(1031);
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Fehler ");
    EXPECT_EQ(state.strLanguages, std::vector<std::string>{"deu"});
}

TEST_F(Languages, NoLibraryIsNoError) {
    put("Tessary.exe", "MZ");
    initialize(1031);
    EXPECT_FALSE(state.hLanguageModule);
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Error ");
    ASSERT_EQ(state.strLanguages, std::vector<std::string>{""});
    EXPECT_EQ(LanguageNameFromCode(state.strLanguages[0]), "English (United States)");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Languages, DiscoveryListsCodesInFolderOrder) {
    // File name -> the code it gives, or null when it is no language library.
    const std::pair<const char*, const char*> files[] = {
        {"Tessary_DEU.dll", "DEU"},
        {"TESSARY_deu.DLL", "deu"},
        {"Tessary_.dll", "ry_"},
        {"tessary_ita.Dll", "ita"},
        {"Tessary_ESPdll", "_ES"},
        {"Tessary_FRA.dll.bak", nullptr},
        {"Tessary_FRA.txt", nullptr},
        {"Other_ESP.dll", nullptr},
        {"TessaryXFRA.dll", nullptr},
        {"Tessary.exe", nullptr},
        {"Tessary_\xc3\x84\xc3\x96\xc3\x9c.dll", "\xc3\x84\xc3\x96\xc3\x9c"},
    };
    for (const auto& [name, code] : files) {
        put(name, "not a library");
    }
    // Folders are not listed, whatever their name.
    fs::create_directory(folder + "/Tessary_JPN.dll");
    initialize(1033);

    std::vector<std::string> expected;
    for (const std::string& name : listFolder(folder)) {
        for (const auto& [file, code] : files) {
            if (name == file && code) {
                expected.push_back(code);
            }
        }
    }
#ifdef _WIN32
    // Names that differ in letter case only are one file here.
    EXPECT_EQ(expected.size(), 5u);
#else
    EXPECT_EQ(expected.size(), 6u);
#endif
    EXPECT_EQ(state.strLanguages, expected);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Languages, CodesOfTheListMapByTheExactTable) {
    put("Tessary_.dll", "x");
    put("TESSARY_deu.DLL", "x");
    initialize(1033);
    for (const std::string& code : state.strLanguages) {
        EXPECT_EQ(LCIDFromLanguageCode(code), 1033u) << code;
    }
}

TEST_F(Languages, AFailingFileNameIsReportedAndTheOthersAreStillListed) {
    // With a one-letter program name "T_dll" matches but has no three characters before ".dll".
    state.programFileName = "T";
    put("T_dll", "x");
    putLibrary("T_DEU.dll", "Tessary_DEU.dll");
    initialize(1031);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Error in InitalizeLanguages: Invalid procedure call or argument"});
    EXPECT_EQ(state.strLanguages, std::vector<std::string>{"DEU"});
    EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Fehler ");
}

TEST_F(Languages, DamagedLibrariesGiveTheBuiltInTexts) {
    const std::string good = testLibraryBytes("Tessary_DEU.dll");
    const std::pair<const char*, std::string> libraries[] = {
        {"cut in the headers", good.substr(0, 200)},
        {"cut in the resources", good.substr(0, good.size() / 2)},
        {"not a library", "MZ this is no library"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : libraries) {
        SCOPED_TRACE(what);
        initialize(1033);  // the loaded library is let go, so that its file can be rewritten
        put("Tessary_DEU.dll", bytes);
        initialize(1031);
#ifndef _WIN32
        // The system's loader may take a damaged file as data all the same; it then has no texts.
        EXPECT_FALSE(state.hLanguageModule);
#endif
        EXPECT_EQ(mymyLoadString(ids::kErrorNumberPrefix), "Error ");
        EXPECT_EQ(mymyLoadString(ids::kMainMenuTabCaption), builtinText(ids::kMainMenuTabCaption));
        EXPECT_EQ(state.strLanguages, std::vector<std::string>{"DEU"});
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Languages, TheFontHookRunsLastWithTheNewState) {
    putLibrary("Tessary_DEU.dll", "Tessary_DEU.dll");
    int calls = 0;
    state.applyFonts = [&] {
        ++calls;
        const LanguageState& seen = languageState();
        EXPECT_EQ(seen.lngLanguageID, 1031u);
        EXPECT_TRUE(seen.hLanguageModule);
        EXPECT_EQ(seen.strLanguages, std::vector<std::string>{"DEU"});
    };
    initialize(1031);
    EXPECT_EQ(calls, 1);
}

TEST_F(Languages, AFailingFontHookIsReported) {
    state.applyFonts = [] { throw std::runtime_error("no window"); };
    initialize(1033);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error in InitalizeLanguages: no window"});
}

// The language code table, written out independently of the code.
struct CodeRow {
    const char* code;
    std::uint32_t lcid;
};
constexpr CodeRow kCodeTable[] = {
    {"ENX", 33801}, {"ENU", 1033},  {"ENG", 2057}, {"ENA", 3081},  {"ENC", 4105},  {"ENZ", 5129},
    {"ENI", 6153},  {"DEU", 1031},  {"DES", 2055}, {"DEA", 3079},  {"DEL", 4103},  {"DEC", 5127},
    {"ESP", 1034},  {"ESM", 2058},  {"ESN", 3082}, {"ESG", 4106},  {"ESC", 5130},  {"ESA", 6154},
    {"ESD", 7178},  {"ESV", 8202},  {"ESO", 9226}, {"ESR", 10250}, {"ESS", 11274}, {"ESH", 18442},
    {"ESI", 19466}, {"ESU", 20490}, {"FRA", 1036}, {"FRB", 2060},  {"FRC", 3084},  {"FRS", 4108},
    {"FRL", 5132},  {"ITA", 1040},  {"ITS", 2064}, {"JPN", 1041},  {"NLD", 1043},  {"NLB", 2067},
    {"NOR", 1044},  {"NON", 2068},  {"PTB", 1046}, {"PTG", 2070},  {"CHT", 1028},  {"ZHT", 3076},
    {"CHS", 2052},  {"ZHI", 4100},
};

TEST(LanguageCodes, TheWholeTableMapsBothWays) {
    for (const CodeRow& row : kCodeTable) {
        EXPECT_EQ(LCIDFromLanguageCode(row.code), row.lcid) << row.code;
#ifndef _WIN32
        // On Windows the way back goes through the system's locale data, which spells a few codes
        // its own way (compared with this table in locale_win_test).
        EXPECT_EQ(LanguageCodeFromLCID(row.lcid), row.code) << row.lcid;
#endif
        EXPECT_NE(LanguageNameFromLCID(row.lcid), "(error)") << row.lcid;
    }
}

TEST(LanguageCodes, TddTtyEnglishIsTheHostsOwn) {
    EXPECT_EQ(LCIDFromLanguageCode("ENX"), 33801u);
    EXPECT_EQ(LanguageCodeFromLCID(33801), "ENX");
    EXPECT_EQ(LanguageNameFromLCID(33801), "English (TDD/TTY)");
    EXPECT_EQ(LanguageNameFromCode("ENX"), "English (TDD/TTY)");
}

TEST(LanguageCodes, UnknownCodesGiveUsEnglish) {
    for (const char* code : {"", "deu", "Deu", "ry_", "DEUX", "DE", " DEU", "DEU ", "KOR", "XYZ"}) {
        EXPECT_EQ(LCIDFromLanguageCode(code), 1033u) << '"' << code << '"';
    }
    EXPECT_EQ(LanguageNameFromCode("deu"), "English (United States)");
}

TEST(LanguageCodes, UnknownIdentifiersGiveErrorTexts) {
#ifdef _WIN32
    // The system knows these (0 is the user's own language).
    const std::uint32_t unknown[] = {33800u, 33802u, 0xFFFFFFFFu};
#else
    const std::uint32_t unknown[] = {0u, 1u, 1047u, 33800u, 33802u, 0xFFFFFFFFu};
#endif
    for (std::uint32_t lcid : unknown) {
        EXPECT_EQ(LanguageCodeFromLCID(lcid), "ERR") << lcid;
        EXPECT_EQ(LanguageNameFromLCID(lcid), "(error)") << lcid;
    }
}

TEST(LanguageCodes, NamesComeFromTheLocaleData) {
    const std::tuple<std::uint32_t, const char*, const char*> cases[] = {
        {1031, "DEU", "German (Germany)"}, {2055, "DES", "German (Switzerland)"},
        {1036, "FRA", "French (France)"},  {1033, "ENU", "English (United States)"},
        {1042, "KOR", "Korean (Korea)"},   {1044, "NOR", "Norwegian, Bokm\xc3\xa5l (Norway)"},
    };
    for (const auto& [lcid, code, name] : cases) {
        EXPECT_EQ(LanguageCodeFromLCID(lcid), code) << lcid;
#ifndef _WIN32
        // The system words some names its own way (listed by locale_win_test).
        EXPECT_EQ(LanguageNameFromLCID(lcid), name) << lcid;
#endif
    }
    EXPECT_EQ(LanguageNameFromCode("FRA"), "French (France)");
}

}  // namespace
}  // namespace tessary
