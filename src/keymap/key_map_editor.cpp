/*
 * Holds the state of the key map editor (grids, setup ticks, document flags, tabs), announces its
 * changes, compares it with the stored state and keeps the undo history. The outermost beginEdit
 * and endEdit pair turns whatever changed between them into one step, which holds just the
 * differing middle of each changed grid. undo and redo play a step through applyStep, during which
 * nothing is recorded. m_position counts the steps now applied and m_storedAt is the position of
 * the stored state, or -1 when no position leads to it. settlePendingChanges works the pending
 * flag out from all this, so it has to run after the state and m_position are up to date.
 */
#include "keymap/key_map_editor.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "platform/failure.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr std::size_t kHistoryLimit = 500;

// The captions the window gives the setup boxes, in SetupOption order, to name them in a step.
constexpr long kSetupCaptionIds[kSetupOptionCount] = {
    ids::kSetupGreetingsCaption,        ids::kSetupMessageSettingsCaption,
    ids::kSetupPersonalSettingsCaption, ids::kSetupTransferCaption,
    ids::kSetupNotificationCaption,     ids::kSetupFaxCaption,
    ids::kSetupMenuStyleCaption,        ids::kSetupPrivateListsCaption,
};

// An empty Order counts as voiced; just the mark itself, with or without blanks around it, does
// not.
bool voiced(const KeyMapRow& row) {
    return trimBlanks(row.Order) != kOrderNotVoiced;
}

// Each row's rank among the rows that count for the place: those both states hold and, on a
// menu grid, both voice (the others have no place in the spoken menu). -1 for the others.
std::vector<int> ranks(std::span<const KeyMapRow> rows,
                       const std::unordered_map<std::string_view, const KeyMapRow*>& other,
                       bool menu) {
    std::vector<int> out(rows.size(), -1);
    int rank = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto found = other.find(rows[i].ActionToken);
        if (found == other.end() || (menu && (!voiced(rows[i]) || !voiced(*found->second)))) {
            continue;
        }
        // Rows A, B, C against a state that holds A and C give 0, -1, 1. A row that one state
        // lacks therefore does not shift the ranks of the rows behind it, and they are not
        // reported as moved.
        out[i] = rank++;
    }
    return out;
}

// Keyed by views of the rows' own tokens: the rows outlive the table.
std::unordered_map<std::string_view, const KeyMapRow*> byToken(std::span<const KeyMapRow> rows) {
    std::unordered_map<std::string_view, const KeyMapRow*> out;
    out.reserve(rows.size());
    for (const KeyMapRow& row : rows) {
        // emplace keeps the first row of a doubled token; sameRows relies on the table then being
        // smaller than the list.
        out.emplace(row.ActionToken, &row);
    }
    return out;
}

// Data rows 0 .. n - 1 of `now` that differ from `stored`.
std::vector<bool> differingRows(std::span<const KeyMapRow> now, std::span<const KeyMapRow> stored,
                                bool menu) {
    const auto storedByToken = byToken(stored);
    const auto nowByToken = byToken(now);
    const std::vector<int> nowRanks = ranks(now, storedByToken, menu);
    const std::vector<int> storedRanks = ranks(stored, nowByToken, menu);
    std::unordered_map<std::string_view, int> storedRank;
    storedRank.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        storedRank.emplace(stored[i].ActionToken, storedRanks[i]);
    }
    std::vector<bool> out(now.size(), false);
    for (std::size_t i = 0; i < now.size(); ++i) {
        const KeyMapRow& row = now[i];
        const auto found = storedByToken.find(row.ActionToken);
        if (found == storedByToken.end()) {
            out[i] = true;
            continue;
        }
        const KeyMapRow& was = *found->second;
        // Stored A, B, C and now B, A, C: A has rank 1 against 0 and B has 0 against 1, so both
        // differ, while C keeps rank 2 and does not. A menu row voiced in one state alone has rank
        // -1 in both, so it is the voiced test that catches it. The Order numbers of a menu grid
        // are not compared, since renumbering changes them without moving a row.
        bool differs = trimBlanks(row.KeyAssignment) != trimBlanks(was.KeyAssignment) ||
                       voiced(row) != voiced(was) || nowRanks[i] != storedRank[row.ActionToken];
        // Off the menu grids the Order cell is no place the sort gives: it is kept as it is.
        if (!menu) {
            differs = differs || trimBlanks(row.Order) != trimBlanks(was.Order);
        }
        out[i] = differs;
    }
    return out;
}

bool sameRows(std::span<const KeyMapRow> now, std::span<const KeyMapRow> stored, bool menu) {
    if (now.size() != stored.size()) {
        return false;
    }
    const auto flags = differingRows(now, stored, menu);
    if (std::find(flags.begin(), flags.end(), true) != flags.end()) {
        return false;
    }
    // The same number of rows, none new: a stored action can only be missing if one is doubled.
    return byToken(now).size() == byToken(stored).size();
}

// The rows with the names that rows [first, first + count) of the grid show now, where they hold
// the action: a step made in another language comes back in this one.
std::vector<KeyMapRow> withShownNames(std::vector<KeyMapRow> rows, const KeyMapGrid& grid,
                                      std::size_t first, std::size_t count) {
    std::unordered_map<std::string_view, std::string_view> names;
    // The caller has to make sure that first + count lies within the grid's data rows. The views
    // in the table point into the grid, which must not change until the names are copied.
    const std::span<const KeyMapRow> shown = grid.dataRowsView().subspan(first, count);
    for (const KeyMapRow& row : shown) {
        names.emplace(row.ActionToken, row.Action);
    }
    for (KeyMapRow& row : rows) {
        const auto found = names.find(row.ActionToken);
        if (found != names.end()) {
            row.Action = found->second;
        }
    }
    return rows;
}

// `rows` made like `now` by replacing its differing middle; that middle's first index and the
// rows it held and holds now, or nothing when they are the same.
struct Difference {
    std::size_t first = 0, beforeEnd = 0, afterEnd = 0;
};
// A, B, C, D turned into A, C, B, D gives first 1 and both ends 3, the ends being exclusive. Equal
// lists give first equal to both sizes, which is how endEdit recognises an unchanged grid.
Difference difference(std::span<const KeyMapRow> before, std::span<const KeyMapRow> after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t first = 0;
    while (first < shorter && before[first] == after[first]) {
        ++first;
    }
    std::size_t tail = 0;
    // Limiting the tail to what the common front left over keeps the two from overlapping. A, A
    // shortened to A has first 1 and tail 0, so the second A is the removed middle.
    while (tail < shorter - first &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    return {first, before.size() - tail, after.size() - tail};
}

void replaceRange(std::vector<KeyMapRow>& rows, std::size_t first, std::size_t count,
                  std::span<const KeyMapRow> replacement) {
    const auto at = rows.begin() + static_cast<std::ptrdiff_t>(first);
    rows.erase(at, at + static_cast<std::ptrdiff_t>(count));
    // The position is computed again because the erase made the earlier iterator invalid. The
    // replacement must not be a view into rows itself.
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(first), replacement.begin(),
                replacement.end());
}

}  // namespace

KeyMapEditor::KeyMapEditor() {
    m_setupTicked.fill(true);
    m_setupEnabled.fill(true);
    m_tabOffered.fill(true);
    m_menuOffered.fill(true);
    for (int i = 0; i < kGridCount; ++i) {
        // The hook holds this, so the editor must stay at its address for as long as its grids can
        // report changes.
        m_grids[static_cast<std::size_t>(i)].setChangeHook([this, i](KeyMapGrid::Change change) {
            notify(change == KeyMapGrid::Change::Content ? EditorChange::Grid
                                                         : EditorChange::CurrentRow,
                   i);
        });
    }
    // Taken after the fills above, so that an editor nobody has touched equals its stored state
    // and has nothing pending.
    m_stored = snapshot();
    m_storedDocumentFlags = m_documentFlags;
}

// Hands the index back so that it can be checked in the middle of an expression; a bad one throws
// before an array is reached.
int KeyMapEditor::checkedIndex(int index, int count) {
    if (index < 0 || index >= count) {
        throw Failure(failures::SubscriptOutOfRange, "Subscript out of range");
    }
    return index;
}

KeyMapGrid& KeyMapEditor::grid(int index) {
    return m_grids[static_cast<std::size_t>(checkedIndex(index, kGridCount))];
}

const KeyMapGrid& KeyMapEditor::grid(int index) const {
    return m_grids[static_cast<std::size_t>(checkedIndex(index, kGridCount))];
}

bool KeyMapEditor::setupTicked(SetupOption option) const {
    return m_setupTicked[static_cast<std::size_t>(option)];
}

bool KeyMapEditor::setupEnabled(SetupOption option) const {
    return m_setupEnabled[static_cast<std::size_t>(option)];
}

void KeyMapEditor::setSetupTicked(SetupOption option, bool ticked) {
    auto& state = m_setupTicked[static_cast<std::size_t>(option)];
    if (state == ticked) {
        return;
    }
    state = ticked;
    notify(EditorChange::SetupOption, static_cast<int>(option));
    markChanged();
    // The sub-options can be ticked only as far as the main option is on, so their enabled state
    // follows it. A history step records ticks and not enabled states; replaying the main option's
    // tick through here is what brings the latter back.
    if (option == SetupOption::MainMessageSettings) {
        for (SetupOption sub : kMessageSettingsOptions) {
            setSetupEnabled(sub, ticked);
        }
    }
}

void KeyMapEditor::setSetupEnabled(SetupOption option, bool enabled) {
    auto& state = m_setupEnabled[static_cast<std::size_t>(option)];
    if (state != enabled) {
        state = enabled;
        notify(EditorChange::SetupOption, static_cast<int>(option));
    }
}

bool KeyMapEditor::documentFlag(DocumentFlag flag) const {
    return m_documentFlags[static_cast<std::size_t>(flag)];
}

void KeyMapEditor::setDocumentFlag(DocumentFlag flag, bool on) {
    auto& state = m_documentFlags[static_cast<std::size_t>(flag)];
    if (state == on) {
        return;
    }
    state = on;
    notify(EditorChange::DocumentFlag, static_cast<int>(flag));
    markChanged();  // so that a save can be run only to produce the documents
}

void KeyMapEditor::setPendingChanges(bool pending) {
    if (m_pending != pending) {
        m_pending = pending;
        notify(EditorChange::PendingChanges);
    }
}

void KeyMapEditor::setSelectedConversation(int conversation) {
    // Conversations count from 1: 1 to 3 pass, 0 and 4 throw.
    checkedIndex(conversation - 1, 3);
    if (m_conversation != conversation) {
        m_conversation = conversation;
        notify(EditorChange::Conversation, conversation);
    }
}

bool KeyMapEditor::tabOffered(int tab) const {
    return m_tabOffered[static_cast<std::size_t>(checkedIndex(tab, kTabCount))];
}

void KeyMapEditor::setTabOffered(int tab, bool offered) {
    auto& state = m_tabOffered[static_cast<std::size_t>(checkedIndex(tab, kTabCount))];
    if (state == offered) {
        return;
    }
    state = offered;
    notify(EditorChange::TabOffer, tab);
    // Withdrawing the current tab moves to the lowest tab still offered. The flag is already
    // cleared here, so the loop cannot choose the same tab again; with no tab left, the current
    // one stays.
    if (!offered && tab == m_currentTab) {
        for (int t = 0; t < kTabCount; ++t) {
            if (m_tabOffered[static_cast<std::size_t>(t)]) {
                setCurrentTab(t);
                break;
            }
        }
    }
}

// True means that the tab is current afterwards, even if it was before; an announcement goes out
// only on a real change. A tab that is not offered is refused, and an index out of range throws in
// tabOffered.
bool KeyMapEditor::setCurrentTab(int tab) {
    if (!tabOffered(tab)) {
        return false;
    }
    if (m_currentTab != tab) {
        m_currentTab = tab;
        notify(EditorChange::CurrentTab, tab);
    }
    return true;
}

bool KeyMapEditor::menuOffered(OfferedMenu menu) const {
    return m_menuOffered[static_cast<std::size_t>(menu)];
}

void KeyMapEditor::setMenuOffered(OfferedMenu menu, bool offered) {
    auto& state = m_menuOffered[static_cast<std::size_t>(menu)];
    if (state != offered) {
        state = offered;
        notify(EditorChange::MenuOffer, static_cast<int>(menu));
    }
}

void KeyMapEditor::setScriptSet(ScriptSet scripts) {
    if (!(m_scripts == scripts)) {
        m_scripts = std::move(scripts);
        notify(EditorChange::ScriptSet);
    }
}

void KeyMapEditor::setXmlKeyMapPath(std::string path) {
    if (m_xmlPath != path) {
        m_xmlPath = std::move(path);
        notify(EditorChange::XmlPath);
    }
}

void KeyMapEditor::noteUnreadScript(const std::string& path) {
    if (std::find(m_unreadScripts.begin(), m_unreadScripts.end(), path) == m_unreadScripts.end()) {
        m_unreadScripts.push_back(path);
    }
}

const std::string& KeyMapEditor::loadProblem(int grid) const {
    return m_loadProblems[static_cast<std::size_t>(checkedIndex(grid, kGridCount))];
}

void KeyMapEditor::setLoadProblem(int grid, std::string text) {
    std::string& problem = m_loadProblems[static_cast<std::size_t>(checkedIndex(grid, kGridCount))];
    if (problem != text) {
        problem = std::move(text);
        notify(EditorChange::Grid, grid);
    }
}

EditorSnapshot KeyMapEditor::snapshot() const {
    EditorSnapshot state;
    for (int g = 0; g < kGridCount; ++g) {
        const KeyMapGrid& grid = m_grids[static_cast<std::size_t>(g)];
        state.grids[static_cast<std::size_t>(g)] = GridState{grid.dataRows(), grid.currentRow()};
    }
    state.setupTicked = m_setupTicked;
    return state;
}

void KeyMapEditor::keepAsStored() {
    // The stored rows are the grid's own until the grid changes; a load empties the grid and so
    // hands them over, and the stored state costs no copy.
    for (int g = 0; g < kGridCount; ++g) {
        KeyMapGrid& grid = m_grids[static_cast<std::size_t>(g)];
        GridState& stored = m_stored.grids[static_cast<std::size_t>(g)];
        // While the loan lasts, the rows inside m_stored are not to be read directly: storedRows
        // looks at the grid instead, and storedGrid settles the loan first.
        grid.lendRowsTo(&stored.rows);
        stored.currentRow = grid.currentRow();
    }
    m_stored.setupTicked = m_setupTicked;
    m_storedDocumentFlags = m_documentFlags;
    m_saveOwed = false;
    notify(EditorChange::StoredState, -1);
}

// The steps hold row positions in the grids as they were before the load, so they cannot be
// applied to the new rows and are dropped.
void KeyMapEditor::keepLoadedAsStored() {
    m_steps.clear();
    m_position = 0;
    m_storedAt = 0;
    keepAsStored();
    notify(EditorChange::History);
}

// The history survives a save. Only the mark moves: saved after 5 steps, m_storedAt is 5, and
// undoing to 3 makes the changes pending again if the rows then differ.
void KeyMapEditor::keepSavedAsStored() {
    m_storedAt = m_position;
    keepAsStored();
    notify(EditorChange::History);
}

// For a save that is due although a comparison with the stored state may show no difference. The
// flag lasts through undo and redo until keepAsStored clears it.
void KeyMapEditor::markSaveOwed() {
    m_saveOwed = true;
    markChanged();
}

// Callers get a reference into m_stored, so a loan must be settled before it can be given out. For
// a mere comparison storedRows does without that.
const GridState& KeyMapEditor::storedGrid(int grid) const {
    const auto g = static_cast<std::size_t>(checkedIndex(grid, kGridCount));
    if (m_grids[g].rowsLent()) {
        m_grids[g].settleLoan();
    }
    return m_stored.grids[g];
}

// During a loan this is a view of the grid's own rows, so use it before the grid changes again.
std::span<const KeyMapRow> KeyMapEditor::storedRows(int grid) const {
    const auto g = static_cast<std::size_t>(checkedIndex(grid, kGridCount));
    return m_grids[g].rowsLent() ? m_grids[g].dataRowsView()
                                 : std::span<const KeyMapRow>(m_stored.grids[g].rows);
}

bool KeyMapEditor::storedSetupTicked(SetupOption option) const {
    return m_stored.setupTicked[static_cast<std::size_t>(option)];
}

std::vector<bool> KeyMapEditor::changedRows(int grid) const {
    const KeyMapGrid& g = this->grid(grid);
    // The leading false stands for the header, so that the result is indexed by grid row.
    std::vector<bool> out{false};
    const auto flags = differingRows(g.dataRowsView(), storedRows(grid), isMenuGrid(grid));
    out.insert(out.end(), flags.begin(), flags.end());
    return out;
}

// Compares the whole grid for a single row; to test many rows, call changedRows once. The header
// and rows past the end give false.
bool KeyMapEditor::rowChanged(int grid, int row) const {
    const auto flags = changedRows(grid);
    return row >= 1 && row < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(row)];
}

bool KeyMapEditor::gridChanged(int grid) const {
    return !sameRows(this->grid(grid).dataRowsView(), storedRows(grid), isMenuGrid(grid));
}

bool KeyMapEditor::setupChanged(SetupOption option) const {
    return setupTicked(option) != storedSetupTicked(option);
}

bool KeyMapEditor::tabChanged(int tab) const {
    if (checkedIndex(tab, kTabCount) == kSetupTab) {
        return m_setupTicked != m_stored.setupTicked;
    }
    return gridChanged(tab);
}

void KeyMapEditor::beginEdit(EditSubject subject) {
    if (m_applying) {
        return;
    }
    // Nested edits join the outermost one: the inner ones just count, and the first subject names
    // the step.
    if (m_editDepth++ == 0) {
        m_openSubject = std::move(subject);
        for (int g = 0; g < kGridCount; ++g) {
            const auto i = static_cast<std::size_t>(g);
            const std::span<const KeyMapRow> rows = m_grids[i].dataRowsView();
            // m_seen still holds the rows as the last edit or step left them, so they are copied
            // again only if something else, such as a load, has changed the grid since.
            if (!std::equal(rows.begin(), rows.end(), m_seen[i].begin(), m_seen[i].end())) {
                m_seen[i].assign(rows.begin(), rows.end());
            }
            m_openCurrent[i] = m_grids[i].currentRow();
        }
        m_openSetup = m_setupTicked;
    }
}

void KeyMapEditor::endEdit() {
    // While a step is applied beginEdit does not count, so this must not count down either; the
    // order of the tests sees to that. An end without a beginning does nothing.
    if (m_applying || m_editDepth == 0 || --m_editDepth > 0) {
        return;
    }
    EditStep step;
    step.subject = std::move(m_openSubject);
    step.currentBefore = m_openCurrent;
    step.setupBefore = m_openSetup;
    step.setupAfter = m_setupTicked;
    for (int g = 0; g < kGridCount; ++g) {
        const auto i = static_cast<std::size_t>(g);
        step.currentAfter[i] = m_grids[i].currentRow();
        const std::span<const KeyMapRow> now = m_grids[i].dataRowsView();
        std::vector<KeyMapRow>& seen = m_seen[i];
        const Difference d = difference(seen, now);
        if (d.first == seen.size() && d.first == now.size()) {
            continue;
        }
        GridChange change{g, d.first, {}, {}};
        change.before.assign(seen.begin() + static_cast<std::ptrdiff_t>(d.first),
                             seen.begin() + static_cast<std::ptrdiff_t>(d.beforeEnd));
        change.after.assign(now.begin() + static_cast<std::ptrdiff_t>(d.first),
                            now.begin() + static_cast<std::ptrdiff_t>(d.afterEnd));
        // The old middle must already be in change.before, as this overwrites it. Replacing just
        // the middle makes m_seen equal to the grid without copying all its rows.
        replaceRange(seen, d.first, d.beforeEnd - d.first, change.after);
        step.grids.push_back(std::move(change));
    }
    // A moved current row alone makes no step. A reset makes one even if it changed nothing,
    // because resetBetweenStoredAndNow looks for it in the history.
    const bool changed = step.subject.kind == EditKind::Reset || !step.grids.empty() ||
                         step.setupAfter != step.setupBefore;
    if (!changed) {
        return;
    }
    // A new edit ends the possibility of redo: with 5 steps of which 2 are undone, steps 3 and 4
    // (counted from 0) go and the new one becomes step 3.
    m_steps.resize(static_cast<std::size_t>(m_position));
    if (m_storedAt > m_position) {
        m_storedAt = -1;  // the stored state was only reachable by redo
    }
    m_steps.push_back(std::move(step));
    ++m_position;
    if (m_steps.size() > kHistoryLimit) {
        // The oldest go rather than let a long session grow.
        m_steps.erase(m_steps.begin());
        --m_position;
        // Dropping the first step moves the positions down by one: a stored position of 12 becomes
        // 11. Position 0 lay before the dropped step and can no longer be reached, so it becomes
        // -1.
        m_storedAt = m_storedAt > 0 ? m_storedAt - 1 : -1;
    }
    notify(EditorChange::History);
    notify(EditorChange::StoredState, -1);
}

// Counts the rows held on both sides of the steps, a measure of how much the history stores.
std::size_t KeyMapEditor::historyRows() const {
    std::size_t rows = 0;
    for (const EditStep& step : m_steps) {
        for (const GridChange& change : step.grids) {
            rows += change.before.size() + change.after.size();
        }
    }
    return rows;
}

std::string KeyMapEditor::stepText(const EditSubject& subject) const {
    std::string name = trimBlanks(subject.name);
    if (subject.tab >= 0 && subject.tab < kGridCount && !subject.token.empty()) {
        // The name is looked up by token, so that the text follows the language the grid shows
        // now; the name recorded with the step serves if the row is gone.
        const KeyMapGrid& g = grid(subject.tab);
        const int r = g.findRow(subject.token, false);
        if (r >= 1) {
            name = trimBlanks(g.text(r, Column::Action));
        }
    }
    auto filled = [&](long id, const std::string& what) {
        return fillPlaceholders(mymyLoadString(id), {what});
    };
    switch (subject.kind) {
        case EditKind::Key:
            return filled(ids::kKeyStep, name);
        case EditKind::Order:
            return filled(ids::kOrderStep, name);
        case EditKind::Voicing:
            return filled(ids::kVoicingStep, name);
        case EditKind::Setup:
            return filled(ids::kSetupStep,
                          trimBlanks(mymyLoadString(
                              kSetupCaptionIds[static_cast<std::size_t>(subject.option)])));
        case EditKind::Reset:
            return mymyLoadString(ids::kResetStep);
        case EditKind::RevertRow:
            return filled(ids::kRevertRowStep, name);
        case EditKind::RevertTab:
            break;
    }
    const int tab = subject.tab >= 0 && subject.tab < kTabCount ? subject.tab : 0;
    return filled(ids::kRevertTabStep, trimBlanks(mymyLoadString(tabInfo(tab).captionId)));
}

std::string KeyMapEditor::undoText() const {
    if (!canUndo()) {
        return mymyLoadString(ids::kUndoCaption);
    }
    // m_position counts applied steps, so the step to undo is at m_position - 1 and the one to
    // redo at m_position.
    return fillPlaceholders(mymyLoadString(ids::kUndoStep),
                            {stepText(m_steps[static_cast<std::size_t>(m_position - 1)].subject)});
}

std::string KeyMapEditor::undoText(const EditSubject& coming) const {
    return fillPlaceholders(mymyLoadString(ids::kUndoStep), {stepText(coming)});
}

std::string KeyMapEditor::redoText() const {
    if (!canRedo()) {
        return mymyLoadString(ids::kRedoCaption);
    }
    return fillPlaceholders(mymyLoadString(ids::kRedoStep),
                            {stepText(m_steps[static_cast<std::size_t>(m_position)].subject)});
}

void KeyMapEditor::applyStep(const EditStep& step, bool forward) {
    // Puts the flag back even if a call below throws; left on, it would keep later edits out of
    // the history.
    struct Applying {
        bool& flag;
        bool was;
        ~Applying() { flag = was; }
    } applying{m_applying, m_applying};
    m_applying = true;
    const auto& ticks = forward ? step.setupAfter : step.setupBefore;
    for (SetupOption option : kSetupClearOrder) {
        setSetupTicked(option, ticks[static_cast<std::size_t>(option)]);
    }
    const auto& current = forward ? step.currentAfter : step.currentBefore;
    for (int g = 0; g < kGridCount; ++g) {
        const auto i = static_cast<std::size_t>(g);
        KeyMapGrid& grid = m_grids[i];
        const auto change = std::find_if(step.grids.begin(), step.grids.end(),
                                         [g](const GridChange& c) { return c.grid == g; });
        const int wanted = current[i];
        if (change == step.grids.end() && grid.currentRow() == wanted) {
            continue;
        }
        grid.setRedraw(false);
        if (change != step.grids.end()) {
            // out is what the grid should hold at this point and in is what replaces it. For a
            // step that turned B, C into C, B at index 1, undo replaces the two rows from index 1,
            // now C, B, with B, C.
            const std::vector<KeyMapRow>& out = forward ? change->before : change->after;
            const std::size_t first = change->first;
            if (first + out.size() <= static_cast<std::size_t>(grid.dataRowCount())) {
                std::vector<KeyMapRow> in = withShownNames(forward ? change->after : change->before,
                                                           grid, first, out.size());
                std::vector<KeyMapRow>& seen = m_seen[i];
                if (first + out.size() <= seen.size()) {
                    // Done before in is moved away, and with the same renamed rows the grid gets,
                    // so that the next beginEdit finds m_seen up to date.
                    replaceRange(seen, first, out.size(), in);
                }
                grid.replaceRows(first, out.size(), std::move(in));
            }
        }
        if (wanted >= 0 && wanted < grid.rows()) {
            grid.setCurrentRow(wanted);
        }
        grid.setRedraw(true);
        notify(EditorChange::GridReplaced, g);
    }
    // Shows the tab the step belongs to; if it is not offered, the current tab stays.
    setCurrentTab(step.subject.kind == EditKind::Setup ? kSetupTab : step.subject.tab);
}

bool KeyMapEditor::undo() {
    if (!canUndo()) {
        return false;
    }
    // With 3 steps applied, undo lowers the position to 2 and plays step 2 backwards; redo plays
    // step 2 forwards and then raises it to 3. Both settle afterwards, because the search for a
    // reset reads the new position.
    --m_position;
    applyStep(m_steps[static_cast<std::size_t>(m_position)], false);
    settlePendingChanges();
    notify(EditorChange::History);
    notify(EditorChange::StoredState, -1);
    return true;
}

bool KeyMapEditor::redo() {
    if (!canRedo()) {
        return false;
    }
    applyStep(m_steps[static_cast<std::size_t>(m_position)], true);
    ++m_position;
    settlePendingChanges();
    notify(EditorChange::History);
    notify(EditorChange::StoredState, -1);
    return true;
}

// A reset between the two positions counts as a pending change even if rows and ticks match the
// stored ones. Stored at 2 and now at 5 looks at steps 2, 3 and 4, and so does the reverse after
// undoing.
bool KeyMapEditor::resetBetweenStoredAndNow() const {
    if (m_storedAt < 0) {
        return false;
    }
    const int from = std::min(m_storedAt, m_position);
    const int to = std::max(m_storedAt, m_position);
    for (int i = from; i < to; ++i) {
        if (m_steps[static_cast<std::size_t>(i)].subject.kind == EditKind::Reset) {
            return true;
        }
    }
    return false;
}

// Worked out from the state itself, so that undoing back to what is stored clears the flag. The
// grids, the costly part, are compared last and only until one differs.
void KeyMapEditor::settlePendingChanges() {
    bool pending = m_saveOwed || m_documentFlags != m_storedDocumentFlags ||
                   m_setupTicked != m_stored.setupTicked || resetBetweenStoredAndNow();
    for (int g = 0; g < kGridCount && !pending; ++g) {
        pending = gridChanged(g);
    }
    setPendingChanges(pending);
}

}  // namespace tessary
