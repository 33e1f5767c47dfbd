/*
 * Finds the conflicts of the key map grids and words them for a row, a line or a list. Each grid
 * goes through gridBreaches first, and the refusals found are handed to the prefix search, so that
 * a pair they name is not repeated as a warning. A conflict points to its rows by number, so the
 * wording functions read the cells again and need the grid the conflicts were found on, unchanged
 * since.
 */
#include "keymap/conflicts.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

#include "host/host_environment.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "keymap/key_rules.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

std::string keyOf(const KeyMapGrid& grid, int r) {
    return trimBlanks(grid.text(r, Column::KeyAssignment));
}

bool contains(const std::vector<int>& rows, int r) {
    return std::find(rows.begin(), rows.end(), r) != rows.end();
}

// Each key that starts longer ones, by sorting the keys: those a key starts follow it in sorted
// order, side by side, so finding them costs a search and not a pass over every key.
std::vector<Conflict> prefixCollisions(const std::vector<Conflict>& refusals,
                                       const KeyMapGrid& grid, int tab) {
    // The pairs a refusal already names as a key starting a double key.
    std::set<std::pair<int, int>> named;
    // Only rules whose rows begin with the shorter key give pairs: rows {3, 5, 6} give (3, 3), (3,
    // 5) and (3, 6). The pair of a row with itself has no effect, as the search below starts past
    // all equal keys.
    for (const Conflict& c : refusals) {
        if (!c.isWarning() && keyMapRule(c.rule).rows == RuleRows::StartsOthers) {
            for (int r : c.rows) {
                named.emplace(c.rows.front(), r);
            }
        }
    }
    // Upper-cased keys by grid row, so that letters match in either case. Row 0 and rows without a
    // key hold an empty string and stay out of the sorted list, because an empty key would count
    // as the start of every other.
    std::vector<std::string> folded(static_cast<std::size_t>(grid.rows()));
    std::vector<int> sorted;
    for (int r = 1; r < grid.rows(); ++r) {
        folded[static_cast<std::size_t>(r)] = toUpperAscii(keyOf(grid, r));
        if (!folded[static_cast<std::size_t>(r)].empty()) {
            sorted.push_back(r);
        }
    }
    const auto keyOfRow = [&](int r) -> const std::string& {
        return folded[static_cast<std::size_t>(r)];
    };
    // The upper_bound below needs this order by folded key; the row number only settles ties
    // between equal keys.
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        return std::pair(std::string_view(keyOfRow(a)), a) <
               std::pair(std::string_view(keyOfRow(b)), b);
    });
    std::vector<Conflict> out;
    // Goes by grid row, not by the sorted list, so that the warnings come out by row of the
    // shorter key. With keys 8, 81, 82 and 9, the search for 8 lands on 81, takes 82 and stops at
    // 9. Two rows that both hold 8 each get their own warning.
    for (int a = 1; a < grid.rows(); ++a) {
        const std::string& shorter = keyOfRow(a);
        if (shorter.empty()) {
            continue;
        }
        // Past the keys equal to it come the longer keys it starts.
        auto it =
            std::upper_bound(sorted.begin(), sorted.end(), shorter,
                             [&](const std::string& key, int r) { return key < keyOfRow(r); });
        std::vector<int> rows{a};
        for (; it != sorted.end() && keyOfRow(*it).compare(0, shorter.size(), shorter) == 0; ++it) {
            if (!named.count({a, *it})) {
                rows.push_back(*it);
            }
        }
        if (rows.size() > 1) {
            // The matches arrive in key order and are put in grid order; the first element stays
            // the row of the shorter key, because collisionText reads it from there.
            std::sort(rows.begin() + 1, rows.end());
            out.push_back({tab, KeyMapRule::PrefixCollision, keyOf(grid, a), std::move(rows), {}});
        }
    }
    return out;
}

std::vector<int> without(const std::vector<int>& rows, int r) {
    std::vector<int> rest;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(rest), [&](int x) { return x != r; });
    return rest;
}

std::string text(long id, const std::vector<std::string>& args = {}) {
    return fillPlaceholders(mymyLoadString(id), args);
}

}  // namespace

std::vector<Conflict> gridConflicts(const KeyMapGrid& grid, int tab, bool playbackConflictRule) {
    std::vector<Conflict> out;
    for (RuleBreach& b : gridBreaches(grid, tab, playbackConflictRule)) {
        out.push_back({tab, b.rule, std::move(b.key), std::move(b.rows), std::move(b.refusal)});
    }
    std::vector<Conflict> warnings = prefixCollisions(out, grid, tab);
    out.insert(out.end(), std::make_move_iterator(warnings.begin()),
               std::make_move_iterator(warnings.end()));
    return out;
}

std::vector<Conflict> findConflicts(const KeyMapEditor& editor, bool playbackConflictRule) {
    // The save checks the grids in the order of their tabs.
    std::vector<Conflict> refusals;
    // Kept apart until all tabs are done, so that a warning on tab 0 still comes after a refusal
    // on tab 3.
    std::vector<Conflict> warnings;
    for (int tab = 0; tab < kGridCount; ++tab) {
        for (Conflict& c : gridConflicts(editor.grid(tab), tab, playbackConflictRule)) {
            (c.isWarning() ? warnings : refusals).push_back(std::move(c));
        }
    }
    refusals.insert(refusals.end(), std::make_move_iterator(warnings.begin()),
                    std::make_move_iterator(warnings.end()));
    return refusals;
}

std::vector<Conflict> findConflicts(const KeyMapEditor& editor, const HostEnvironment& host) {
    return findConflicts(editor, playbackConflictRuleApplies(host));
}

std::vector<Conflict> offeredTabConflicts(const KeyMapEditor& editor, const HostEnvironment& host) {
    std::vector<Conflict> conflicts = findConflicts(editor, host);
    std::erase_if(conflicts, [&](const Conflict& c) { return !editor.tabOffered(c.tab); });
    return conflicts;
}

int conflictCount(const std::vector<Conflict>& conflicts, int tab) {
    return static_cast<int>(std::count_if(conflicts.begin(), conflicts.end(),
                                          [&](const Conflict& c) { return c.tab == tab; }));
}

namespace {

// Words the conflict from the side of one row, which must be among c.rows. For rows {3, 5, 6} with
// keys 8, 81 and 82, row 3 fills the note with 8 and the list of 81 and 82 with their actions; row
// 5 fills the same note with 8 and its action, then 81 alone.
std::string collisionText(const Conflict& c, const KeyMapGrid& grid, int row) {
    const KeyMapRuleInfo rule = keyMapRule(c.rule);
    switch (rule.rows) {
        case RuleRows::Missing:
            return text(rule.noteId);
        case RuleRows::SameKey:
            return text(rule.noteId, {c.key, actionNames(grid, without(c.rows, row))});
        case RuleRows::StartsOthers:
            break;
    }
    const int lead = c.rows.front();
    return lead == row ? text(rule.noteId, {c.key, keysWithActions(grid, without(c.rows, lead))})
                       : text(rule.noteId, {keysWithActions(grid, {lead}), keyOf(grid, row)});
}

void refusalsFirst(std::vector<CollisionNote>& notes) {
    std::stable_partition(notes.begin(), notes.end(),
                          [](const CollisionNote& n) { return !n.warning; });
}

}  // namespace

std::vector<CollisionNote> rowCollisions(const std::vector<Conflict>& conflicts,
                                         const KeyMapGrid& grid, int tab, int row) {
    std::vector<CollisionNote> notes;
    for (const Conflict& c : conflicts) {
        if (c.tab == tab && contains(c.rows, row)) {
            notes.push_back({c.isWarning(), collisionText(c, grid, row)});
        }
    }
    refusalsFirst(notes);
    return notes;
}

std::vector<std::vector<CollisionNote>> everyRowCollisions(const std::vector<Conflict>& conflicts,
                                                           const KeyMapGrid& grid, int tab) {
    std::vector<std::vector<CollisionNote>> notes(static_cast<std::size_t>(grid.rows()));
    std::vector<int> rows;
    for (const Conflict& c : conflicts) {
        if (c.tab != tab) {
            continue;
        }
        // Sorts a copy, because collisionText takes the first row of the conflict itself as the
        // shorter key. Dropping repeats gives a row one note per conflict, as in rowCollisions.
        rows = c.rows;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int r : rows) {
            if (r >= 1 && r < grid.rows()) {
                notes[static_cast<std::size_t>(r)].push_back(
                    {c.isWarning(), collisionText(c, grid, r)});
            }
        }
    }
    for (std::vector<CollisionNote>& n : notes) {
        refusalsFirst(n);
    }
    return notes;
}

std::vector<CollisionNote> typedKeyCollisions(const KeyMapEditor& editor, bool playbackConflictRule,
                                              int tab, int row, const std::string& typed) {
    if (tab < 0 || tab >= kGridCount) {
        return {};
    }
    const KeyMapGrid& stored = editor.grid(tab);
    std::string key;
    if (row < 1 || row >= stored.rows() || !isAcceptableKeyText(typed, &key) || key.empty()) {
        return {};
    }
    KeyMapGrid grid = stored;
    grid.setChangeHook({});  // the trial must not reach the window
    grid.setText(row, Column::KeyAssignment, key);
    // The trial grid serves for both finding and wording, so that the notes show the typed key and
    // not the stored one.
    return rowCollisions(gridConflicts(grid, tab, playbackConflictRule), grid, tab, row);
}

// Joins the notes in the order given without sorting; refusals lead because rowCollisions and
// everyRowCollisions put them first.
std::string collisionLine(const std::vector<CollisionNote>& notes) {
    std::string line;
    for (const CollisionNote& n : notes) {
        if (!line.empty()) {
            line += "; ";
        }
        line += n.text;
    }
    return line;
}

// Compares without regard to case and keeps the first spelling met: keys 8a, 8A and 81 give "8a,
// 81". Rows without a key are skipped, so a conflict whose rows all lack one gives an empty
// string.
std::string conflictKeys(const Conflict& conflict, const KeyMapGrid& grid) {
    std::vector<std::string> keys;
    for (int r : conflict.rows) {
        const std::string k = keyOf(grid, r);
        if (!k.empty() && std::none_of(keys.begin(), keys.end(), [&](const std::string& seen) {
                return equalsIgnoreCase(seen, k);
            })) {
            keys.push_back(k);
        }
    }
    std::string out;
    for (const std::string& k : keys) {
        out += (out.empty() ? "" : ", ") + k;
    }
    return out;
}

std::string conflictActions(const Conflict& conflict, const KeyMapGrid& grid) {
    return actionNames(grid, conflict.rows);
}

std::string conflictRuleText(KeyMapRule rule) {
    return text(keyMapRule(rule).summaryId);
}

std::string conflictSeverityText(const Conflict& conflict) {
    return text(conflict.isWarning() ? ids::kWarningKind : ids::kConflictKind);
}

}  // namespace tessary
