/*
 * Holds the fixed table that ties each setup option to its check box, script key, digit and place
 * in the key map documents. Callers either walk the whole table or fetch the row of one option,
 * which is found by using the enumerator as an index.
 */
#include "keymap/setup_options.h"

namespace tessary {

namespace {

using S = SetupOption;
// documentSection in the setup save compares these texts with constants of its own, so a change
// here must be made there too.
constexpr const char* kSetupMenu = "Setup Menu";
constexpr const char* kMessageSettingsMenu = "Message Settings Menu";

// The rows must stand in the order of the SetupOption enumerators: MessageFax has the value 5 and
// so needs the sixth row.
constexpr std::array<SetupOptionInfo, kSetupOptionCount> kTable{{
    // clang-format off
    {S::MainGreetings, "chkMAIN_GREETINGS", "MAIN_GREETINGS", "1", "MAIN_GREETINGS", kSetupMenu},
    {S::MainMessageSettings, "chkMAIN_MESSAGE_SETTINGS", "MAIN_MESSAGESETTINGS", "2", "MAIN_MESSAGE_SETTINGS", kSetupMenu},
    {S::MainPersonalSettings, "chkMAIN_PERSONAL_SETTINGS", "MAIN_PERSONALSETTINGS", "3", "MAIN_PERSONAL_SETTINGS", kSetupMenu},
    {S::MainTransfer, "chkMAIN_TRANSFER", "MAIN_TRANSFERSETTINGS", "4", nullptr, nullptr},
    {S::MessageNotification, "chkMESSAGE_NOTIFICATION", "MESSAGESETTINGS_NOTIFICATION", "1", "MESSAGE_SETTINGS_NOTIFICATION", kMessageSettingsMenu},
    {S::MessageFax, "chkMESSAGE_FAX", "MESSAGESETTINGS_FAXDELIVERY", "2", "MESSAGE_SETTINGS_FAX", kMessageSettingsMenu},
    {S::MessageMenuStyle, "chkMESSAGE_MENU_STYLE", "MESSAGESETTINGS_MENUSTYLE", "3", "MESSAGE_SETTINGS_MENU_STYLE", kMessageSettingsMenu},
    {S::MessagePrivateLists, "chkMESSAGE_PRIVATE_LISTS", "MESSAGESETTINGS_PRIVATELISTS", "4", "MESSAGE_SETTINGS_PRIVATE_LIST", kMessageSettingsMenu},
    // clang-format on
}};

}  // namespace

std::span<const SetupOptionInfo> setupOptionTable() {
    return kTable;
}

const SetupOptionInfo& setupOptionInfo(SetupOption option) {
    return kTable[static_cast<std::size_t>(option)];
}

}  // namespace tessary
