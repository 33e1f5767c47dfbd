// The built-in English string table (language 1033). Every text the program shows is looked up
// here by id unless a loaded language library supplies it. The texts are the product's own wording:
// keep them byte for byte, including their odd spellings and the double blanks between sentences.

#include "i18n/string_table.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace tessary {

namespace {

// One row per id, ascending by id (the lookup relies on the order). Id 1218 does not exist.
// clang-format off
constexpr BuiltinStringEntry kStrings[] = {
    {1000, "(blank means disable option)"},
    {1001, "(error):"},
    {1002, "About"},
    {1003, "Access message locator"},
    {1004, "Action description"},
    {1005, "Advances to the after message menu.  By default this value is '99' and the skip ahead key is '9'.  So if the user presses '99' quickly they will advance straight to the end of the message instead of 10 seconds ahead.  Map this key to blank to disable it if you do not want that behavior."},
    {1006, "Advances to the begining of the message body.  By default this value is '77' and the skip back key is '7'.  So if the user presses '77' quickly they will advance straight to the start of the message instead of 10 seconds backwards.  Map this key to blank to disable it if you do not want that behavior."},
    {1007, "After Message Menu"},
    {1008, "Allows the user to forward the message to another Orlune subscriber or distribution list."},
    {1009, " Build"},
    {1010, "Call the operator"},
    {1011, "Call the sender (Live Reply)"},
    {1012, "Cannot find "},
    {1013, "Cannot find Commserver install path."},
    {1014, "Change Language"},
    {1015, "Change setup options"},
    {1016, "Change volume"},
    {1017, "Quenmar Systems"},
    {1018, "Conflicting key map for the message body menu."},
    {1019, "Conflicting key map for the message footer menu."},
    {1020, "Conflicting key map for the message header menu."},
    {1021, "Copyright (c) 2026 Quenmar Systems. All rights reserved."},
    {1022, "Custom conversation key mappings updated and key mapping HTML document created.  View HTML key map document now?"},
    {1023, "Custom conversation key mappings updated."},
    {1024, "Editing - Custom Keypad Mapping"},
    {1025, "Cycles the volume between normal, to louder to quieter and then back to normal."},
    {1026, "Delete"},
    {1027, "Deletes the currently playing message.  The COS the subscriber is associated with determines if the message goes into the deleted items folder or is deleted on the spot."},
    {1028, "Deliver e-mail/fax to fax"},
    {1029, "Don't voice action in menu"},
    {1030, "Duplicate key map for the after message menu: "},
    {1031, "Duplicate key map for the main menu: "},
    {1032, "Duplicate key map for the message body menu: "},
    {1033, "Duplicate key map for the message footer menu: "},
    {1034, "Duplicate key map for the message header menu: "},
    {1035, "Error "},
    {1036, "E&xit"},
    {1037, "Exit"},
    {1038, "Exit message playback"},
    {1039, "Exit, leave message as is"},
    {1040, "Exits the message playback menu and goes back up one level."},
    {1041, "Exits the subscriber's mailbox.  By default the subscriber will be sent to the opening greeting call handler, however you can customize this behavior on the 'Conversation' page for the subscriber in the SA."},
    {1042, "Fast forward to end"},
    {1043, "Fast forward to start"},
    {1044, "Fast playback"},
    {1045, "Fast-forward"},
    {1046, "File"},
    {1047, "For the saved message stack you can use this 'goto' feature - this asks you to enter the number of a message in the stack and will take you directly to that message.  For large numbers of messages this is a handy way to jump ahead.  This feature is ONLY available for the saved message stack - new or deleted messages do not offer this."},
    {1048, "For the saved message stack you can use this 'goto' feature to jump to the next message in the stack.  The message is left in the same state (read in this case).  This is functionally the same as the 'save as is' function.  This feature is ONLY available for the saved message stack - new or deleted messages do not offer this."},
    {1049, "For the saved message stack you can use this 'goto' feature to jump to the previous message in the stack.  This feature is ONLY available for the saved message stack - new or deleted messages do not offer this."},
    {1050, "Forces the message playback to be louder."},
    {1051, "Forces the message playback to be quieter."},
    {1052, "Forces volume back to the normal level."},
    {1053, "Forward"},
    {1054, "Forward message"},
    {1055, "Generate key map HTML document"},
    {1056, "Goto message feature (saved messages only)"},
    {1057, "Goto operator call handler"},
    {1058, "Goto previous message (saved messages only)"},
    {1059, "Goto to the next message (saved messages only)"},
    {1060, "Hear new messages"},
    {1061, "Help"},
    {1062, "Call the Sender terminates the subscriber's session and calls the person who left the message. This feature is also known as Live Reply. In Quenmar Orlune 7.0(1) and later, this key option is used to return calls to both other subscribers and unidentified callers. You must have the Live Reply options turned on in the Class of Service in which the subscriber is a member for the Call the Sender key option to be active."},
    {1063, "Invalid action token in FetchDescription routine:"},
    {1064, "Invalid key assignement in the main menu.  If an action is not assigned to a key, it must be marked 'Dont voice action in menu'."},
    {1065, "Invalid key map for the message header menu."},
    {1066, "Jump directly to the after message menu"},
    {1067, "Jump directly to the after message menu."},
    {1068, "Restart message"},
    {1069, "Jump to the start of the message footer (time stamp)"},
    {1070, "Jump to the start of the message header"},
    {1071, "Jumps back about 3 seconds from the end of the body of the message"},
    {1072, "Jumps back about 5 seconds in the message currently being played back."},
    {1073, "Jumps forward about 5 seconds in the message currently being played back."},
    {1074, "Jumps to the beginning of the footer (the time stamp).  If the 'play time stamp after message' option is not enabled in the 'Conversation' page for the subscriber, this effectively skips to the end of the message."},
    {1075, "Jumps to the beginning of the header portion of the message."},
    {1076, "Jumps to the beginning of the message itself.  For instance if you assign a key to this in the header you can effectively skip the header and jump right to the message."},
    {1077, "Key assignments can only consist of digits from 0-9 or the # and * keys"},
    {1078, "Key map"},
    {1079, "Louder playback"},
    {1080, "Main Menu"},
    {1081, "Marks the message as new (unread) and moves to the next message in the stack."},
    {1082, "Marks the message as saved (read) and moves to the next message in the stack."},
    {1083, "Menu order"},
    {1084, "Message Body"},
    {1085, "Message Footer"},
    {1086, "Message Header"},
    {1087, "No backup directory found for custom conversation scripts."},
    {1088, "No changes to save"},
    {1089, "None"},
    {1090, "Not assigned"},
    {1091, "NOTE: In order for Live Reply to unidentified callers to work, the phone system must be configured to do the number formatting on the outbound dial."},
    {1092, "Note, this can only be a single key, double keys are not allowed for this function."},
    {1093, " Note, you must have this feature turned on in the 'Features' page for the subscriber to hear this option."},
    {1094, "NOTE: the volume controls only work with Dialogic boards.  They do not work with Trunkel or SIP integrations."},
    {1095, "NOTE: This key is also mapped to play the original message for NDRs"},
    {1096, "NOTE: This key is also mapped to resend an NDR message"},
    {1097, "NOTE: This option is not voiced in the after message menu."},
    {1098, "OK"},
    {1099, "Path to SubMenu script cannot be found, backup skipped."},
    {1100, "Path to SubMsgPlay script cannot be found, backup skipped."},
    {1101, "Pause/Resume"},
    {1102, "Pauses the playback of the message or starts playback again if the message is already paused."},
    {1103, "Play message properties"},
    {1104, "Plays the help for the main menu options"},
    {1105, "Plays the main menu again"},
    {1106, "Plays the message again, starting with the header."},
    {1107, "Plays the properties of the current message, also called the 'envelope' of the message."},
    {1108, "Plays the subscriber message playback help"},
    {1109, "Quieter playback"},
    {1110, "Repeat menu"},
    {1111, "Replay message"},
    {1112, "Replies to all recipients of the message who are on the TO: and CC: lines of the message.  Note that you have no way of finding out which recipients are on these lists from over the phone so use with caution."},
    {1113, "Replies to the sender of the message.  Note that only the sender will get your reply, anyone else on the TO: or CC: lines will not receive the reply."},
    {1114, "Reply"},
    {1115, "Reply to all"},
    {1116, "Reset volume"},
    {1117, "Restore backed up conversation scripts"},
    {1118, "Review old messages"},
    {1119, "Rewind message"},
    {1120, "Roll back changes"},
    {1121, "Ryeport"},
    {1122, "&Save"},
    {1123, "Save as is"},
    {1124, "Save as new/Restore as new"},
    {1125, "Save/Restore as saved"},
    {1126, "Select Language"},
    {1127, "Send a message"},
    {1128, "Sends the message to a fax machine.  This option is only viable for fax or email messages and is only offered if the subscriber has the fax mail option turned on in their COS."},
    {1129, "Skip message, mark new"},
    {1130, "Skip message, mark saved"},
    {1131, "Skip message, save as is"},
    {1132, "Skips to the next message in the stack and leaves the message in the 'saved' (or 'read') state.  This means for messages in the new stack they will be marked as read and be moved to the saved message stack if this option is selected."},
    {1133, "Skips to the next message in the stack and leaves the message in the 'unread' (or 'new') state.  This means for messages in the saved stack they will be marked as unread and be moved to the new message stack if this option is selected."},
    {1134, "Skips to the next message in the stack and leaves the message in the same read state it was in.  So for new message, they are left as 'unread' and for saved messages they are left as 'saved'."},
    {1135, "Slow playback"},
    {1136, "Slows down the message currently being played back."},
    {1137, "Speeds up the message currently being played back."},
    {1138, "Takes subscriber to the message locator conversation where they can search for new messages by the sender's calling number or name."},
    {1139, "Takes subscriber to their new (unread) message stack"},
    {1140, "Takes subscribers to the send messages conversation"},
    {1141, "Takes subscribers to their saved (read) messages stack"},
    {1142, "Takes subscribers to their setup conversation.  This is where they can configure their password, voice name, greetings, etc."},
    {1143, "Terminates message playback and goes up a menu level.  If you're listing to a new message, it will go to the main menu then.  If you're listening to a deleted message, it will go to the deleted message option menu."},
    {1144, "Terminates the subscriber session and sends the caller to the operator call handler created by setup.  If playing a message, it's left in the state it was in."},
    {1145, "The after message menu offers the following key options.  The menu played to subscribers is dynamically constructed based on the settings here."},
    {1146, "The Blank_Map_Template.HTM file cannot be found in the installation directory - please reinstall the Tessary tool"},
    {1147, "The key assigned to the message locator feature cannot be the first digit of a double key sequence in the main menu."},
    {1148, "The keys mapped to the Volume controls, Slowdown, Speedup and Pause keys cannot be used as the first key in a double key sequence.  Either map the Slowdown, Speedup and/or Pause keys to different values or remove those keys from the double key definitions."},
    {1149, "The main menu plays after the subscriber logs in and gets their (optional) message counts.  The menu played to subscribers is dynamically constructed based on the settings here."},
    {1150, "There are unsaved changes pending - exit and lose these changes?"},
    {1151, "This application only works with Orlune 4.0(5) or Orlune Sarvik 1.1 or later."},
    {1152, "This file is necessary for the custom mapping function."},
    {1153, "Tolvania"},
    {1154, "Orlune and Orlune Sarvik are trademarks of Quenmar Systems."},
    {1155, "Unsaved changes pending"},
    {1156, "Version:"},
    {1157, "While the message body is playing, these key options are active.  See the help file for a detailed description of the header, body and footer portions of the message."},
    {1158, "While the message footer is playing, these key options are active.  See the help file for a detailed description of the header, body and footer portions of the message."},
    {1159, "While the message header is playing, these key options are active.  See the help file for a detailed description of the header, body and footer portions of the message."},
    {1160, "Action"},
    {1161, "Key Assignment"},
    {1162, "ActionToken"},
    {1163, "Order"},
    {1164, "Tessary"},
    {1165, "Tessary 2"},
    {1166, "Tessary 3"},
    {1167, "Editing - Custom Keypad Mapping 2"},
    {1168, "Editing - Custom Keypad Mapping 3"},
    {1169, "There are pending changes that have not been saved.  Are you sure you want to exit?"},
    {1170, "Key mappings reset to standard conversation.  Select save to apply"},
    {1171, "Select Key Map"},
    {1172, "Reset Key Mappings"},
    {1173, "Generate User Guide PDF"},
    {1174, "There are pending changes to the current key map that will be lost unless you save them first.  Do you want to discard those changes and switch key maps?"},
    {1175, " files restored"},
    {1176, "Key mappings reset to optional conversation 1.  Select save to apply"},
    {1177, "Key mappings reset to Alternate Key Mapping(X).  Select save to apply"},
    {1178, "Key mappings reset to Alternate Key Mapping(S).  Select save to apply"},
    {1179, "Key mappings reset to Alternate Key Mapping(N).  Select save to apply"},
    {1180, "Jumps to the first message in the current message stack."},
    {1181, "Jumps to the last message in the current message stack."},
    {1182, "Toggles the urgent flag of the current message.  If it's urgent, the message will be set to normal priority.  If it's normal priority it'll be marked urgent.  Sorting based on urgency will not be reflected until the caller exits the message stack and reenters it."},
    {1183, "Toggle urgency flag"},
    {1184, "Jump to end of message stack"},
    {1185, "Jump to start of message stack"},
    {1186, "Goto message feature"},
    {1187, "Goto previous message"},
    {1188, "Goto the next message"},
    {1189, "This feature asks you to enter the number of a message in the stack you are listening to and will take you directly to that message.  For large numbers of messages this is a handy way to jump ahead."},
    {1190, "You can use the 'goto' feature to jump to the previous message in the stack."},
    {1191, "You can use this 'goto' feature to jump to the next message in the stack.  The message is left in the same state (read in this case).  This is functionally the same as the 'save as is' function."},
    {1192, "Send quick message"},
    {1193, "This function allows the caller to send a message to anyone (this is not a forward or a reply) and when completed the caller is placed back in the after message menu of the message they were listening to at the time the quick message was selected."},
    {1194, "Generate PDF user guide document"},
    {1195, "Setup"},
    {1196, "Subscriber setup menu customizations"},
    {1197, "[1] Greetings "},
    {1198, "[2] Message Settings"},
    {1199, "[3] Personal Settings"},
    {1200, "[4] Transfer Settings"},
    {1201, "[2] Fax Delivery"},
    {1202, "[3] Menu Style"},
    {1203, "[1] Message Notification"},
    {1204, "[4] Private Lists"},
    {1205, "(menu items that are checked will be offered to the subscribers in their setup conversation)"},
    {1206, "Disable 'press or say'"},
    {1207, "System transfer"},
    {1208, "Greetings administrator"},
    {1209, "Broadcast message administration"},
    {1210, "Plays the option to turn off the 'press or say' feature in the subscriber menu.  This feature only comes into play if the system is running ASR and the subscriber is configured to enable 'saying' digits via the voice interface."},
    {1211, "Launches the subscriber system transfer conversation.  This conversation allows users to dial any number that is legal according to their assigned transfer restriction table."},
    {1212, "Launches the greetings administration conversation.  This conversation allows the user to change the greetings on call handlers that they are assigned as the administrator for."},
    {1213, "Launches the broadcast message administration conversation.  If the user's settings allow, this conversation enables users to send, edit or remove broadcast messages."},
    {1214, "Quenmar Internal Deployment Key Mapping"},
    {1215, "Key mappings reset to those used by Quenmar internally.  Select save to apply"},
    {1216, "Forces the playback speed to return to the default speed of the subscriber"},
    {1217, "Reset speed to default"},
    {1219, "Send the current message for transcription.  After choosing this option, the message is forwarded to a (Trusted) Internet Subscriber address which will deliver it to the transcription server where it will be transcribed and the results sent back to a configured e-mail address."},
    {1220, "Transcribe message"},
    {1221, "Follow-Me Here"},
    {1222, "Follow-Me Home"},
    {1223, "Follow-Me Mobile"},
    {1224, "Cancel Follow-Me"},
    {1225, "Launches the Follow-Me Here conversation.  This conversation allows users to enable the Follow-Me Here rule."},
    {1226, "Launches the Follow-Me Home conversation.  This conversation allows users to enable the Follow-Me Home rule."},
    {1227, "Launches the Follow-Me Mobile conversation.  This conversation allows users to enable the Follow-Me Mobile rule."},
    {1228, "Disables the currently active Follow-Me rule if one is active.  At any given time, only a single Follow-Me rule can be active."},
    {1229, "Increase Speed and Save"},
    {1230, "Decrease Speed and Save"},
    {1231, "Duplicate key map for the global commands: "},
    {1232, "Increase the speed by 10% and save it."},
    {1233, "Decrease the speed by 10% and save it."},
    {1234, "Globals"},
    {1235, "Global commands are available at any menu point in subscriber conversation.  Input locations (like asking for a phone number, changing a password, spelling a name) do not support globals."},
    {1236, "Forward without Voice Introductions"},
    {1237, "This allows a forwarded message to not contain any of the voice introduction attachments that may be present on the original voice message.  All other attachments on the original voice message are retained.  The message sender may add their own voice introduction prior to submitting the message for delivery."},
    // Texts of our own, for what the product has no words for.
    {2000, "There are pending changes to the current key map that will be lost unless you save them first.  Do you want to discard those changes and restore the backed up conversation scripts?"},
    {2050, "Cannot read the registry export "},
    {2051, "The file does not exist."},
    {2052, "The file cannot be read: "},
    {2053, "The file is no registry export: its first line is neither REGEDIT4 nor Windows Registry Editor Version 5.00."},
    {2054, "The HTML key map document cannot be opened: "},
    {2055, "No program to open it was found: "},
    {2056, "The program to open it failed to start: "},
    {2057, "Cannot show the help file "},
    {2058, "The HTML Help viewer did not open it."},
    {2059, "The PDF user guide generator is not installed: Foldwise.class and itext-1.3.jar belong in "},
    {2300, "Also on %1: %2"},
    {2301, "%1 starts %2"},
    {2302, "Message locator key: %1 starts %2"},
    {2303, "Volume, speed or pause key: %1 starts %2"},
    {2304, "Voiced in the menu without a key"},
    {2305, "Actions involved: %1"},
    {2306, "Conflict"},
    {2307, "Warning"},
    {2308, "Duplicate key"},
    {2309, "Message locator key starts a double key"},
    {2310, "Volume, speed or pause key starts a double key"},
    {2311, "Key starts a longer key"},
    // The command line program.
    {2350, "This server offers no choice of custom conversation: only conversation 1 can be edited."},
    {2351, "The key sequence is longer than the key box of this action takes"},
    {2352, "No action of this name on this server"},
    {2353, "The key map file has no row for this action"},
    {2354, "Nothing was written: the key map file and this server differ.  Give --force-partial to apply the rows that match."},
    {2355, "The key map file cannot be read"},
    {2358, "No conflicts found."},
    {2359, "Dry run: nothing was written."},
    {2360, "Dry run: the save would change nothing."},
    {2361, "This server does not offer this reset."},
    {2362, "Answered No.  Give --yes to answer Yes."},
    {2363, "The key map file could not be written"},
    {2364, "No setup option of this name on this server"},
    {2400, "View"},
    {2401, "Conflicts..."},
    {2402, "Find"},
    {2403, "Conflicts and warnings"},
    {2404, "Tab"},
    {2405, "Keys"},
    {2406, "Actions"},
    {2407, "Kind"},
    {2408, "Rule"},
    {2409, "No conflicts and no warnings."},
    {2410, "Close"},
    {2411, "Filter:"},
    {2412, "Find by key"},
    {2413, "Action or description"},
    {2414, "Keys on every tab"},
    {2415, "No action has these keys."},
    {2416, "Conflicts: %1, warnings: %2"},
    // Changed rows and the edit history of the window.
    {2450, "Edit"},
    {2451, "Undo"},
    {2452, "Redo"},
    {2453, "Undo %1"},
    {2454, "Redo %1"},
    {2455, "change of key of %1"},
    {2456, "change of order of %1"},
    {2457, "change of voicing of %1"},
    {2458, "change of setup option %1"},
    {2459, "reset of the key mappings"},
    {2460, "revert of %1"},
    {2461, "revert of all changes on %1"},
    {2462, "Revert to stored value"},
    {2463, "Revert all changes on this tab"},
    {2464, "Changed since the scripts were loaded or saved"},
    // What subscribers meet: the keypad, the spoken menu, the review of a save.
    {2500, "Free"},
    {2501, "Leads on: %1"},
    {2502, "Reserved"},
    {2503, "Taken"},
    {2504, "No double key may start with %1: it is the key of %2"},
    {2505, "Keypad"},
    {2506, "Keys after %1"},
    {2507, "Back"},
    {2510, "For %1, press %2."},
    {2511, "Also available, not announced: %1."},
    {2512, "No action is announced in this menu."},
    {2513, "Spoken menu"},
    {2514, "Copy"},
    {2520, "Review Changes"},
    {2521, "Review..."},
    {2522, "The save would change nothing in the scripts."},
    {2523, "Documents the save would produce:"},
    {2524, "HTML key map document, with the keys: %1"},
    {2525, "HTML key map document, a copy of its template without the keys: %1"},
    {2526, "No key map documents: the HTML template %1 is missing."},
    {2527, "XML key map document: %1"},
    {2528, "The XML key map document of the last save is deleted: %1"},
    {2529, "PDF user guide, made from the XML key map document by the generator in %1"},
    {2530, "The save would be refused:"},
    {2531, "Close"},
    // Menus, assistive tools and the command line of the window program.
    {2550, "Select Key Map"},
    {2551, "Reset Key Mappings"},
    {2552, "Generate User Guide PDF"},
    {2553, "Standard Conversation"},
    {2554, "Optional Conversation 1"},
    {2555, "Alternate Key Mapping (N)"},
    {2556, "Alternate Key Mapping (S)"},
    {2557, "Alternate Key Mapping (X)"},
    {2558, "Alternate Keypad Mapping (N)"},
    {2559, "Alternate Keypad Mapping (S)"},
    {2560, "Alternate Keypad Mapping (X)"},
    {2561, "Key of the action: %1"},
    {2562, "Moves the action up or down in the order the menu speaks its actions: Up and Down, or Ctrl+Up and Ctrl+Down from the grid and the key box"},
    {2563, "The actions of this tab and their keys; choosing a row shows its key in the key box"},
    {2564, "Opens the list of the program's languages"},
    {2565, "Usage: Tessary [--help | --version]"},
    {2566, "Key map tabs"},
    {2567, "The key map editor of the custom keypad mapping conversations of an Orlune voice-messaging server."},
    {2568, "--help: shows this help and ends"},
    {2569, "--version: shows the program's version and ends"},
    {2570, "Up"},
    {2571, "Down"},
    {2572, "Keypad and spoken menu"},
    {2600, "the script is in UTF-16, which the server does not read: it is neither loaded nor saved"},
    {2601, "These scripts hold the new key map and could not be put back as they were: "},
    {2602, "The key map documents could not be written."},
    {2603, "The backup copies of the scripts could not all be made."},
    {2604, "A save that was cut short has been completed: "},
    {2605, "A save that was cut short could not be completed: "},
};
// clang-format on

constexpr bool idsAscending() {
    for (std::size_t i = 1; i < std::size(kStrings); ++i) {
        if (kStrings[i - 1].id >= kStrings[i].id) {
            return false;
        }
    }
    return true;
}
static_assert(idsAscending(), "string table rows must be ascending by id");

// Every text's row by id and its length, worked out at compile time: a lookup per row of every
// load indexes an array instead of searching, and no text is measured again.
constexpr long kFirstId = kStrings[0].id;
constexpr long kLastId = kStrings[std::size(kStrings) - 1].id;
constexpr std::size_t kIdSpan = static_cast<std::size_t>(kLastId - kFirstId + 1);
static_assert(std::size(kStrings) < 0xFFFF, "row numbers must fit the index");

struct Lookup {
    std::array<std::uint16_t, kIdSpan> rowOf{};  // row + 1; 0: no such id
    std::array<std::size_t, std::size(kStrings)> length{};
};

constexpr Lookup makeLookup() {
    Lookup lookup;
    for (std::size_t row = 0; row < std::size(kStrings); ++row) {
        lookup.rowOf[static_cast<std::size_t>(kStrings[row].id - kFirstId)] =
            static_cast<std::uint16_t>(row + 1);
        lookup.length[row] = std::char_traits<char>::length(kStrings[row].text);
    }
    return lookup;
}
constexpr Lookup kLookup = makeLookup();

}  // namespace

std::string_view builtinView(long id) {
    if (id < kFirstId || id > kLastId) {
        return {};
    }
    const std::uint16_t row = kLookup.rowOf[static_cast<std::size_t>(id - kFirstId)];
    if (row == 0) {
        return {};
    }
    return {kStrings[row - 1].text, kLookup.length[row - 1]};
}

const char* builtinString(long id) {
    const std::string_view text = builtinView(id);
    return text.data();
}

std::string builtinText(long id) {
    return std::string(builtinView(id));
}

const BuiltinStringEntry* builtinStringTable(std::size_t* count) {
    if (count) {
        *count = std::size(kStrings);
    }
    return kStrings;
}

}  // namespace tessary
