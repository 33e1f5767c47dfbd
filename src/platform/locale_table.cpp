/*
 * Holds a fixed table of locales and finds rows in it in two ways: by exact numeric identifier, or
 * by a POSIX locale name such as "de_AT.UTF-8". The search by identifier can fail with null, while
 * the search by name always ends in an identifier, falling back first to the language's first row
 * and then to US English. Both walk the table from the top, so the order of its rows is part of
 * the behaviour. The rows are constant and live as long as the program, so pointers to them stay
 * valid and need no release.
 */
#include "platform/locale_table.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tessary {

namespace {

// The answer for a name that is empty, "C" or "POSIX", and for a language without a row in the
// table.
constexpr std::uint32_t kUsEnglish = 1033;

// Grouped by language; the first row of a language is the one a POSIX name with an unknown
// territory (or none) chooses. Spain's traditional sort has no POSIX name of its own.
// Hong Kong's libraries are named ZHT, so that is its abbreviation here.
constexpr LocaleRow kLocales[] = {
    {1025, "ar_SA", "ARA", "Arabic (Saudi Arabia)"},
    {1026, "bg_BG", "BGR", "Bulgarian (Bulgaria)"},
    {1027, "ca_ES", "CAT", "Catalan (Catalan)"},
    {2052, "zh_CN", "CHS", "Chinese (Simplified, PRC)"},
    {4100, "zh_SG", "ZHI", "Chinese (Simplified, Singapore)"},
    {1028, "zh_TW", "CHT", "Chinese (Traditional, Taiwan)"},
    {3076, "zh_HK", "ZHT", "Chinese (Traditional, Hong Kong S.A.R.)"},
    {5124, "zh_MO", "ZHM", "Chinese (Traditional, Macao S.A.R.)"},
    {1050, "hr_HR", "HRV", "Croatian (Croatia)"},
    {1029, "cs_CZ", "CSY", "Czech (Czech Republic)"},
    {1030, "da_DK", "DAN", "Danish (Denmark)"},
    {1043, "nl_NL", "NLD", "Dutch (Netherlands)"},
    {2067, "nl_BE", "NLB", "Dutch (Belgium)"},
    {1033, "en_US", "ENU", "English (United States)"},
    {2057, "en_GB", "ENG", "English (United Kingdom)"},
    {3081, "en_AU", "ENA", "English (Australia)"},
    {4105, "en_CA", "ENC", "English (Canada)"},
    {5129, "en_NZ", "ENZ", "English (New Zealand)"},
    {6153, "en_IE", "ENI", "English (Ireland)"},
    {7177, "en_ZA", "ENS", "English (South Africa)"},
    {16393, "en_IN", "ENN", "English (India)"},
    {1061, "et_EE", "ETI", "Estonian (Estonia)"},
    {1035, "fi_FI", "FIN", "Finnish (Finland)"},
    {1036, "fr_FR", "FRA", "French (France)"},
    {2060, "fr_BE", "FRB", "French (Belgium)"},
    {3084, "fr_CA", "FRC", "French (Canada)"},
    {4108, "fr_CH", "FRS", "French (Switzerland)"},
    {5132, "fr_LU", "FRL", "French (Luxembourg)"},
    {1031, "de_DE", "DEU", "German (Germany)"},
    {2055, "de_CH", "DES", "German (Switzerland)"},
    {3079, "de_AT", "DEA", "German (Austria)"},
    {4103, "de_LU", "DEL", "German (Luxembourg)"},
    {5127, "de_LI", "DEC", "German (Liechtenstein)"},
    {1032, "el_GR", "ELL", "Greek (Greece)"},
    {1037, "he_IL", "HEB", "Hebrew (Israel)"},
    {1081, "hi_IN", "HIN", "Hindi (India)"},
    {1038, "hu_HU", "HUN", "Hungarian (Hungary)"},
    {1039, "is_IS", "ISL", "Icelandic (Iceland)"},
    {1057, "id_ID", "IND", "Indonesian (Indonesia)"},
    {1040, "it_IT", "ITA", "Italian (Italy)"},
    {2064, "it_CH", "ITS", "Italian (Switzerland)"},
    {1041, "ja_JP", "JPN", "Japanese (Japan)"},
    {1042, "ko_KR", "KOR", "Korean (Korea)"},
    {1062, "lv_LV", "LVI", "Latvian (Latvia)"},
    {1063, "lt_LT", "LTH", "Lithuanian (Lithuania)"},
    {1086, "ms_MY", "MSL", "Malay (Malaysia)"},
    {1044, "nb_NO", "NOR", "Norwegian, Bokm\u00e5l (Norway)"},
    {2068, "nn_NO", "NON", "Norwegian, Nynorsk (Norway)"},
    {1045, "pl_PL", "PLK", "Polish (Poland)"},
    {1046, "pt_BR", "PTB", "Portuguese (Brazil)"},
    {2070, "pt_PT", "PTG", "Portuguese (Portugal)"},
    {1048, "ro_RO", "ROM", "Romanian (Romania)"},
    {1049, "ru_RU", "RUS", "Russian (Russia)"},
    {1051, "sk_SK", "SKY", "Slovak (Slovakia)"},
    {1060, "sl_SI", "SLV", "Slovenian (Slovenia)"},
    {3082, "es_ES", "ESN", "Spanish (Spain, International Sort)"},
    {1034, "", "ESP", "Spanish (Spain, Traditional Sort)"},
    {2058, "es_MX", "ESM", "Spanish (Mexico)"},
    {4106, "es_GT", "ESG", "Spanish (Guatemala)"},
    {5130, "es_CR", "ESC", "Spanish (Costa Rica)"},
    {6154, "es_PA", "ESA", "Spanish (Panama)"},
    {7178, "es_DO", "ESD", "Spanish (Dominican Republic)"},
    {8202, "es_VE", "ESV", "Spanish (Venezuela)"},
    {9226, "es_CO", "ESO", "Spanish (Colombia)"},
    {10250, "es_PE", "ESR", "Spanish (Peru)"},
    {11274, "es_AR", "ESS", "Spanish (Argentina)"},
    {12298, "es_EC", "ESF", "Spanish (Ecuador)"},
    {13322, "es_CL", "ESL", "Spanish (Chile)"},
    {14346, "es_UY", "ESY", "Spanish (Uruguay)"},
    {15370, "es_PY", "ESZ", "Spanish (Paraguay)"},
    {16394, "es_BO", "ESB", "Spanish (Bolivia)"},
    {17418, "es_SV", "ESE", "Spanish (El Salvador)"},
    {18442, "es_HN", "ESH", "Spanish (Honduras)"},
    {19466, "es_NI", "ESI", "Spanish (Nicaragua)"},
    {20490, "es_PR", "ESU", "Spanish (Puerto Rico)"},
    {21514, "es_US", "EST", "Spanish (United States)"},
    {1053, "sv_SE", "SVE", "Swedish (Sweden)"},
    {2077, "sv_FI", "SVF", "Swedish (Finland)"},
    {1054, "th_TH", "THA", "Thai (Thailand)"},
    {1055, "tr_TR", "TRK", "Turkish (Turkey)"},
    {1058, "uk_UA", "UKR", "Ukrainian (Ukraine)"},
    {1066, "vi_VN", "VIT", "Vietnamese (Vietnam)"},
};

// Older names of a language that glibc still accepts.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kLanguageAliases = {{
    {"no", "nb"},
    {"iw", "he"},
}};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 0x7F.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

// The count is written without a check, so the pointer must not be null.
const LocaleRow* localeTable(std::size_t* count) {
    *count = std::size(kLocales);
    return kLocales;
}

// Only an exact match counts, with no fallback to another row of the same language: 5121 shares
// its primary language with 1025 but has no row, so it gives null. Callers must check for that.
const LocaleRow* findLocale(std::uint32_t lcid) {
    for (const LocaleRow& row : kLocales) {
        if (row.lcid == lcid) {
            return &row;
        }
    }
    return nullptr;
}

// Cuts the name into language and territory, then looks for a row with both. "de_AT.UTF-8" loses
// its codeset, becomes "de" and "at" and gives 3079; "de_XX" finds no such territory and gives
// 1031, the first German row.
std::uint32_t languageIdFromPosixLocale(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    // A hyphen is taken as well as an underscore, so "de-CH" works like "de_CH". Without either,
    // the whole name is the language and the territory stays empty. Only the first separator
    // splits; whatever follows it counts as territory.
    const auto split = name.find_first_of("_-");
    std::string language = lower(name.substr(0, split));
    const std::string territory =
        split == std::string_view::npos ? std::string() : lower(name.substr(split + 1));
    // This must come before the search, since the table has rows only for the newer names: "no_NO"
    // becomes "nb" with territory "no" and gives 1044.
    for (const auto& [alias, actual] : kLanguageAliases) {
        if (language == alias) {
            language = actual;
        }
    }
    // The name is already lower case and without its codeset here, so "C.UTF-8" arrives as "c" and
    // is caught too.
    if (language.empty() || language == "c" || language == "posix") {
        return kUsEnglish;
    }
    const LocaleRow* languageMain = nullptr;
    for (const LocaleRow& row : kLocales) {
        const std::string_view posix = row.posixName;
        const auto rowSplit = posix.find('_');
        // A row with an empty POSIX name has no underscore and is passed over, so 1034 can be
        // found by identifier but never comes out of this function.
        if (rowSplit == std::string_view::npos || posix.substr(0, rowSplit) != language) {
            continue;
        }
        // The table spells territories in capitals while the wanted one was lowered above, so this
        // side has to be lowered as well.
        if (lower(posix.substr(rowSplit + 1)) == territory) {
            return row.lcid;
        }
        // Kept from the first row of the language only, while the loop goes on looking for the
        // exact territory. A bare "pt" thus ends at 1046, but "pt_PT" passes that row and returns
        // 2070.
        if (!languageMain) {
            languageMain = &row;
        }
    }
    return languageMain ? languageMain->lcid : kUsEnglish;
}

}  // namespace tessary
