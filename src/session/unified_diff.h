#pragma once
// Differences between two texts as a unified diff, line by line with three lines of context. It is
// exact: lines are split after each line feed and keep every other byte (a CR of a CR LF line end
// included), and a last line without a line end is marked, so the diff applied to the old text
// gives the new one byte for byte.

#include <string>

namespace tessary {

// "" when the texts are equal.
std::string unifiedDiff(const std::string& oldName, const std::string& newName,
                        const std::string& oldText, const std::string& newText, int context = 3);

}  // namespace tessary
