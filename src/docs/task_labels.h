#pragma once
// The fixed English task labels of the key map XML document: the user guide generator prints
// them, so they stay English whatever the display language.

#include <string>
#include <string_view>

namespace tessary {

inline constexpr const char* kInvalidKeyNameLabel = "ERROR, invalid key name!";

// The label of an action token (looked up in capitals). Servers from 4.2.0.37 on let the goto
// feature play any message by number; older ones only saved messages, and the label says so.
// A token that is no action gives kInvalidKeyNameLabel.
std::string taskLabel(std::string_view token, bool gotoForAllMessages);

// Whether the token (in any letter case) names an action of some menu or a setup option.
bool isActionToken(std::string_view token);

// The label of GOTO_ENABLE in every menu that has it.
const char* gotoEnableLabel(bool gotoForAllMessages);

}  // namespace tessary
