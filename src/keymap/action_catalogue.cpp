#include "keymap/action_catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "host/host_environment.h"
#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "keymap/keymap_context.h"

namespace tessary {

namespace {

using M = KeyMenu;
using O = OrderSource;
constexpr Since kAll{0, 0, 0, 0};
constexpr Since k4_2_0_38{4, 2, 0, 38};
constexpr Since k4_3_0_13{4, 3, 0, 13};
constexpr Since k5_0_0_1{5, 0, 0, 1};
constexpr Since k5_0_0_30{5, 0, 0, 30};
constexpr Since k7_0_0_1{7, 0, 0, 1};
constexpr bool kNoDomino = true;

constexpr long kInvalidToken = 1063;  // "Invalid action token in FetchDescription routine:"

// menu, token, text, text before 4.2.0.37, description, note, description before, note before,
// order, offered from, not with the Domino store
constexpr std::array kCatalogue{
    // clang-format off
    CatalogueEntry{M::MainMenu, "MENU_NEW", 1060, 1060, 1139, 0, 1139, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_SEND", 1127, 1127, 1140, 0, 1140, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_SAVED", 1118, 1118, 1141, 0, 1141, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_SETUP", 1015, 1015, 1142, 0, 1142, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_MSG_LOCATOR", 1003, 1003, 1138, 1093, 1138, 1093, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_HELP", 1061, 1061, 1104, 0, 1104, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_REPEAT", 1110, 1110, 1105, 0, 1105, 0, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_EXIT", 1037, 1037, 1041, 0, 1041, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_DISABLE_TOUCH_OR_SAY", 1206, 1206, 1210, 0, 1210, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_SUBSCRIBER_SYSTEM_TRANSFER", 1207, 1207, 1211, 0, 1211, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_GREETINGS_ADMINISTRATOR", 1208, 1208, 1212, 0, 1212, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_BROADCAST_MESSAGE_ADMIN", 1209, 1209, 1213, 0, 1213, 0, O::Stored, k4_3_0_13, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_HERE", 1221, 1221, 1225, 0, 1225, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_HOME", 1222, 1222, 1226, 0, 1226, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_MOBILE", 1223, 1223, 1227, 0, 1227, 0, O::Stored, kAll, false},
    CatalogueEntry{M::MainMenu, "MENU_FOLLOW_ME_CANCEL", 1224, 1224, 1228, 0, 1228, 0, O::Stored, kAll, false},
    CatalogueEntry{M::Globals, "GLOBAL_SPEED_INCREASE", 1229, 1229, 1232, 0, 1232, 0, O::None, kAll, false},
    CatalogueEntry{M::Globals, "GLOBAL_SPEED_DECREASE", 1230, 1230, 1233, 0, 1233, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "ONEKEY_VOLUME", 1016, 1016, 1025, 1094, 1025, 1094, O::None, kAll, false},
    CatalogueEntry{M::Playback, "RESET_VOLUME", 1116, 1116, 1052, 1094, 1052, 1094, O::None, kAll, false},
    CatalogueEntry{M::Playback, "DECREASE_VOLUME", 1109, 1109, 1051, 1094, 1051, 1094, O::None, kAll, false},
    CatalogueEntry{M::Playback, "INCREASE_VOLUME", 1079, 1079, 1050, 1094, 1050, 1094, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SLOWDOWN", 1135, 1135, 1136, 0, 1136, 1092, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SPEEDUP", 1044, 1044, 1137, 0, 1137, 1092, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SPEED_NORMAL", 1217, 1217, 1216, 0, 1216, 0, O::None, k5_0_0_30, false},
    CatalogueEntry{M::Playback, "REWIND", 1119, 1119, 1072, 0, 1072, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "PAUSE", 1101, 1101, 1102, 1092, 1102, 1092, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FORWARD", 1045, 1045, 1073, 0, 1073, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_MARK_ASIS", 1131, 1131, 1134, 0, 1134, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_MARK_NEW", 1129, 1129, 1133, 0, 1133, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_MARK_SAVED", 1130, 1130, 1132, 0, 1132, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "DELETE", 1026, 1026, 1027, 0, 1027, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "REPLY", 1114, 1114, 1113, 1096, 1113, 1096, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FORWARD_MSG", 1054, 1054, 1008, 0, 1008, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_START_OF_HEADER", 1070, 1070, 1075, 0, 1075, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_START_OF_FOOTER", 1069, 1069, 1074, 0, 1074, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_START_OF_MESSAGE", 1068, 1068, 1076, 0, 1076, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "SKIP_TO_AFTER_MSG_MENU", 1066, 1066, 1067, 0, 1067, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "PROPERTIES", 1103, 1103, 1107, 0, 1107, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "RETURN_CALL", 1011, 1011, 1062, 1091, 1062, 1091, O::None, kAll, false},
    CatalogueEntry{M::Playback, "REPLY_ALL", 1115, 1115, 1112, 0, 1112, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_ENABLE", 1186, 1056, 1189, 0, 1047, 1097, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_JUMPBACK", 1187, 1058, 1190, 0, 1049, 1097, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_JUMPFORWARD", 1188, 1059, 1191, 0, 1048, 1097, O::None, kAll, false},
    CatalogueEntry{M::Playback, "EXIT", 1038, 1038, 1143, 0, 1143, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "OPERATOR", 1057, 1057, 1144, 0, 1144, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FF_TO_END", 1042, 1042, 1005, 0, 1005, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "FF_TO_START", 1043, 1043, 1006, 0, 1006, 0, O::None, kAll, false},
    CatalogueEntry{M::Playback, "GOTO_FIRST", 1185, 1185, 1180, 0, 1180, 0, O::None, k4_2_0_38, false},
    CatalogueEntry{M::Playback, "GOTO_LAST", 1184, 1184, 1181, 0, 1181, 0, O::None, k4_2_0_38, false},
    CatalogueEntry{M::Playback, "TOGGLE_URGENCY", 1183, 1183, 1182, 0, 1182, 0, O::None, k4_2_0_38, false},
    CatalogueEntry{M::Playback, "TRANSCRIBE_MESSAGE", 1220, 1220, 1219, 0, 1219, 0, O::None, k5_0_0_1, false},
    CatalogueEntry{M::Playback, "FORWARD_MSG_NO_INTROS", 1236, 1236, 1237, 0, 1237, 0, O::None, k7_0_0_1, kNoDomino},
    CatalogueEntry{M::AfterMessage, "MSGMENU_REPLAY", 1111, 1111, 1106, 0, 1106, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_SAVE", 1125, 1125, 1082, 0, 1082, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_DELETE", 1026, 1026, 1027, 0, 1027, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_REPLY", 1114, 1114, 1113, 1096, 1113, 1096, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_FORWARD", 1053, 1053, 1008, 0, 1008, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_MARK_NEW", 1124, 1124, 1081, 0, 1081, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_PREVIOUS", 1119, 1119, 1071, 0, 1071, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_FAX", 1028, 1028, 1128, 1095, 1128, 1095, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_PROPERTIES", 1103, 1103, 1107, 0, 1107, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_OPERATOR", 1010, 1010, 1144, 0, 1144, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_LIVE_REPLY", 1011, 1011, 1062, 1091, 1062, 1091, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_REPLY_ALL", 1115, 1115, 1112, 0, 1112, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_ENABLE", 1186, 1056, 1189, 0, 1047, 1097, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_JUMPBACK", 1187, 1058, 1190, 0, 1049, 1097, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_JUMPFORWARD", 1188, 1059, 1191, 0, 1048, 1097, O::NeverVoiced, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_NEXT", 1123, 1123, 1134, 0, 1134, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_EXIT", 1039, 1039, 1040, 0, 1040, 0, O::Stored, kAll, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_FIRST", 1185, 1185, 1180, 0, 1180, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_GOTO_LAST", 1184, 1184, 1181, 0, 1181, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_TOGGLE_URGENCY", 1183, 1183, 1182, 0, 1182, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_INSTANT_MESSAGE", 1192, 1192, 1193, 0, 1193, 0, O::Stored, k4_2_0_38, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_TRANSCRIBE", 1220, 1220, 1219, 0, 1219, 0, O::Stored, k5_0_0_1, false},
    CatalogueEntry{M::AfterMessage, "MSGMENU_FORWARD_MSG_NO_INTROS", 1236, 1236, 1237, 0, 1237, 0, O::Stored, k7_0_0_1, kNoDomino},
    CatalogueEntry{M::AfterMessage, "MSGMENU_HELP", 0, 0, 1108, 0, 1108, 0, O::Stored, kAll, false},
    // clang-format on
};

constexpr std::array<const char*, 3> kPlaybackPrefixes{"HEADER_", "BODY_", "FOOTER_"};

bool atLeast(const HostEnvironment& host, const Since& since) {
    return host.bIsVersionGreaterThanOrEqualTo(since.major, since.minor, since.release,
                                               since.build);
}

bool newerTexts(const HostEnvironment& host) {
    return atLeast(host, kNewerTextsFrom);
}

// The script keys the loaders ask for by an entry, made once instead of for every row of every
// load.
struct EntryKeys {
    std::array<std::string_view, kCatalogue.size()> token;
    std::array<std::string, kCatalogue.size()> ordinal;
    std::array<std::array<std::string, kCatalogue.size()>, kPlaybackPrefixes.size()> playback;
};

const EntryKeys& entryKeys() {
    static const EntryKeys keys = [] {
        EntryKeys made;
        for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
            const std::string_view token = kCatalogue[i].token;
            made.token[i] = token;
            made.ordinal[i].assign(kOrdinalPrefix).append(token);
            for (std::size_t p = 0; p < kPlaybackPrefixes.size(); ++p) {
                made.playback[p][i].assign(kPlaybackPrefixes[p]).append(token);
            }
        }
        return made;
    }();
    return keys;
}

}  // namespace

std::span<const CatalogueEntry> actionCatalogue() {
    return kCatalogue;
}

std::span<const std::string_view> catalogueTokens() {
    return entryKeys().token;
}

std::span<const std::string> ordinalKeys() {
    return entryKeys().ordinal;
}

std::span<const std::string> playbackKeys(int gridIndex) {
    if (gridIndex < 1 || gridIndex > 3) {
        static const std::array<std::string, kCatalogue.size()> plain = [] {
            std::array<std::string, kCatalogue.size()> made;
            for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
                made[i] = kCatalogue[i].token;
            }
            return made;
        }();
        return plain;
    }
    return entryKeys().playback[static_cast<std::size_t>(gridIndex - 1)];
}

const char* playbackPrefix(int gridIndex) {
    if (gridIndex >= 1 && gridIndex <= 3) {
        return kPlaybackPrefixes[static_cast<std::size_t>(gridIndex - 1)];
    }
    return "";
}

bool isOffered(const CatalogueEntry& entry, const HostEnvironment& host) {
    if (entry.actionText == 0) {
        return false;
    }
    const Since& s = entry.offeredFrom;
    if ((s.major | s.minor | s.release | s.build) != 0 && !atLeast(host, s)) {
        return false;
    }
    return !entry.notWithDomino || host.iGetMessageStoreType() == kMessageStoreOther;
}

long actionTextId(const CatalogueEntry& entry, const HostEnvironment& host) {
    if (entry.actionText == entry.actionTextBefore) {
        return entry.actionText;
    }
    return newerTexts(host) ? entry.actionText : entry.actionTextBefore;
}

bool OfferedActions::atLeast(const Since& since) {
    const auto same = [&](const Answer& a) {
        return a.since.major == since.major && a.since.minor == since.minor &&
               a.since.release == since.release && a.since.build == since.build;
    };
    const auto known = m_answers.begin() + static_cast<std::ptrdiff_t>(m_answerCount);
    const auto it = std::find_if(m_answers.begin(), known, same);
    if (it != known) {
        return it->atLeast;
    }
    const bool answer = tessary::atLeast(m_host, since);
    if (m_answerCount < m_answers.size()) {
        m_answers[m_answerCount++] = Answer{since, answer};
    }
    return answer;
}

bool OfferedActions::offered(const CatalogueEntry& entry) {
    // The same steps as isOffered, in its order.
    if (entry.actionText == 0) {
        return false;
    }
    const Since& s = entry.offeredFrom;
    if ((s.major | s.minor | s.release | s.build) != 0 && !atLeast(s)) {
        return false;
    }
    if (!entry.notWithDomino) {
        return true;
    }
    if (m_otherStore < 0) {
        m_otherStore = m_host.iGetMessageStoreType() == kMessageStoreOther ? 1 : 0;
    }
    return m_otherStore == 1;
}

long OfferedActions::actionTextId(const CatalogueEntry& entry) {
    if (entry.actionText == entry.actionTextBefore) {
        return entry.actionText;
    }
    return atLeast(kNewerTextsFrom) ? entry.actionText : entry.actionTextBefore;
}

const CatalogueEntry* findCatalogueEntry(const std::string& token) {
    for (const CatalogueEntry& e : kCatalogue) {
        if (e.menu != KeyMenu::Playback && token == e.token) {
            return &e;
        }
    }
    for (const char* prefix : kPlaybackPrefixes) {
        const std::string_view p(prefix);
        if (token.size() > p.size() && token.compare(0, p.size(), p) == 0) {
            const std::string_view name = std::string_view(token).substr(p.size());
            for (const CatalogueEntry& e : kCatalogue) {
                if (e.menu == KeyMenu::Playback && name == e.token) {
                    return &e;
                }
            }
        }
    }
    return nullptr;
}

std::string actionDescription(const HostEnvironment& host, const std::string& token) {
    const CatalogueEntry* entry = findCatalogueEntry(token);
    if (entry == nullptr) {
        return {};
    }
    const bool newer =
        (entry->description == entry->descriptionBefore && entry->note == entry->noteBefore) ||
        newerTexts(host);
    const long description = newer ? entry->description : entry->descriptionBefore;
    const long note = newer ? entry->note : entry->noteBefore;
    std::string result = mymyLoadString(description);
    if (note != 0) {
        result += "\r\n" + mymyLoadString(note);
    }
    return result;
}

std::string FetchDescription(const HostEnvironment& host, Dialogs& dialogs,
                             const std::string& token) {
    const auto report = ProcedureReport::ofMainWindow(dialogs, "FetchDescription");
    std::string result;
    report.run([&] {
        result = findCatalogueEntry(token) == nullptr ? mymyLoadString(kInvalidToken) + token
                                                      : actionDescription(host, token);
    });
    return result;
}

std::string FetchDescription(const KeymapContext& ctx, const std::string& token) {
    return FetchDescription(ctx.host, ctx.dialogs, token);
}

}  // namespace tessary
