#include "presets/predefined_tables.h"

#include <span>
#include <string>

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "keymap/action_catalogue.h"
#include "keymap/grid_operations.h"
#include "keymap/keymap_context.h"

namespace tessary {

namespace {

// On which hosts a row is added. The goto rows come in two forms: the newer names from 4.2.0.37
// on, the "(saved messages only)" names below.
struct Gate {
    enum Kind { Always, AtLeast, Below } kind;
    int major, minor, release, build;
};

constexpr Gate kAlways{Gate::Always, 0, 0, 0, 0};
constexpr Gate kFrom4_2_0_37{Gate::AtLeast, 4, 2, 0, 37};
constexpr Gate kBelow4_2_0_37{Gate::Below, 4, 2, 0, 37};
constexpr Gate kFrom4_2_0_38{Gate::AtLeast, 4, 2, 0, 38};
constexpr Gate kFrom5_0_0_10{Gate::AtLeast, 5, 0, 0, 10};

struct PresetRow {
    const char* token;  // playback rows: the name without the grid's prefix
    long actionName;    // string id, looked up when the row is added
    const char* keys;
    const char* order;  // "99999": not voiced; "" on playback rows
    Gate gate;
};

// The table's order values count only as positions: a finished grid is renumbered 10, 20, 30 ...

constexpr PresetRow kStandardMainMenu[] = {
    // clang-format off
    {"MENU_NEW", 1060, "1", "100", kAlways},
    {"MENU_SEND", 1127, "2", "101", kAlways},
    {"MENU_SAVED", 1118, "3", "102", kAlways},
    {"MENU_SETUP", 1015, "4", "103", kAlways},
    {"MENU_MSG_LOCATOR", 1003, "5", "104", kAlways},
    {"MENU_HELP", 1061, "0", "105", kAlways},
    {"MENU_REPEAT", 1110, "#", "99999", kAlways},
    {"MENU_DISABLE_TOUCH_OR_SAY", 1206, "", "99999", kAlways},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", 1207, "", "99999", kAlways},
    {"MENU_GREETINGS_ADMINISTRATOR", 1208, "", "99999", kAlways},
    {"MENU_BROADCAST_MESSAGE_ADMIN", 1209, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HERE", 1221, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HOME", 1222, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_MOBILE", 1223, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_CANCEL", 1224, "", "99999", kAlways},
    {"MENU_EXIT", 1037, "*", "106", kAlways},
    // clang-format on
};

constexpr PresetRow kAlternateSMainMenu[] = {
    // clang-format off
    {"MENU_NEW", 1060, "5", "10", kAlways},
    {"MENU_SEND", 1127, "6", "20", kAlways},
    {"MENU_SAVED", 1118, "3", "30", kAlways},
    {"MENU_SETUP", 1015, "4", "40", kAlways},
    {"MENU_MSG_LOCATOR", 1003, "8", "45", kAlways},
    {"MENU_HELP", 1061, "0", "50", kAlways},
    {"MENU_REPEAT", 1110, "#", "70", kAlways},
    {"MENU_DISABLE_TOUCH_OR_SAY", 1206, "", "99999", kAlways},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", 1207, "", "99999", kAlways},
    {"MENU_GREETINGS_ADMINISTRATOR", 1208, "", "99999", kAlways},
    {"MENU_BROADCAST_MESSAGE_ADMIN", 1209, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HERE", 1221, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HOME", 1222, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_MOBILE", 1223, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_CANCEL", 1224, "", "99999", kAlways},
    {"MENU_EXIT", 1037, "9", "60", kAlways},
    // clang-format on
};

// This conversation's own row order: exit comes right after repeat, before the disabled actions.
constexpr PresetRow kAlternateXMainMenu[] = {
    // clang-format off
    {"MENU_NEW", 1060, "2", "20", kAlways},
    {"MENU_SEND", 1127, "1", "10", kAlways},
    {"MENU_SAVED", 1118, "3", "30", kAlways},
    {"MENU_SETUP", 1015, "5", "40", kAlways},
    {"MENU_MSG_LOCATOR", 1003, "8", "55", kAlways},
    {"MENU_HELP", 1061, "0", "99999", kAlways},
    {"MENU_REPEAT", 1110, "#", "70", kAlways},
    {"MENU_EXIT", 1037, "*", "60", kAlways},
    {"MENU_DISABLE_TOUCH_OR_SAY", 1206, "", "99999", kAlways},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", 1207, "", "99999", kAlways},
    {"MENU_GREETINGS_ADMINISTRATOR", 1208, "", "99999", kAlways},
    {"MENU_BROADCAST_MESSAGE_ADMIN", 1209, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HERE", 1221, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HOME", 1222, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_MOBILE", 1223, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_CANCEL", 1224, "", "99999", kAlways},
    // clang-format on
};

// The standard playback keys. Skip-as-is, fast forward to start or end, transcribe and forward
// without introductions are not part of the standard conversation, so a reset drops them.
constexpr PresetRow kStandardPlayback[] = {
    // clang-format off
    {"ONEKEY_VOLUME", 1016, "5", "", kAlways},
    {"RESET_VOLUME", 1116, "", "", kAlways},
    {"DECREASE_VOLUME", 1109, "", "", kAlways},
    {"INCREASE_VOLUME", 1079, "", "", kAlways},
    {"SLOWDOWN", 1135, "4", "", kAlways},
    {"SPEEDUP", 1044, "6", "", kAlways},
    {"REWIND", 1119, "7", "", kAlways},
    {"PAUSE", 1101, "8", "", kAlways},
    {"FORWARD", 1045, "9", "", kAlways},
    {"SKIP_MARK_NEW", 1129, "", "", kAlways},
    {"SKIP_MARK_SAVED", 1130, "2", "", kAlways},
    {"DELETE", 1026, "3", "", kAlways},
    {"REPLY", 1114, "", "", kAlways},
    {"FORWARD_MSG", 1054, "", "", kAlways},
    {"SKIP_TO_START_OF_HEADER", 1070, "1", "", kAlways},
    {"SKIP_TO_START_OF_FOOTER", 1069, "", "", kAlways},
    {"SKIP_TO_START_OF_MESSAGE", 1068, "", "", kAlways},
    {"SKIP_TO_AFTER_MSG_MENU", 1066, "#", "", kAlways},
    {"PROPERTIES", 1103, "", "", kAlways},
    {"RETURN_CALL", 1011, "", "", kAlways},
    {"REPLY_ALL", 1115, "", "", kAlways},
    {"GOTO_ENABLE", 1186, "12", "", kFrom4_2_0_37},
    {"GOTO_JUMPBACK", 1187, "14", "", kFrom4_2_0_37},
    {"GOTO_JUMPFORWARD", 1188, "16", "", kFrom4_2_0_37},
    {"GOTO_ENABLE", 1056, "12", "", kBelow4_2_0_37},
    {"GOTO_JUMPBACK", 1058, "14", "", kBelow4_2_0_37},
    {"GOTO_JUMPFORWARD", 1059, "16", "", kBelow4_2_0_37},
    {"SPEED_NORMAL", 1217, "", "", kFrom5_0_0_10},
    {"EXIT", 1038, "*", "", kAlways},
    {"OPERATOR", 1057, "", "", kAlways},
    {"GOTO_FIRST", 1185, "", "99999", kFrom4_2_0_38},
    {"GOTO_LAST", 1184, "", "99999", kFrom4_2_0_38},
    {"TOGGLE_URGENCY", 1183, "", "99999", kFrom4_2_0_38},
    // clang-format on
};

// The standard after message menu. Its stack and quick message rows start at 4.2.0.37, one build
// before the playback table's stack rows; transcribe and forward without introductions are not
// part of it.
constexpr PresetRow kStandardAfterMessage[] = {
    // clang-format off
    {"MSGMENU_REPLAY", 1111, "1", "100", kAlways},
    {"MSGMENU_SAVE", 1125, "2", "101", kAlways},
    {"MSGMENU_DELETE", 1026, "3", "102", kAlways},
    {"MSGMENU_REPLY", 1114, "4", "103", kAlways},
    {"MSGMENU_FORWARD", 1053, "5", "104", kAlways},
    {"MSGMENU_MARK_NEW", 1124, "6", "105", kAlways},
    {"MSGMENU_PREVIOUS", 1119, "7", "106", kAlways},
    {"MSGMENU_FAX", 1028, "8", "107", kAlways},
    {"MSGMENU_PROPERTIES", 1103, "9", "108", kAlways},
    {"MSGMENU_OPERATOR", 1010, "", "99999", kAlways},
    {"MSGMENU_LIVE_REPLY", 1011, "44", "109", kAlways},
    {"MSGMENU_REPLY_ALL", 1115, "42", "99999", kAlways},
    {"MSGMENU_GOTO_ENABLE", 1186, "12", "110", kFrom4_2_0_37},
    {"MSGMENU_GOTO_JUMPBACK", 1187, "14", "99999", kFrom4_2_0_37},
    {"MSGMENU_GOTO_JUMPFORWARD", 1188, "16", "99999", kFrom4_2_0_37},
    {"MSGMENU_GOTO_ENABLE", 1056, "12", "110", kBelow4_2_0_37},
    {"MSGMENU_GOTO_JUMPBACK", 1058, "14", "99999", kBelow4_2_0_37},
    {"MSGMENU_GOTO_JUMPFORWARD", 1059, "16", "99999", kBelow4_2_0_37},
    {"MSGMENU_NEXT", 1123, "#", "99999", kAlways},
    {"MSGMENU_EXIT", 1039, "*", "111", kAlways},
    {"MSGMENU_GOTO_FIRST", 1185, "", "99999", kFrom4_2_0_37},
    {"MSGMENU_GOTO_LAST", 1184, "", "99999", kFrom4_2_0_37},
    {"MSGMENU_TOGGLE_URGENCY", 1183, "", "99999", kFrom4_2_0_37},
    {"MSGMENU_INSTANT_MESSAGE", 1192, "", "99999", kFrom4_2_0_37},
    // clang-format on
};

// Asked at the moment the row is added, against the host version read at start-up.
bool gateOpen(const Gate& gate, const KeymapContext& ctx) {
    if (gate.kind == Gate::Always) {
        return true;
    }
    const bool atLeast =
        ctx.host.bIsVersionGreaterThanOrEqualTo(gate.major, gate.minor, gate.release, gate.build);
    return gate.kind == Gate::AtLeast ? atLeast : !atLeast;
}

// Cuts the grid down to its header row, adds the rows the host gets and finishes the grid as a
// load does: on the menu grids the table's orders decide the first positions and SortGrid turns
// them into 10, 20, 30 ...; row 1 becomes current.
void refillGrid(KeymapContext& ctx, const ProcedureReport& report, int gridIndex,
                std::span<const PresetRow> rows, const std::string& prefix) {
    KeyMapGrid& grid = ctx.editor.grid(gridIndex);
    report.run([&] { beginGridLoad(grid); });
    for (const PresetRow& row : rows) {
        report.run([&] {
            if (gateOpen(row.gate, ctx)) {
                AddKeyToGrid(ctx, gridIndex, row.keys, row.order, mymyLoadString(row.actionName),
                             prefix + row.token);
            }
        });
    }
    report.run([&] { finishLoadedGrid(ctx, gridIndex); });
    // A failed finish must not leave the grid with its drawing switched off.
    grid.setRedraw(true);
}

void refillMainMenu(KeymapContext& ctx, const char* procedure, std::span<const PresetRow> rows) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, procedure);
    refillGrid(ctx, report, kMainMenuTab, rows, "");
}

}  // namespace

void ResetMainMenuKeyMapInfo_Standard(KeymapContext& ctx) {
    refillMainMenu(ctx, "ResetMainMenuKeyMapInfo_Standard", kStandardMainMenu);
}

void ResetMainMenuKeyMapInfo_AlternateS(KeymapContext& ctx) {
    refillMainMenu(ctx, "ResetMainMenuKeyMapInfo_AlternateS", kAlternateSMainMenu);
}

void ResetMainMenuKeyMapInfo_AlternateX(KeymapContext& ctx) {
    refillMainMenu(ctx, "ResetMainMenuKeyMapInfo_AlternateX", kAlternateXMainMenu);
}

void ResetVCRKeyMapInfo(KeymapContext& ctx) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "ResetVCRKeyMapInfo");
    for (int gridIndex : {kHeaderTab, kBodyTab, kFooterTab}) {
        refillGrid(ctx, report, gridIndex, kStandardPlayback, playbackPrefix(gridIndex));
    }
}

void ResetAfterMessageKeyMapInfo(KeymapContext& ctx) {
    const auto report = ProcedureReport::ofMainWindow(ctx.dialogs, "ResetAfterMessageKeyMapInfo");
    refillGrid(ctx, report, kAfterMessageTab, kStandardAfterMessage, "");
}

}  // namespace tessary
