#pragma once
// The words in which the editor and the save name the actions a conflict involves.

#include <string>
#include <vector>

namespace tessary {

class KeyMapGrid;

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
