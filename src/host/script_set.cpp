/*
 * Maps the number of a custom conversation to its three script file names, held in a constant
 * table.
 */
#include "host/script_set.h"

#include <array>

namespace tessary {

namespace {

constexpr std::array<ConversationScriptNames, 3> kNames{{
    // clang-format off
    {"Macros_MenuAlternate_Custom.cdh", "SubMsgPlay_Alternate_Custom.cde", "SubSetupMenu_Alternate1.cde"},
    {"Macros_MenuAlternate_Custom2.cdh", "SubMsgPlay_Alternate_Custom2.cde", "SubSetupMenu_Alternate2.cde"},
    {"Macros_MenuAlternate_Custom3.cdh", "SubMsgPlay_Alternate_Custom3.cde", "SubSetupMenu_Alternate3.cde"},
    // clang-format on
}};

}  // namespace

// The reference points into the static table, so it stays valid for the whole run.
const ConversationScriptNames& conversationScriptNames(int conversation) {
    if (conversation == 1 || conversation == 2) {
        // Conversations count from 1, the table from 0.
        return kNames[static_cast<std::size_t>(conversation - 1)];
    }
    return kNames[2];
}

}  // namespace tessary
