#include "i18n/localize.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "i18n/string_table.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/language_library.h"
#include "platform/locale.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// The string loader's buffer: texts are cut to one character less.
constexpr std::size_t kStringBufferChars = 1200;
constexpr std::uint32_t kUsEnglish = 1033;
// The host's own identifier for English on TDD/TTY devices; the platform does not know it.
constexpr std::uint32_t kTddTtyEnglish = 33801;

struct LanguageCode {
    const char* code;
    std::uint32_t lcid;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"ENX", 33801}, {"ENU", 1033},  {"ENG", 2057}, {"ENA", 3081},  {"ENC", 4105},  {"ENZ", 5129},
    {"ENI", 6153},  {"DEU", 1031},  {"DES", 2055}, {"DEA", 3079},  {"DEL", 4103},  {"DEC", 5127},
    {"ESP", 1034},  {"ESM", 2058},  {"ESN", 3082}, {"ESG", 4106},  {"ESC", 5130},  {"ESA", 6154},
    {"ESD", 7178},  {"ESV", 8202},  {"ESO", 9226}, {"ESR", 10250}, {"ESS", 11274}, {"ESH", 18442},
    {"ESI", 19466}, {"ESU", 20490}, {"FRA", 1036}, {"FRB", 2060},  {"FRC", 3084},  {"FRS", 4108},
    {"FRL", 5132},  {"ITA", 1040},  {"ITS", 2064}, {"JPN", 1041},  {"NLD", 1043},  {"NLB", 2067},
    {"NOR", 1044},  {"NON", 2068},  {"PTB", 1046}, {"PTG", 2070},  {"CHT", 1028},  {"ZHT", 3076},
    {"CHS", 2052},  {"ZHI", 4100},
};

// The lookup's own failures are shown as the prefix and the description only.
struct LookupReport {
    Dialogs* dialogs;  // null: not shown
    const char* prefix;
    void operator()(const Failure& failure) const {
        if (dialogs) {
            dialogs->fail(prefix + failure.description());
        }
    }
};

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Byte offsets where the characters of a UTF-8 text start, and the text's end as the last one;
// file names are cut by characters, not bytes.
std::vector<std::size_t> characterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());
    return starts;
}

std::size_t characterCount(const std::string& text) {
    return characterStarts(text).size() - 1;
}

// The language code in a library's file name "<program>_<code>.dll", or nothing when the name is
// not one. Only the prefix and the last three letters are checked, so "Tessary_.dll" gives "ry_".
std::optional<std::string> codeInFileName(const std::string& name, const std::string& program) {
    const std::vector<std::size_t> starts = characterStarts(name);
    const std::size_t length = starts.size() - 1;
    auto characters = [&](std::size_t from, std::size_t count) {
        return name.substr(starts[from], starts[from + count] - starts[from]);
    };
    const std::size_t prefixLength = characterCount(program) + 1;
    const std::string left = characters(0, std::min(prefixLength, length));
    const std::string right = length >= 3 ? characters(length - 3, 3) : name;
    if (!equalsIgnoreCase(left, program + "_") || !equalsIgnoreCase(right, "DLL")) {
        return std::nullopt;
    }
    if (length < 7) {
        // The code would start before the name does.
        throw Failure(failures::InvalidProcedureCall, "Invalid procedure call or argument");
    }
    return characters(length - 7, 3);
}

struct InForce {
    LanguageState* state = nullptr;  // null: none, the built-in texts
    Dialogs* dialogs = nullptr;
};

InForce& inForce() {
    static InForce current;
    return current;
}

}  // namespace

const LanguageState& languageState() {
    static const LanguageState none;
    const LanguageState* state = inForce().state;
    return state ? *state : none;
}

LanguageStateInForce::LanguageStateInForce(LanguageState& state, Dialogs& dialogs)
    : m_before(inForce().state), m_dialogsBefore(inForce().dialogs) {
    inForce() = {&state, &dialogs};
}

LanguageStateInForce::~LanguageStateInForce() {
    inForce() = {m_before, m_dialogsBefore};
}

std::string mymyLoadString(long id) {
    std::string result;
    mymyLoadString(id, result);
    return result;
}

void mymyLoadString(long id, std::string& out) {
    out.clear();
    const LanguageState& state = languageState();
    const LookupReport report{inForce().dialogs, "error in mymyLoadString: "};
    std::u16string text;
    runStatement(report, [&] {
        if (state.hLanguageModule) {
            text = state.hLanguageModule->loadString(static_cast<std::uint32_t>(id),
                                                     kStringBufferChars);
        }
    });
    runStatement(report, [&] {
        if (text.empty()) {
            out.assign(builtinView(id));
        } else {
            out = utf16ToUtf8(text);
        }
    });
}

std::string_view mymyLoadStringView(long id, std::string& room) {
    if (!languageState().hLanguageModule) {
        return builtinView(id);  // what mymyLoadString copies out in this case
    }
    mymyLoadString(id, room);
    return room;
}

void InitalizeLanguages(LanguageState& state, Dialogs& dialogs) {
    const LookupReport report{&dialogs, "Error in InitalizeLanguages: "};
    runStatement(report, [&] {
        if (state.lngLanguageID == 0) {
            state.lngLanguageID = userDefaultLanguageId();
        }
    });
    runStatement(report, [&] { state.hLanguageModule.reset(); });
    runStatement(report, [&] {
        const std::string code = LanguageCodeFromLCID(state.lngLanguageID);
        const std::string path =
            joinPath(state.programFolder, state.programFileName + "_" + code + ".dll");
        // A missing or unreadable library is no failure: the built-in texts serve.
        state.hLanguageModule = LanguageLibrary::load(path);
    });
    runStatement(report, [&] { state.strLanguages.clear(); });
    std::vector<std::string> names;
    runStatement(report, [&] { names = listFolder(state.programFolder); });
    for (const std::string& name : names) {
        runStatement(report, [&] {
            if (auto code = codeInFileName(name, state.programFileName)) {
                state.strLanguages.push_back(*code);
            }
        });
    }
    runStatement(report, [&] {
        if (state.strLanguages.empty()) {
            state.strLanguages.push_back("");
        }
    });
    runStatement(report, [&] {
        if (state.applyFonts) {
            state.applyFonts();
        }
    });
}

std::string LanguageCodeFromLCID(std::uint32_t lcid) {
    if (lcid == kTddTtyEnglish) {
        return "ENX";
    }
    const std::string abbreviation = localeAbbreviatedLanguageName(lcid);
    if (abbreviation.empty()) {
        return "ERR";
    }
    return trimBlanks(abbreviation.substr(0, 3));
}

std::string LanguageNameFromLCID(std::uint32_t lcid) {
    if (lcid == kTddTtyEnglish) {
        return "English (TDD/TTY)";
    }
    const std::string name = localeLanguageDisplayName(lcid);
    return name.empty() ? "(error)" : name;
}

std::string LanguageNameFromCode(const std::string& code) {
    return LanguageNameFromLCID(LCIDFromLanguageCode(code));
}

std::uint32_t LCIDFromLanguageCode(const std::string& code) {
    for (const LanguageCode& row : kLanguageCodes) {
        if (code == row.code) {
            return row.lcid;
        }
    }
    return kUsEnglish;
}

}  // namespace tessary
