#include "presets/predefined_tables.h"

#include <span>
#include <string>

#include "host/procedure_report.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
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
    {"MENU_NEW", ids::kActionHearNew, "1", "100", kAlways},
    {"MENU_SEND", ids::kActionSendMessage, "2", "101", kAlways},
    {"MENU_SAVED", ids::kActionReviewOld, "3", "102", kAlways},
    {"MENU_SETUP", ids::kActionChangeSetup, "4", "103", kAlways},
    {"MENU_MSG_LOCATOR", ids::kActionMessageLocator, "5", "104", kAlways},
    {"MENU_HELP", ids::kHelpCaption, "0", "105", kAlways},
    {"MENU_REPEAT", ids::kActionRepeatMenu, "#", "99999", kAlways},
    {"MENU_DISABLE_TOUCH_OR_SAY", ids::kActionDisablePressOrSay, "", "99999", kAlways},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", ids::kActionSystemTransfer, "", "99999", kAlways},
    {"MENU_GREETINGS_ADMINISTRATOR", ids::kActionGreetingsAdmin, "", "99999", kAlways},
    {"MENU_BROADCAST_MESSAGE_ADMIN", ids::kActionBroadcastAdmin, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HERE", ids::kActionFollowMeHere, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HOME", ids::kActionFollowMeHome, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_MOBILE", ids::kActionFollowMeMobile, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_CANCEL", ids::kActionCancelFollowMe, "", "99999", kAlways},
    {"MENU_EXIT", ids::kExitMenuCaption, "*", "106", kAlways},
    // clang-format on
};

constexpr PresetRow kAlternateSMainMenu[] = {
    // clang-format off
    {"MENU_NEW", ids::kActionHearNew, "5", "10", kAlways},
    {"MENU_SEND", ids::kActionSendMessage, "6", "20", kAlways},
    {"MENU_SAVED", ids::kActionReviewOld, "3", "30", kAlways},
    {"MENU_SETUP", ids::kActionChangeSetup, "4", "40", kAlways},
    {"MENU_MSG_LOCATOR", ids::kActionMessageLocator, "8", "45", kAlways},
    {"MENU_HELP", ids::kHelpCaption, "0", "50", kAlways},
    {"MENU_REPEAT", ids::kActionRepeatMenu, "#", "70", kAlways},
    {"MENU_DISABLE_TOUCH_OR_SAY", ids::kActionDisablePressOrSay, "", "99999", kAlways},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", ids::kActionSystemTransfer, "", "99999", kAlways},
    {"MENU_GREETINGS_ADMINISTRATOR", ids::kActionGreetingsAdmin, "", "99999", kAlways},
    {"MENU_BROADCAST_MESSAGE_ADMIN", ids::kActionBroadcastAdmin, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HERE", ids::kActionFollowMeHere, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HOME", ids::kActionFollowMeHome, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_MOBILE", ids::kActionFollowMeMobile, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_CANCEL", ids::kActionCancelFollowMe, "", "99999", kAlways},
    {"MENU_EXIT", ids::kExitMenuCaption, "9", "60", kAlways},
    // clang-format on
};

// This conversation's own row order: exit comes right after repeat, before the disabled actions.
constexpr PresetRow kAlternateXMainMenu[] = {
    // clang-format off
    {"MENU_NEW", ids::kActionHearNew, "2", "20", kAlways},
    {"MENU_SEND", ids::kActionSendMessage, "1", "10", kAlways},
    {"MENU_SAVED", ids::kActionReviewOld, "3", "30", kAlways},
    {"MENU_SETUP", ids::kActionChangeSetup, "5", "40", kAlways},
    {"MENU_MSG_LOCATOR", ids::kActionMessageLocator, "8", "55", kAlways},
    {"MENU_HELP", ids::kHelpCaption, "0", "99999", kAlways},
    {"MENU_REPEAT", ids::kActionRepeatMenu, "#", "70", kAlways},
    {"MENU_EXIT", ids::kExitMenuCaption, "*", "60", kAlways},
    {"MENU_DISABLE_TOUCH_OR_SAY", ids::kActionDisablePressOrSay, "", "99999", kAlways},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", ids::kActionSystemTransfer, "", "99999", kAlways},
    {"MENU_GREETINGS_ADMINISTRATOR", ids::kActionGreetingsAdmin, "", "99999", kAlways},
    {"MENU_BROADCAST_MESSAGE_ADMIN", ids::kActionBroadcastAdmin, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HERE", ids::kActionFollowMeHere, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_HOME", ids::kActionFollowMeHome, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_MOBILE", ids::kActionFollowMeMobile, "", "99999", kAlways},
    {"MENU_FOLLOW_ME_CANCEL", ids::kActionCancelFollowMe, "", "99999", kAlways},
    // clang-format on
};

// The standard playback keys. Skip-as-is, fast forward to start or end, transcribe and forward
// without introductions are not part of the standard conversation, so a reset drops them.
constexpr PresetRow kStandardPlayback[] = {
    // clang-format off
    {"ONEKEY_VOLUME", ids::kActionChangeVolume, "5", "", kAlways},
    {"RESET_VOLUME", ids::kActionResetVolume, "", "", kAlways},
    {"DECREASE_VOLUME", ids::kActionQuieter, "", "", kAlways},
    {"INCREASE_VOLUME", ids::kActionLouder, "", "", kAlways},
    {"SLOWDOWN", ids::kActionSlowPlayback, "4", "", kAlways},
    {"SPEEDUP", ids::kActionFastPlayback, "6", "", kAlways},
    {"REWIND", ids::kActionRewind, "7", "", kAlways},
    {"PAUSE", ids::kActionPause, "8", "", kAlways},
    {"FORWARD", ids::kActionFastForward, "9", "", kAlways},
    {"SKIP_MARK_NEW", ids::kActionSkipMarkNew, "", "", kAlways},
    {"SKIP_MARK_SAVED", ids::kActionSkipMarkSaved, "2", "", kAlways},
    {"DELETE", ids::kActionDelete, "3", "", kAlways},
    {"REPLY", ids::kActionReply, "", "", kAlways},
    {"FORWARD_MSG", ids::kActionForwardMessage, "", "", kAlways},
    {"SKIP_TO_START_OF_HEADER", ids::kActionSkipToHeader, "1", "", kAlways},
    {"SKIP_TO_START_OF_FOOTER", ids::kActionSkipToFooter, "", "", kAlways},
    {"SKIP_TO_START_OF_MESSAGE", ids::kActionRestartMessage, "", "", kAlways},
    {"SKIP_TO_AFTER_MSG_MENU", ids::kActionSkipToAfterMessageMenu, "#", "", kAlways},
    {"PROPERTIES", ids::kActionProperties, "", "", kAlways},
    {"RETURN_CALL", ids::kActionLiveReply, "", "", kAlways},
    {"REPLY_ALL", ids::kActionReplyAll, "", "", kAlways},
    {"GOTO_ENABLE", ids::kActionGotoMessage, "12", "", kFrom4_2_0_37},
    {"GOTO_JUMPBACK", ids::kActionGotoPrevious, "14", "", kFrom4_2_0_37},
    {"GOTO_JUMPFORWARD", ids::kActionGotoNext, "16", "", kFrom4_2_0_37},
    {"GOTO_ENABLE", ids::kActionGotoMessageSaved, "12", "", kBelow4_2_0_37},
    {"GOTO_JUMPBACK", ids::kActionGotoPreviousSaved, "14", "", kBelow4_2_0_37},
    {"GOTO_JUMPFORWARD", ids::kActionGotoNextSaved, "16", "", kBelow4_2_0_37},
    {"SPEED_NORMAL", ids::kActionResetSpeed, "", "", kFrom5_0_0_10},
    {"EXIT", ids::kActionExitPlayback, "*", "", kAlways},
    {"OPERATOR", ids::kActionGotoOperator, "", "", kAlways},
    {"GOTO_FIRST", ids::kActionGotoFirst, "", "99999", kFrom4_2_0_38},
    {"GOTO_LAST", ids::kActionGotoLast, "", "99999", kFrom4_2_0_38},
    {"TOGGLE_URGENCY", ids::kActionToggleUrgency, "", "99999", kFrom4_2_0_38},
    // clang-format on
};

// The standard after message menu. Its stack and quick message rows start at 4.2.0.37, one build
// before the playback table's stack rows; transcribe and forward without introductions are not
// part of it.
constexpr PresetRow kStandardAfterMessage[] = {
    // clang-format off
    {"MSGMENU_REPLAY", ids::kActionReplay, "1", "100", kAlways},
    {"MSGMENU_SAVE", ids::kActionMarkSaved, "2", "101", kAlways},
    {"MSGMENU_DELETE", ids::kActionDelete, "3", "102", kAlways},
    {"MSGMENU_REPLY", ids::kActionReply, "4", "103", kAlways},
    {"MSGMENU_FORWARD", ids::kActionForward, "5", "104", kAlways},
    {"MSGMENU_MARK_NEW", ids::kActionMarkNew, "6", "105", kAlways},
    {"MSGMENU_PREVIOUS", ids::kActionRewind, "7", "106", kAlways},
    {"MSGMENU_FAX", ids::kActionFax, "8", "107", kAlways},
    {"MSGMENU_PROPERTIES", ids::kActionProperties, "9", "108", kAlways},
    {"MSGMENU_OPERATOR", ids::kActionCallOperator, "", "99999", kAlways},
    {"MSGMENU_LIVE_REPLY", ids::kActionLiveReply, "44", "109", kAlways},
    {"MSGMENU_REPLY_ALL", ids::kActionReplyAll, "42", "99999", kAlways},
    {"MSGMENU_GOTO_ENABLE", ids::kActionGotoMessage, "12", "110", kFrom4_2_0_37},
    {"MSGMENU_GOTO_JUMPBACK", ids::kActionGotoPrevious, "14", "99999", kFrom4_2_0_37},
    {"MSGMENU_GOTO_JUMPFORWARD", ids::kActionGotoNext, "16", "99999", kFrom4_2_0_37},
    {"MSGMENU_GOTO_ENABLE", ids::kActionGotoMessageSaved, "12", "110", kBelow4_2_0_37},
    {"MSGMENU_GOTO_JUMPBACK", ids::kActionGotoPreviousSaved, "14", "99999", kBelow4_2_0_37},
    {"MSGMENU_GOTO_JUMPFORWARD", ids::kActionGotoNextSaved, "16", "99999", kBelow4_2_0_37},
    {"MSGMENU_NEXT", ids::kActionSaveAsIs, "#", "99999", kAlways},
    {"MSGMENU_EXIT", ids::kActionExitLeaveAsIs, "*", "111", kAlways},
    {"MSGMENU_GOTO_FIRST", ids::kActionGotoFirst, "", "99999", kFrom4_2_0_37},
    {"MSGMENU_GOTO_LAST", ids::kActionGotoLast, "", "99999", kFrom4_2_0_37},
    {"MSGMENU_TOGGLE_URGENCY", ids::kActionToggleUrgency, "", "99999", kFrom4_2_0_37},
    {"MSGMENU_INSTANT_MESSAGE", ids::kActionQuickMessage, "", "99999", kFrom4_2_0_37},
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
