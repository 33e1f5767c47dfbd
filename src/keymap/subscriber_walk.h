#pragma once
// A subscriber's call walked over the key map being edited: the conversation states the editor
// knows (main menu, the three parts of a message, the after message menu), the global commands in
// each of them, and where each action leads as far as the key map tells. An action the editor
// cannot follow further (sending, replying, the setup conversation, ...) ends the walk.
//
// Keys are taken as the server takes them. A key on which an action sits and no longer key
// starts runs at once. A key that starts longer keys makes the server wait for the next one; a
// pause (`pause()`) ends the wait and runs the action on the keys so far, if there is one. A key
// that the rules bar from starting a double key (the message locator, and the playback controls
// on servers below 4.0.2.37) never makes it wait. Keys that end up on no action are "not a key
// here" and are dropped.
//
// The walk keeps no reference to the editor: each call is given it, so the walk follows edits.

#include <string>
#include <vector>

namespace tessary {

class KeyMapEditor;

enum class WalkState { MainMenu, Header, Body, Footer, AfterMessage, Ended };

// The grid whose keys the state takes (the globals come on top), -1 for Ended.
int walkStateTab(WalkState state);
// "Main menu", "Message header", ... in the current language.
std::string walkStateText(WalkState state);
// "main", "header", "body", "footer", "after", "ended": for the command line and its JSON.
const char* walkStateName(WalkState state);

enum class StepOutcome {
    Moved,     // an action ran and the call is now in `to` (which may be the same state)
    Ended,     // an action the editor does not follow: the server runs it, the walk ends
    Waiting,   // the keys so far start longer keys: the server waits for the next one
    NotAKey,   // no action here on these keys; they are dropped
    Reserved,  // a key pressed right after a key that ran at once, which it could not extend
    PlayedOn,  // no key: the part of the message played to its end, or the menu was spoken again
    Over,      // the walk has ended already; the key changes nothing
};

struct WalkStep {
    std::string keys;  // the keys this step took ("" for a pause without keys)
    WalkState from = WalkState::MainMenu;
    WalkState to = WalkState::MainMenu;
    StepOutcome outcome = StepOutcome::NotAKey;
    int tab = -1;  // the grid of the action that ran, -1 when none did
    int row = -1;
    std::string token;         // its ActionToken, trimmed
    std::string action;        // its name
    bool nextMessage = false;  // the action moved on to another message
    // What happened, in the current language: the action (or "not a key here", ...).
    std::string what;
    // The whole step in one line: "1 → Hear new messages → Message header".
    std::string line;
};

class SubscriberWalk {
public:
    // `playbackConflictRule`: the server is below 4.0.2.37, so its playback controls never wait
    // for a second key (playbackConflictRuleApplies).
    explicit SubscriberWalk(bool playbackConflictRule = false);

    WalkState state() const { return m_state; }
    bool ended() const { return m_state == WalkState::Ended; }
    // The keys the server holds while it waits for the next one.
    const std::string& pending() const { return m_pending; }
    const std::vector<WalkStep>& steps() const { return m_steps; }

    // Back to the main menu with nothing pressed.
    void restart();
    // One key of "0123456789*#"; another character is "not a key here".
    const WalkStep& press(const KeyMapEditor& editor, char key);
    // The subscriber presses nothing for a while: the keys held run their action (or are not a
    // key); with none held, the part of the message plays to its end.
    const WalkStep& pause(const KeyMapEditor& editor);
    // Keys typed in one go, then a pause; "" is a pause alone. The steps it made, in order.
    std::vector<WalkStep> enter(const KeyMapEditor& editor, const std::string& keys);

private:
    const WalkStep& record(WalkStep step);
    // `atOnce`: the key ran without the wait its longer keys would have made.
    const WalkStep& runAction(const KeyMapEditor& editor, WalkStep step, int tab, int row,
                              const std::string& atOnce = {});

    bool m_playbackConflictRule;
    WalkState m_state = WalkState::MainMenu;
    std::string m_pending;
    // The key that ran at once although longer keys start with it, while its entry goes on.
    std::string m_ranAtOnce;
    int m_ranAtOnceTab = -1;
    std::vector<WalkStep> m_steps;
};

// What the subscriber hears in the state, as it is spoken: the announced actions of a menu in
// their spoken order, or the part of the message that plays.
std::string heardText(const KeyMapEditor& editor, WalkState state);
// The same as the window shows it: a menu's actions that answer a key without being announced
// follow on a line of their own.
std::string heardTextShown(const KeyMapEditor& editor, WalkState state);

}  // namespace tessary
