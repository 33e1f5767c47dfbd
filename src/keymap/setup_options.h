#pragma once
// The eight subscriber setup menu options of the Setup tab, in the order of their script keys.

#include <array>
#include <cstddef>
#include <span>

namespace tessary {

enum class SetupOption {
    MainGreetings,
    MainMessageSettings,
    MainPersonalSettings,
    MainTransfer,
    MessageNotification,
    MessageFax,
    MessageMenuStyle,
    MessagePrivateLists,
};
inline constexpr int kSetupOptionCount = static_cast<int>(SetupOption::MessagePrivateLists) + 1;

// Lists meant to hold every option assert this, so that an option added to the enum and left out
// of one of them is a build error rather than a box that is silently never cleared or ticked.
template <std::size_t N>
constexpr bool namesEveryOptionOnce(const std::array<SetupOption, N>& options) {
    if (N != static_cast<std::size_t>(kSetupOptionCount)) {
        return false;
    }
    std::array<bool, kSetupOptionCount> seen{};
    for (SetupOption option : options) {
        const auto index = static_cast<std::size_t>(option);
        if (index >= seen.size() || seen[index]) {
            return false;
        }
        seen[index] = true;
    }
    return true;
}

struct SetupOptionInfo {
    SetupOption option;
    const char* checkBox;       // the window's control name
    const char* scriptKey;      // key in the setup script's "MACROS" section
    const char* digit;          // value written when ticked: the key the subscriber presses
    const char* documentToken;  // name in the key map documents; nullptr: not in the documents
    const char* documentMenu;   // "Setup Menu" or "Message Settings Menu"; nullptr with the token
};

// One row per option, in table order (MainGreetings first).
std::span<const SetupOptionInfo> setupOptionTable();
const SetupOptionInfo& setupOptionInfo(SetupOption option);

// The four options under "[2] Message Settings", which enables and disables them.
inline constexpr std::array<SetupOption, 4> kMessageSettingsOptions{
    SetupOption::MessageFax, SetupOption::MessageMenuStyle, SetupOption::MessageNotification,
    SetupOption::MessagePrivateLists};

// The order in which a load clears the boxes before it ticks them again.
inline constexpr auto kSetupClearOrder = std::to_array<SetupOption>(
    {SetupOption::MainGreetings, SetupOption::MainMessageSettings,
     SetupOption::MainPersonalSettings, SetupOption::MainTransfer, SetupOption::MessageFax,
     SetupOption::MessageMenuStyle, SetupOption::MessageNotification,
     SetupOption::MessagePrivateLists});
static_assert(namesEveryOptionOnce(kSetupClearOrder));

}  // namespace tessary
