/*
 * Finds the fixed English label for an action token by searching one constant table. The token is
 * put in capitals and split into a playback prefix and a name; a row then matches either the whole
 * token or the name under one of the prefixes it allows. The server's goto ability, passed in as a
 * flag, picks between two wordings where a row has both. The test for valid tokens runs the same
 * search, so a new row makes its token both labelled and recognized. Nothing is changed at run
 * time, so calls may come in any order.
 */
#include "docs/task_labels.h"

#include <array>
#include <utility>

#include "platform/text_case.h"

namespace tessary {

namespace {

// Which tokens a row names: the name itself, or the name after the prefixes of the playback menus.
enum Prefixes : unsigned {
    // Zero, so it shares no bit with a prefix. It has two uses: in a row it means that the name is
    // the complete token, and from splitPrefix it means that no playback prefix was found.
    Whole = 0,
    // The prefixes are separate bits so that one row can serve several menus: Playback is 1 | 2 |
    // 4 = 7, and Header | Body is 3.
    Header = 1,  // HEADER_
    Body = 2,    // BODY_
    Footer = 4,  // FOOTER_
    Playback = Header | Body | Footer,
};

// One row covers up to three tokens: DELETE with Playback stands for HEADER_DELETE, BODY_DELETE
// and FOOTER_DELETE, all with the same label.
struct TaskLabelRow {
    // Must be in capitals, because the token is converted to capitals before the comparison. A
    // name may stand in two rows when their prefix bits do not overlap, as SPEED_NORMAL does with
    // Header | Body (3) and Footer (4); with overlapping bits the earlier row would win.
    const char* name;
    unsigned prefixes;
    const char* label;
    // The label on servers before 4.2.0.37, where it differs.
    const char* labelBefore4_2_0_37;
};

// Shared by the playback row, the after message row and gotoEnableLabel, so that the wording
// cannot drift apart between them.
constexpr const char* kGotoEnable = "Play message by number";
constexpr const char* kGotoEnableSavedOnly = "Play message by number (saved messages only)";

// clang-format off
constexpr TaskLabelRow kTaskLabels[] = {
    // message header, body and footer
    {"FF_TO_START",              Playback,      "Restart message",                                 nullptr},
    {"GOTO_ENABLE",              Playback,      kGotoEnable,                                       kGotoEnableSavedOnly},
    {"GOTO_JUMPBACK",            Playback,      "Play previous saved message",                     nullptr},
    {"GOTO_JUMPFORWARD",         Playback,      "Play next saved message",                         nullptr},
    {"DELETE",                   Playback,      "Delete",                                          nullptr},
    {"SLOWDOWN",                 Playback,      "Slow playback",                                   nullptr},
    {"INCREASE_VOLUME",          Playback,      "Increase volume*",                                nullptr},
    {"DECREASE_VOLUME",          Playback,      "Decrease volume*",                                nullptr},
    {"ONEKEY_VOLUME",            Playback,      "Change volume*",                                  nullptr},
    {"RESET_VOLUME",             Playback,      "Reset volume*",                                   nullptr},
    {"SPEEDUP",                  Playback,      "Fast playback",                                   nullptr},
    {"SPEED_NORMAL",             Header | Body, "Reset playback speed",                            nullptr},
    {"SPEED_NORMAL",             Footer,        "Reset playbak speed",                             nullptr},
    {"REWIND",                   Playback,      "Rewind",                                          nullptr},
    {"PAUSE",                    Playback,      "Pause/Resume",                                    nullptr},
    {"FORWARD",                  Playback,      "Fast-forward",                                    nullptr},
    {"FF_TO_END",                Playback,      "Fast-forward to end",                             nullptr},
    {"SKIP_MARK_SAVED",          Playback,      "Save",                                            nullptr},
    {"REPLY",                    Playback,      "Reply",                                           nullptr},
    {"REPLY_ALL",                Playback,      "Reply to all",                                    nullptr},
    {"RETURN_CALL",              Playback,      "Call the subscriber*",                            nullptr},
    {"FORWARD_MSG",              Playback,      "Forward message",                                 nullptr},
    {"SKIP_MARK_NEW",            Playback,      "Save as new",                                     nullptr},
    {"PROPERTIES",               Playback,      "Play message properties",                         nullptr},
    {"SKIP_MARK_ASIS",           Playback,      "Skip message, save as is",                        nullptr},
    {"SKIP_TO_START_OF_HEADER",  Playback,      "Jump to message header",                          nullptr},
    {"SKIP_TO_START_OF_MESSAGE", Playback,      "Jump to message body",                            nullptr},
    {"SKIP_TO_START_OF_FOOTER",  Playback,      "Jump to message footer",                          nullptr},
    {"SKIP_TO_AFTER_MSG_MENU",   Playback,      "Jump to end of message",                          nullptr},
    {"EXIT",                     Playback,      "Cancel or back up",                               nullptr},
    {"OPERATOR",                 Playback,      "Operator",                                        nullptr},
    {"GOTO_FIRST",               Playback,      "Jump to first message in current message stack",  nullptr},
    {"GOTO_LAST",                Playback,      "Jump to last message in current message stack",   nullptr},
    {"TOGGLE_URGENCY",           Playback,      "Toggle the urgent flag of the current message",   nullptr},
    {"TRANSCRIBE_MESSAGE",       Playback,      "Transcribe message",                              nullptr},
    {"FORWARD_MSG_NO_INTROS",    Playback,      "Forward without Voice Introductions",             nullptr},
    // main menu
    {"MENU_NEW",                        Whole,  "Hear new messages",                               nullptr},
    {"MENU_SEND",                       Whole,  "Send a message",                                  nullptr},
    {"MENU_SAVED",                      Whole,  "Review old messages",                             nullptr},
    {"MENU_SETUP",                      Whole,  "Change setup options",                            nullptr},
    {"MENU_MSG_LOCATOR",                Whole,  "Find messages*",                                  nullptr},
    {"MENU_EXIT",                       Whole,  "Exit subscriber conversation",                    nullptr},
    {"MENU_HELP",                       Whole,  "Main menu help",                                  nullptr},
    {"MENU_REPEAT",                     Whole,  "Repeat menu",                                     nullptr},
    {"MENU_DISABLE_TOUCH_OR_SAY",       Whole,  "Disable press or say",                            nullptr},
    {"MENU_SUBSCRIBER_SYSTEM_TRANSFER", Whole,  "System transfer",                                 nullptr},
    {"MENU_GREETINGS_ADMINISTRATOR",    Whole,  "Greetings administrator",                         nullptr},
    {"MENU_BROADCAST_MESSAGE_ADMIN",    Whole,  "Broadcast message administrator",                 nullptr},
    {"MENU_FOLLOW_ME_HERE",             Whole,  "Follow-Me Here",                                  nullptr},
    {"MENU_FOLLOW_ME_HOME",             Whole,  "Follow-Me Home",                                  nullptr},
    {"MENU_FOLLOW_ME_MOBILE",           Whole,  "Follow-Me Mobile",                                nullptr},
    {"MENU_FOLLOW_ME_CANCEL",           Whole,  "Cancel Follow-Me",                                nullptr},
    // global commands
    {"GLOBAL_SPEED_INCREASE",           Whole,  "Increase Speed and Save",                         nullptr},
    {"GLOBAL_SPEED_DECREASE",           Whole,  "Decrease Speed and Save",                         nullptr},
    // after message menu
    {"MSGMENU_REPLAY",                  Whole,  "Replay message",                                  nullptr},
    {"MSGMENU_GOTO_ENABLE",             Whole,  kGotoEnable,                                       kGotoEnableSavedOnly},
    {"MSGMENU_GOTO_JUMPBACK",           Whole,  "Play previous saved message",                     nullptr},
    {"MSGMENU_GOTO_JUMPFORWARD",        Whole,  "Play next saved message",                         nullptr},
    {"MSGMENU_SAVE",                    Whole,  "Save",                                            nullptr},
    {"MSGMENU_DELETE",                  Whole,  "Delete",                                          nullptr},
    {"MSGMENU_REPLY",                   Whole,  "Reply",                                           nullptr},
    {"MSGMENU_REPLY_ALL",               Whole,  "Reply to all",                                    nullptr},
    {"MSGMENU_LIVE_REPLY",              Whole,  "Call the sender (Live Reply)",                    nullptr},
    {"MSGMENU_FORWARD",                 Whole,  "Forward message",                                 nullptr},
    {"MSGMENU_MARK_NEW",                Whole,  "Save as new",                                     nullptr},
    {"MSGMENU_PREVIOUS",                Whole,  "Rewind",                                          nullptr},
    {"MSGMENU_FAX",                     Whole,  "Deliver e-mail/fax to fax machine*",              nullptr},
    {"MSGMENU_PROPERTIES",              Whole,  "Play message properties",                         nullptr},
    {"MSGMENU_NEXT",                    Whole,  "Save as is",                                      nullptr},
    {"MSGMENU_EXIT",                    Whole,  "Cancel or back up",                               nullptr},
    {"MSGMENU_OPERATOR",                Whole,  "Operator",                                        nullptr},
    {"MSGMENU_GOTO_FIRST",              Whole,  "Jump to first message in current message stack",  nullptr},
    {"MSGMENU_GOTO_LAST",               Whole,  "Jump to last message in current message stack",   nullptr},
    {"MSGMENU_TOGGLE_URGENCY",          Whole,  "Toggle the urgent flag of the current message",   nullptr},
    {"MSGMENU_INSTANT_MESSAGE",         Whole,  "Send a quick message",                            nullptr},
    {"MSGMENU_TRANSCRIBE",              Whole,  "Transcribe message",                              nullptr},
    {"MSGMENU_FORWARD_MSG_NO_INTROS",   Whole,  "Forward without Voice Introductions",             nullptr},
    // setup menu and its message settings menu
    {"MAIN_PERSONAL_SETTINGS",          Whole,  "Personal Settings",                               nullptr},
    {"MAIN_GREETINGS",                  Whole,  "Greetings",                                       nullptr},
    {"MAIN_MESSAGE_SETTINGS",           Whole,  "Message Settings",                                nullptr},
    {"MESSAGE_SETTINGS_NOTIFICATION",   Whole,  "Message notification",                            nullptr},
    {"MESSAGE_SETTINGS_FAX",            Whole,  "Fax delivery",                                    nullptr},
    {"MESSAGE_SETTINGS_MENU_STYLE",     Whole,  "Menu style",                                      nullptr},
    {"MESSAGE_SETTINGS_PRIVATE_LIST",   Whole,  "Private lists",                                   nullptr},
};
// clang-format on

struct PlaybackPrefix {
    // Includes the underscore, so what follows it is exactly the name as the table spells it.
    std::string_view text;
    // Tested against the prefixes of a row in taskLabel, so it has to be a single one of the
    // prefix bits, not a combination.
    unsigned bit;
};
// None of these texts is the beginning of another, so at most one can fit a token and their order
// does not matter. A further playback menu needs a new bit in Prefixes, an entry here with the
// array size raised, and that bit in the rows which apply to it.
constexpr std::array<PlaybackPrefix, 3> kPlaybackPrefixes = {{
    {"HEADER_", Header},
    {"BODY_", Body},
    {"FOOTER_", Footer},
}};

// The prefix bit of a playback token and the name after it; Whole and the token otherwise.
std::pair<unsigned, std::string_view> splitPrefix(std::string_view token) {
    for (const auto& p : kPlaybackPrefixes) {
        // The token must be longer than the prefix, so the name is never empty: "BODY_" has 5
        // characters, 5 > 5 is false, and it is returned unsplit. "BODY_REWIND" has 11 and gives
        // Body with "REWIND".
        if (token.size() > p.text.size() && token.substr(0, p.text.size()) == p.text) {
            // The name is a view into the caller's characters, not a copy, so the string behind
            // the token has to outlive the result.
            return {p.bit, token.substr(p.text.size())};
        }
    }
    // With no prefix bit set, the result cannot match a playback row. A bare "DELETE" is therefore
    // not an action, although the table has a row of that name.
    return {Whole, token};
}

}  // namespace

// Uses the same two texts as the table, so a caller that has no token at hand gets the label
// taskLabel would give. The pointer refers to a string literal and stays valid for the whole run.
const char* gotoEnableLabel(bool gotoForAllMessages) {
    return gotoForAllMessages ? kGotoEnable : kGotoEnableSavedOnly;
}

std::string taskLabel(std::string_view token, bool gotoForAllMessages) {
    // Kept in a named variable because the name split off below is a view into it and is used
    // throughout the search.
    const std::string upper = toUpperAscii(std::string(token));
    const auto [prefix, name] = splitPrefix(upper);
    // A linear search that ends at the first matching row. Names are compared in full, so FORWARD
    // and FORWARD_MSG do not get in each other's way wherever they stand in the table.
    for (const auto& row : kTaskLabels) {
        // Whole rows compare the complete token, the others the name after the prefix.
        // "footer_speed_normal" becomes Footer (4) and "SPEED_NORMAL": the first row of that name
        // has 3, and 3 & 4 is 0, so it is passed over; the next has 4 and matches.
        // "HEADER_MENU_NEW" matches nothing, because MENU_NEW is a Whole row and is compared with
        // the unsplit token.
        const bool matches = row.prefixes == Whole
                                 ? upper == row.name
                                 : (row.prefixes & prefix) != 0 && name == row.name;
        if (matches) {
            // The older wording is used only when the flag is false and the row has one. Rows with
            // nullptr there give their normal label for every server, so only the goto-by-number
            // rows depend on the flag.
            return !gotoForAllMessages && row.labelBefore4_2_0_37 ? row.labelBefore4_2_0_37
                                                                  : row.label;
        }
    }
    // An unknown token yields a visible text instead of an empty string or an exception.
    // isActionToken relies on it, so no row may use this text as its label.
    return kInvalidKeyNameLabel;
}

bool isActionToken(std::string_view token) {
    // The flag has no influence here: it only chooses between two labels of a row already found,
    // and neither of them is the error text. The comparison is by content, since taskLabel returns
    // a std::string.
    return taskLabel(token, true) != kInvalidKeyNameLabel;
}

}  // namespace tessary
