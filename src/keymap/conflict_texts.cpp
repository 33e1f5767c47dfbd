/*
 * Builds the wording of conflict messages from localized templates and trimmed grid cells: a list
 * of rows becomes one comma-separated string in the caller's order, and that string goes into a
 * numbered placeholder of a loaded text.
 */
#include "keymap/conflict_texts.h"

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/key_map_grid.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

// Within one line; the same in the three languages the program ships.
constexpr const char* kListSeparator = ", ";

template <class Part>
std::string joined(const std::vector<int>& rows, Part part) {
    std::string out;
    for (int r : rows) {
        if (!out.empty()) {
            out += kListSeparator;
        }
        out += part(r);
    }
    return out;
}

}  // namespace

// Scans the text once and does not rescan what it inserts, so an action name that contains %1 is
// shown as it is. With one argument, %1 becomes that argument, while %2, %0 and a % at the end are
// copied unchanged.
std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string actionName(const KeyMapGrid& grid, int row) {
    return trimBlanks(grid.text(row, Column::Action));
}

std::string actionNames(const KeyMapGrid& grid, const std::vector<int>& rows) {
    return joined(rows, [&](int r) { return actionName(grid, r); });
}

std::string keysWithActions(const KeyMapGrid& grid, const std::vector<int>& rows) {
    return joined(rows, [&](int r) {
        return trimBlanks(grid.text(r, Column::KeyAssignment)) + " (" + actionName(grid, r) + ")";
    });
}

std::string involvedActionsText(const KeyMapGrid& grid, const std::vector<int>& rows) {
    return fillPlaceholders(mymyLoadString(ids::kActionsInvolved), {actionNames(grid, rows)});
}

}  // namespace tessary
