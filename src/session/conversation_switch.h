#pragma once
// Choosing which of the three custom conversations the window edits ("Tessary", "Tessary 2",
// "Tessary 3").

#include <string>

namespace tessary {

struct FormContext;

// The string id of the window title while a custom conversation is selected:
// ids::kWindowTitleText, kWindowTitleText2 or kWindowTitleText3. Any other number is taken as 3, as
// the script names are.
long windowTitleId(int conversation);
// That title in the current language.
std::string windowTitle(int conversation);

// The Select Key Map items. Nothing happens for the conversation already selected, nor when
// changes are pending and the user does not want to discard them (ids::kDiscardAndSwitch).
// Otherwise the conversation is selected, its scripts are found and every tab is reloaded from
// them, with nothing pending. A conversation with a script missing is not switched to: that is
// said, and the conversation shown stays loaded. Returns true when the switch took place.
bool switchCustomConversation(FormContext& ctx, int conversation);

}  // namespace tessary
