/*
 * Plays a call against the editor's grids, one key or pause at a time, and keeps a list of the
 * steps. A key is joined to the keys already held and looked up in the grids of the current state;
 * it then runs an action, waits for more keys or is refused. A pause settles what is held or lets
 * the message play on. Both paths finish in record, which moves the state and stores the step. The
 * grids are read afresh at each key, so an edit made during a walk counts from the next key on.
 */
#include "keymap/subscriber_walk.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/action_catalogue.h"
#include "keymap/conflict_texts.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "keymap/key_rules.h"
#include "keymap/keypad_picture.h"
#include "keymap/menu_rules.h"
#include "keymap/spoken_menu.h"
#include "platform/text_case.h"

namespace tessary {

namespace {

constexpr const char* kArrow = " \xE2\x86\x92 ";  // →

// Where an action leads.
enum class Effect {
    Stay,         // the call stays where it is (a playback control, the menu again)
    ToHeader,     // the same message from its start
    NextMessage,  // another message, from its header
    ToBody,       // the message body
    ToFooter,     // the footer (time stamp)
    ToAfterMenu,  // the after message menu
    ToMainMenu,   // back up to the main menu
};

struct Lead {
    const char* name;  // the token, for playback actions without its prefix
    Effect effect;
};

// Only what the key map tells: any action not listed hands the call to a conversation the editor
// does not know, and the walk ends there.
constexpr Lead kMainMenuLeads[] = {
    {"MENU_NEW", Effect::ToHeader},
    {"MENU_SAVED", Effect::ToHeader},
    {"MENU_REPEAT", Effect::Stay},
    {"MENU_HELP", Effect::Stay},
};

// One table serves the header, body and footer grids, because leadOf removes the tab's own prefix
// before the lookup.
constexpr Lead kPlaybackLeads[] = {
    {"ONEKEY_VOLUME", Effect::Stay},
    {"RESET_VOLUME", Effect::Stay},
    {"DECREASE_VOLUME", Effect::Stay},
    {"INCREASE_VOLUME", Effect::Stay},
    {"SLOWDOWN", Effect::Stay},
    {"SPEEDUP", Effect::Stay},
    {"SPEED_NORMAL", Effect::Stay},
    {"REWIND", Effect::Stay},
    {"PAUSE", Effect::Stay},
    {"FORWARD", Effect::Stay},
    {"PROPERTIES", Effect::Stay},
    {"TOGGLE_URGENCY", Effect::Stay},
    {"SKIP_TO_START_OF_HEADER", Effect::ToHeader},
    {"SKIP_TO_START_OF_MESSAGE", Effect::ToBody},
    {"FF_TO_START", Effect::ToBody},
    {"SKIP_TO_START_OF_FOOTER", Effect::ToFooter},
    {"SKIP_TO_AFTER_MSG_MENU", Effect::ToAfterMenu},
    {"FF_TO_END", Effect::ToAfterMenu},
    {"SKIP_MARK_ASIS", Effect::NextMessage},
    {"SKIP_MARK_NEW", Effect::NextMessage},
    {"SKIP_MARK_SAVED", Effect::NextMessage},
    {"DELETE", Effect::NextMessage},
    {"GOTO_FIRST", Effect::NextMessage},
    {"GOTO_LAST", Effect::NextMessage},
    {"GOTO_JUMPBACK", Effect::NextMessage},
    {"GOTO_JUMPFORWARD", Effect::NextMessage},
    {"EXIT", Effect::ToMainMenu},
};

// Unlike the playback names these are whole tokens, compared with nothing removed.
constexpr Lead kAfterMessageLeads[] = {
    {"MSGMENU_REPLAY", Effect::ToHeader},
    {"MSGMENU_SAVE", Effect::NextMessage},
    {"MSGMENU_DELETE", Effect::NextMessage},
    {"MSGMENU_MARK_NEW", Effect::NextMessage},
    {"MSGMENU_NEXT", Effect::NextMessage},
    {"MSGMENU_GOTO_FIRST", Effect::NextMessage},
    {"MSGMENU_GOTO_LAST", Effect::NextMessage},
    {"MSGMENU_GOTO_JUMPBACK", Effect::NextMessage},
    {"MSGMENU_GOTO_JUMPFORWARD", Effect::NextMessage},
    {"MSGMENU_PREVIOUS", Effect::ToBody},
    {"MSGMENU_PROPERTIES", Effect::Stay},
    {"MSGMENU_TOGGLE_URGENCY", Effect::Stay},
    {"MSGMENU_EXIT", Effect::ToMainMenu},
};

// The speed commands change the speed and leave the call where it is.
constexpr Lead kGlobalsLeads[] = {
    {"GLOBAL_SPEED_INCREASE", Effect::Stay},
    {"GLOBAL_SPEED_DECREASE", Effect::Stay},
};

// Compares whole names without regard to letter case. The result points into a constant table, so
// it stays valid; nullptr makes runAction end the walk.
template <std::size_t N>
const Lead* findLead(const Lead (&leads)[N], std::string_view name) {
    for (const Lead& lead : leads) {
        if (equalsIgnoreCase(name, lead.name)) {
            return &lead;
        }
    }
    return nullptr;
}

const Lead* leadOf(int tab, const std::string& token) {
    switch (tab) {
        case kMainMenuTab:
            return findLead(kMainMenuLeads, token);
        case kHeaderTab:
        case kBodyTab:
        case kFooterTab: {
            const std::string prefix = playbackPrefix(tab);
            // A token has to be longer than the prefix, or no name would be left to look up. A
            // token with another tab's prefix leads nowhere here.
            if (token.size() <= prefix.size() ||
                !equalsIgnoreCase(std::string_view(token).substr(0, prefix.size()), prefix)) {
                return nullptr;
            }
            return findLead(kPlaybackLeads, std::string_view(token).substr(prefix.size()));
        }
        case kAfterMessageTab:
            return findLead(kAfterMessageLeads, token);
        case kGlobalsTab:
            return findLead(kGlobalsLeads, token);
        default:
            return nullptr;
    }
}

WalkState stateAfter(WalkState from, Effect effect) {
    switch (effect) {
        case Effect::Stay:
            return from;
        // Both land in the header; runAction keeps them apart through step.nextMessage.
        case Effect::ToHeader:
        case Effect::NextMessage:
            return WalkState::Header;
        case Effect::ToBody:
            return WalkState::Body;
        case Effect::ToFooter:
            return WalkState::Footer;
        case Effect::ToAfterMenu:
            return WalkState::AfterMessage;
        case Effect::ToMainMenu:
            return WalkState::MainMenu;
    }
    return from;
}

std::string text(long id, const std::vector<std::string>& args = {}) {
    return fillPlaceholders(mymyLoadString(id), args);
}

std::string keyOf(const KeyMapGrid& grid, int r) {
    return trimBlanks(grid.text(r, Column::KeyAssignment));
}

// A strict prefix test: "12" goes on from "1", but "1" does not go on from itself.
bool startsLonger(const std::string& key, const std::string& keys) {
    return key.size() > keys.size() && key.compare(0, keys.size(), keys) == 0;
}

// The grids a state takes keys from, its own first.
std::vector<int> tabsOf(WalkState state) {
    const int tab = walkStateTab(state);
    if (tab < 0) {
        return {};
    }
    return {tab, kGlobalsTab};
}

// A row of -1 means that no key equals the keys. `longer` is independent of it, so both can hold
// at once.
struct Match {
    int tab = -1;
    int row = -1;
    bool longer = false;  // some key of the state goes on from the keys
};

// The first equal row wins and the state's own grid comes before the globals, so a key present in
// both runs the state's action. The search does not stop there, since a longer key may follow in
// either grid. Callers pass at least one key; an empty string would match rows without a key.
Match match(const KeyMapEditor& editor, WalkState state, const std::string& keys) {
    Match m;
    for (int tab : tabsOf(state)) {
        const KeyMapGrid& grid = editor.grid(tab);
        for (int r = 1; r < grid.rows(); ++r) {
            const std::string key = keyOf(grid, r);
            if (key == keys && m.row < 0) {
                m.tab = tab;
                m.row = r;
            } else if (startsLonger(key, keys)) {
                m.longer = true;
            }
        }
    }
    return m;
}

bool leadBarred(const KeyMapEditor& editor, int tab, int row, bool playbackConflictRule) {
    const std::vector<int> barred =
        doubleKeyLeadBarredRows(editor.grid(tab), tab, playbackConflictRule);
    return std::find(barred.begin(), barred.end(), row) != barred.end();
}

std::string keysShown(const std::string& keys) {
    // Nothing is held when a pause merely lets the call go on, and the step still needs something
    // to show.
    return keys.empty() ? text(ids::kWalkNoKey) : keys;
}

}  // namespace

// The ended call has no grid and gives -1, which must not be used as an index; tabsOf turns it
// into an empty list.
int walkStateTab(WalkState state) {
    switch (state) {
        case WalkState::MainMenu:
            return kMainMenuTab;
        case WalkState::Header:
            return kHeaderTab;
        case WalkState::Body:
            return kBodyTab;
        case WalkState::Footer:
            return kFooterTab;
        case WalkState::AfterMessage:
            return kAfterMessageTab;
        case WalkState::Ended:
            return -1;
    }
    return -1;
}

std::string walkStateText(WalkState state) {
    // Indexed by the value of the state, so the captions must stay in the order of the WalkState
    // enumerators, as must the names in walkStateName.
    constexpr std::array<long, 6> captions = {ids::kWalkMainMenu,     ids::kWalkHeader,
                                              ids::kWalkBody,         ids::kWalkFooter,
                                              ids::kWalkAfterMessage, ids::kWalkEnded};
    return mymyLoadString(captions[static_cast<std::size_t>(state)]);
}

const char* walkStateName(WalkState state) {
    constexpr std::array<const char*, 6> names = {"main",   "header", "body",
                                                  "footer", "after",  "ended"};
    return names[static_cast<std::size_t>(state)];
}

SubscriberWalk::SubscriberWalk(bool playbackConflictRule)
    : m_playbackConflictRule(playbackConflictRule) {}

// m_ranAtOnceTab may keep its old value, because it is read only while m_ranAtOnce is not empty.
void SubscriberWalk::restart() {
    m_state = WalkState::MainMenu;
    m_pending.clear();
    m_ranAtOnce.clear();
    m_steps.clear();
}

// Callers start with step.to equal to the current state, so a step that leads nowhere leaves the
// state alone. The returned reference points into m_steps and is lost at the latest when restart
// clears them.
const WalkStep& SubscriberWalk::record(WalkStep step) {
    step.line = keysShown(step.keys) + kArrow + step.what;
    // Only these outcomes name a destination in the line. An action that stays in place counts as
    // Moved too and names the state it stays in.
    if (step.outcome == StepOutcome::Moved || step.outcome == StepOutcome::PlayedOn) {
        const std::string where = walkStateText(step.to);
        step.line += kArrow + (step.nextMessage ? text(ids::kWalkNextMessage, {where}) : where);
    }
    // Read before the step is moved into the list.
    m_state = step.to;
    m_steps.push_back(std::move(step));
    return m_steps.back();
}

const WalkStep& SubscriberWalk::runAction(const KeyMapEditor& editor, WalkStep step, int tab,
                                          int row, const std::string& atOnce) {
    const KeyMapGrid& grid = editor.grid(tab);
    step.tab = tab;
    step.row = row;
    step.token = trimBlanks(grid.text(row, Column::ActionToken));
    step.action = actionName(grid, row);
    const Lead* lead = leadOf(tab, step.token);
    // An action without a lead ends the walk: where the call goes next cannot be told from the
    // grids.
    if (lead == nullptr) {
        step.outcome = StepOutcome::Ended;
        step.to = WalkState::Ended;
        step.what = text(ids::kWalkServerRuns, {step.action});
    } else {
        step.outcome = StepOutcome::Moved;
        step.to = stateAfter(step.from, lead->effect);
        step.nextMessage = lead->effect == Effect::NextMessage;
        step.what = step.action;
    }
    // Wraps the text chosen above, so it applies to a move and to an ended call alike.
    if (!atOnce.empty()) {
        step.what = text(ids::kWalkRunsAtOnce, {step.what, atOnce});
    }
    return record(std::move(step));
}

const WalkStep& SubscriberWalk::press(const KeyMapEditor& editor, char key) {
    WalkStep step;
    step.from = m_state;
    step.to = m_state;
    // With "1" held, pressing 2 looks up "12".
    const std::string keys = m_pending + key;
    step.keys = keys;

    // A key right after one that ran at once without waiting: together they would have been a
    // longer key of that menu, which the subscriber cannot reach.
    if (!m_ranAtOnce.empty()) {
        // Copied because the member is cleared at once: only the very next key can be taken
        // together with the one that ran. The tab is that of the grid the action came from, as the
        // state may have moved since.
        const std::string barred = m_ranAtOnce;
        const int tab = m_ranAtOnceTab;
        m_ranAtOnce.clear();
        const KeyMapGrid& grid = editor.grid(tab);
        const std::string together = barred + key;
        bool reachable = false;
        std::vector<int> barring;
        for (int r = 1; r < grid.rows(); ++r) {
            const std::string k = keyOf(grid, r);
            reachable = reachable || k == together || startsLonger(k, together);
            if (k == barred) {
                barring.push_back(r);
            }
        }
        // Say "1" ran at once although the same grid has "12". Pressing 2 now gives Reserved and
        // is not tried in the new state. This comes before the test for an ended call, so it is
        // also reported after an action that ended it. If no such longer key exists, the key is
        // handled as usual.
        if (reachable) {
            step.keys = together;
            step.outcome = StepOutcome::Reserved;
            step.what = text(ids::kKeypadNoDoubleStart, {barred, actionNames(grid, barring)});
            return record(std::move(step));
        }
    }

    if (m_state == WalkState::Ended) {
        step.outcome = StepOutcome::Over;
        step.what = text(ids::kWalkOver);
        return record(std::move(step));
    }
    // A character outside the key alphabet also drops the keys held before it.
    if (std::string_view(kKeyAlphabet).find(key) == std::string_view::npos) {
        m_pending.clear();
        step.outcome = StepOutcome::NotAKey;
        step.what = text(ids::kWalkNotAKey);
        return record(std::move(step));
    }

    const Match m = match(editor, m_state, keys);
    // All three conditions count: the keys are an action, a longer key begins with them, and the
    // rules bar this row from leading one. Without the last, the call waits below.
    if (m.row >= 0 && m.longer && leadBarred(editor, m.tab, m.row, m_playbackConflictRule)) {
        // The rules keep double keys off this key, so the server does not wait after it.
        m_pending.clear();
        m_ranAtOnce = keys;
        m_ranAtOnceTab = m.tab;
        return runAction(editor, std::move(step), m.tab, m.row, keys);
    }
    // With "1" and "12" in the grid, "1" waits here; a 2 then runs "12", while a pause runs "1".
    if (m.longer) {
        m_pending = keys;
        step.outcome = StepOutcome::Waiting;
        step.what = m.row >= 0 ? text(ids::kWalkWaitingOr, {actionName(editor.grid(m.tab), m.row)})
                               : text(ids::kWalkWaiting);
        return record(std::move(step));
    }
    // No longer key is left, so the held keys are used up whether they match or not. With only "1"
    // and "12" defined, "13" is refused as a whole and "1" does not run.
    m_pending.clear();
    if (m.row >= 0) {
        return runAction(editor, std::move(step), m.tab, m.row);
    }
    step.outcome = StepOutcome::NotAKey;
    step.what = text(ids::kWalkNotAKey);
    return record(std::move(step));
}

const WalkStep& SubscriberWalk::pause(const KeyMapEditor& editor) {
    // After a pause the next key stands alone and cannot be joined to the one that ran at once.
    m_ranAtOnce.clear();
    WalkStep step;
    step.from = m_state;
    step.to = m_state;
    step.keys = m_pending;
    if (m_state == WalkState::Ended) {
        m_pending.clear();
        step.outcome = StepOutcome::Over;
        step.what = text(ids::kWalkOver);
        return record(std::move(step));
    }
    if (!m_pending.empty()) {
        // Looked up again because only the keys are held, not the row. Keys that merely begin a
        // longer one, such as "1" when only "12" exists, find no row and are refused.
        const Match m = match(editor, m_state, m_pending);
        m_pending.clear();
        if (m.row >= 0) {
            return runAction(editor, std::move(step), m.tab, m.row);
        }
        step.outcome = StepOutcome::NotAKey;
        step.what = text(ids::kWalkNotAKey);
        return record(std::move(step));
    }
    // A part of the message ends and the next begins; a menu is spoken again.
    step.outcome = StepOutcome::PlayedOn;
    step.what = text(ids::kWalkPlaysOn);
    // Header, body, footer and after message menu follow each other, one per pause. The menus take
    // the default and keep step.to at the current state.
    switch (m_state) {
        case WalkState::Header:
            step.to = WalkState::Body;
            break;
        case WalkState::Body:
            step.to = WalkState::Footer;
            break;
        case WalkState::Footer:
            step.to = WalkState::AfterMessage;
            break;
        default:
            break;
    }
    return record(std::move(step));
}

std::vector<WalkStep> SubscriberWalk::enter(const KeyMapEditor& editor, const std::string& keys) {
    // An index, not an iterator, since the list grows while the keys are pressed. Only the steps
    // from here on are returned, as copies.
    const std::size_t first = m_steps.size();
    for (char key : keys) {
        press(editor, key);
    }
    // A pause takes what is held; a step of its own only when something was held, or when the
    // entry was a pause alone.
    m_ranAtOnce.clear();
    // If "12" ran on its last key, no pause is added. If "1" is still waiting, the pause settles
    // it and the entry yields two steps.
    if (!m_pending.empty() || keys.empty()) {
        pause(editor);
    }
    return {m_steps.begin() + static_cast<std::ptrdiff_t>(first), m_steps.end()};
}

std::string heardText(const KeyMapEditor& editor, WalkState state) {
    switch (state) {
        case WalkState::Header:
            return text(ids::kWalkHeaderPlays);
        case WalkState::Body:
            return text(ids::kWalkBodyPlays);
        case WalkState::Footer:
            return text(ids::kWalkFooterPlays);
        case WalkState::Ended:
            return text(ids::kWalkOver);
        case WalkState::MainMenu:
        case WalkState::AfterMessage:
            break;
    }
    // Only the two menu states get this far, so the tab is a real grid.
    const KeyMapGrid& grid = editor.grid(walkStateTab(state));
    const SpokenMenu menu = spokenMenu(grid);
    if (menu.announced.empty()) {
        return text(ids::kSpokenNothing);
    }
    std::string out;
    for (int r : menu.announced) {
        // The line break goes before each line but the first, so the text ends without one.
        out += (out.empty() ? "" : "\n") +
               text(ids::kSpokenPress, {actionName(grid, r), keyOf(grid, r)});
    }
    return out;
}

// For the menus this also lists the actions that answer a key without being announced, which
// heardText leaves out because the subscriber does not hear them.
std::string heardTextShown(const KeyMapEditor& editor, WalkState state) {
    if (state != WalkState::MainMenu && state != WalkState::AfterMessage) {
        return heardText(editor, state);
    }
    std::string shown = spokenMenuText(editor.grid(walkStateTab(state)));
    // spokenMenuText ends its lines with a break; removing the last one makes the text end as
    // heardText does.
    while (!shown.empty() && shown.back() == '\n') {
        shown.pop_back();
    }
    return shown;
}

}  // namespace tessary
