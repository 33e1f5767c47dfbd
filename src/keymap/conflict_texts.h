#pragma once
// The words in which the editor and the save name the actions a conflict involves.

#include <string>
#include <vector>

namespace tessary {

class KeyMapGrid;

// String ids of the conflict texts.
namespace conflict_text {
inline constexpr long kAlsoOn = 2300;            // "Also on %1: %2"
inline constexpr long kStarts = 2301;            // "%1 starts %2"
inline constexpr long kLocatorStarts = 2302;     // "Message locator key: %1 starts %2"
inline constexpr long kControlStarts = 2303;     // "Volume, speed or pause key: %1 starts %2"
inline constexpr long kVoicedWithoutKey = 2304;  // "Voiced in the menu without a key"
inline constexpr long kActionsInvolved = 2305;   // "Actions involved: %1"
inline constexpr long kConflict = 2306;          // "Conflict"
inline constexpr long kWarning = 2307;           // "Warning"
inline constexpr long kDuplicateKey = 2308;      // "Duplicate key"
inline constexpr long kLocatorRule = 2309;       // "Message locator key starts a double key"
inline constexpr long kControlRule = 2310;       // "Volume, speed or pause key starts a double key"
inline constexpr long kPrefixRule = 2311;        // "Key starts a longer key"
}  // namespace conflict_text

// `text` with %1 .. %9 replaced by the arguments; a number without an argument stays as it is.
std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& args);

// The Action cell of a data row, blanks trimmed.
std::string actionName(const KeyMapGrid& grid, int row);
// The actions of the rows, in the order given: "Hear new messages, Review old messages".
std::string actionNames(const KeyMapGrid& grid, const std::vector<int>& rows);
// Each row's key and action: "81 (Follow-Me Here), 82 (Follow-Me Home)".
std::string keysWithActions(const KeyMapGrid& grid, const std::vector<int>& rows);
// "Actions involved: ..." as the save adds it after a refusal's own message.
std::string involvedActionsText(const KeyMapGrid& grid, const std::vector<int>& rows);

}  // namespace tessary
