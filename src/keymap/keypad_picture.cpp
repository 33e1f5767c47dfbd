/*
 * Works out one level of the telephone keypad from a grid's rows and the conflicts found
 * beforehand. The title comes first, then the rows that bar a second key, and then the twelve
 * keys, which are matched against the trimmed key sequences of the grid. A key's state is settled
 * before its label, because the fallback label is made from the state. Nothing is kept between
 * calls, so a changed grid needs fresh conflicts and a new level.
 */
#include "keymap/keypad_picture.h"

#include <algorithm>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_map_grid.h"
#include "keymap/menu_rules.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

std::string keyOf(const KeyMapGrid& grid, int r) {
    return trimBlanks(grid.text(r, Column::KeyAssignment));
}

std::string text(long id, const std::vector<std::string>& args = {}) {
    return fillPlaceholders(mymyLoadString(id), args);
}

// Whether a conflict of the tab names a row on exactly these keys, and whether all that do are
// warnings.
struct Collision {
    bool any = false;
    // Starts true so that one real conflict can turn it off for good; it means something only when
    // `any` is set.
    bool warningsOnly = true;
};

Collision collisionOn(const std::vector<Conflict>& conflicts, const KeyMapGrid& grid, int tab,
                      const std::string& sequence) {
    Collision found;
    for (const Conflict& c : conflicts) {
        if (c.tab != tab) {
            continue;
        }
        // Rows are matched by their keys, so a conflict naming rows on 8 and 81 marks 8 on the
        // first level and 81 on the level after 8. The range test passes over row numbers the grid
        // does not have.
        const bool names = std::any_of(c.rows.begin(), c.rows.end(), [&](int r) {
            return r >= 1 && r < grid.rows() && keyOf(grid, r) == sequence;
        });
        if (names) {
            found.any = true;
            found.warningsOnly = found.warningsOnly && c.isWarning();
        }
    }
    return found;
}

}  // namespace

KeypadLevel keypadLevel(const KeyMapGrid& grid, int tab, const std::vector<Conflict>& conflicts,
                        bool playbackConflictRule, const std::string& prefix) {
    KeypadLevel level;
    level.prefix = prefix;
    level.title =
        prefix.empty() ? text(ids::kKeypadCaption) : text(ids::kKeypadKeysAfter, {prefix});

    // A prefix that is an action's key as well (a prefix collision) names it: its key on the
    // level above opens this level instead of selecting it.
    std::vector<int> onPrefix;
    // Without the test for an empty prefix, the first level would name the rows that have no key.
    for (int r = 1; r < grid.rows() && !prefix.empty(); ++r) {
        if (keyOf(grid, r) == prefix) {
            onPrefix.push_back(r);
        }
    }
    if (!onPrefix.empty()) {
        level.title += " (" + actionNames(grid, onPrefix) + ")";
    }

    // A prefix that is the key of a row no double key may start with: the second key is barred.
    std::vector<int> barring;
    // Only a single pressed key can be the lead of a double key, so deeper levels bar nothing.
    if (prefix.size() == 1) {
        for (int r : doubleKeyLeadBarredRows(grid, tab, playbackConflictRule)) {
            if (keyOf(grid, r) == prefix) {
                barring.push_back(r);
            }
        }
    }

    for (std::size_t i = 0; i < level.keys.size(); ++i) {
        KeypadKey& k = level.keys[i];
        k.key = kKeypadLayout[i];
        k.sequence = prefix + k.key;
        for (int r = 1; r < grid.rows(); ++r) {
            const std::string key = keyOf(grid, r);
            // After prefix 8, key 1 has the sequence 81: a row on 81 goes into `rows`, one on 812
            // into `longer`, and one on 8 into neither. The sequence is never empty, so rows
            // without a key match nothing.
            if (key == k.sequence) {
                k.rows.push_back(r);
            } else if (key.size() > k.sequence.size() && key.rfind(k.sequence, 0) == 0) {
                k.longer.push_back(r);
            }
        }
        const Collision collision = collisionOn(conflicts, grid, tab, k.sequence);
        std::vector<std::string> hover;
        // The first case that holds wins: a collision hides Taken, and Reserved is left for keys
        // no row uses. `rows.front()` exists here because a collision was found on a row with
        // exactly this sequence.
        if (collision.any) {
            k.state = KeypadState::Conflict;
            k.warning = collision.warningsOnly;
            k.label = actionNames(grid, k.rows);
            hover.push_back(collisionLine(rowCollisions(conflicts, grid, tab, k.rows.front())));
        } else if (!k.rows.empty()) {
            k.state = KeypadState::Taken;
            k.label = actionNames(grid, k.rows);
            hover.push_back(k.label);
        } else if (k.leadsOn()) {
            k.state = KeypadState::LeadsOn;
        } else if (!barring.empty() && k.sequence.size() == 2) {
            k.state = KeypadState::Reserved;
            hover.push_back(text(ids::kKeypadNoDoubleStart, {prefix, actionNames(grid, barring)}));
        }
        // Asked apart from the state, since a key that is taken or in conflict can start longer
        // ones too.
        if (k.leadsOn()) {
            hover.push_back(text(ids::kKeyStarts, {k.sequence, keysWithActions(grid, k.longer)}));
        }
        // Must follow the choice of state and warning, which the text is made from.
        if (k.label.empty()) {
            k.label = keypadStateText(k);
        }
        for (const std::string& line : hover) {
            if (line.empty()) {
                continue;
            }
            k.hover += (k.hover.empty() ? "" : "\n") + line;
        }
    }
    return level;
}

std::string keypadStateText(const KeypadKey& key) {
    switch (key.state) {
        case KeypadState::Free:
            return text(ids::kKeypadFree);
        case KeypadState::Taken:
            return text(ids::kKeypadTaken);
        case KeypadState::LeadsOn:
            return text(ids::kKeypadLeadsOn, {std::to_string(key.longer.size())});
        case KeypadState::Conflict:
            return text(key.warning ? ids::kWarningKind : ids::kConflictKind);
        case KeypadState::Reserved:
            return text(ids::kKeypadReserved);
    }
    return {};
}

}  // namespace tessary
