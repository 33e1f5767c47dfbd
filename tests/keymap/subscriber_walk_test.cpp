// The subscriber's walk over the sample server's key map: every playback path, the global
// commands, keys that lead on, keys on no action, and keys the rules keep from leading on; then
// walks over edits not yet saved.

#include "keymap/subscriber_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "session/startup.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

// Plays a subscriber's key presses and pauses against the key map of a sample server and checks
// where each walk ends, what ran and how the step is worded. The fixture loads the form on a
// sample installation, and its editor is handed to the walk with every entry, so the walk sees the
// grids as they stand, saved or not. SubscriberWalk carries the state and any waiting keys from
// one call to the next. The table test covers whole paths, and the later ones cover single keys,
// edits, keys barred from starting a double key, and the heard texts.
struct WalkCase {
    const char* name;
    // Entries as a subscriber gives them: the keys of one entry typed in one go, then a pause;
    // "" a pause alone.
    std::vector<std::string> entries;
    // Compared both with the walk's own state and with the target of its last step, so the two
    // cannot drift apart unnoticed.
    WalkState end;
    // The last step of the walk.
    StepOutcome outcome;
    const char* token;  // the action that ran in it, "" for none
    const char* line;   // its line
};

class SampleWalk : public ::testing::Test {
protected:
    // Builds a new installation and form for each test, so keys changed by one test do not reach
    // the next. If the form fails to load, the fatal failure here keeps the test body from
    // running.
    void SetUp() override {
        server = test::ServerInstallation::withSampleScripts();
        form = std::make_unique<test::TestForm>(*server);
        ASSERT_TRUE(Form_Load(form->ctx));
    }

    // Gives the entries to one walk in turn and joins the steps they return. One entry can yield
    // several steps, as "51" does further down, so the result may be longer than the list of
    // entries. The caller owns the walk and can look at its state and pending keys afterwards.
    std::vector<WalkStep> walk(SubscriberWalk& w, const std::vector<std::string>& entries) {
        std::vector<WalkStep> all;
        for (const std::string& entry : entries) {
            for (WalkStep& s : w.enter(form->editor, entry)) {
                all.push_back(std::move(s));
            }
        }
        return all;
    }

    // Changes a key in the form's grid without saving, which is how the tests get edits the walk
    // must follow. The row is looked up by token because its position is not fixed here. ASSERT_GT
    // needs a function returning void, and when the token is missing it leaves this helper before
    // the cell is written.
    void setKey(int tab, const char* token, const char* keys) {
        KeyMapGrid& g = form->editor.grid(tab);
        const int r = g.findRow(token, true);
        ASSERT_GT(r, 0) << token;
        g.setText(r, Column::KeyAssignment, keys);
    }

    // Declared before the form, which is built on it. Members are destroyed in reverse order, so
    // the form goes first, while the installation still exists.
    std::unique_ptr<test::ServerInstallation> server;
    std::unique_ptr<test::TestForm> form;
};

// To the after message menu: "1" (Hear new messages), then the header, body and footer played
// to their ends.
const std::vector<std::string> kToAfterMenu = {"1", "", "", ""};

// Adds one last entry to a copy of the common path: afterMenu("88") gives "1", "", "", "", "88".
// An empty argument adds one more pause, which the walk answers by speaking the menu again.
std::vector<std::string> afterMenu(const std::string& keys) {
    std::vector<std::string> entries = kToAfterMenu;
    entries.push_back(keys);
    return entries;
}

// Runs each case from the main menu and compares the last step in full. Earlier steps are not
// compared, so a case that needs an intermediate stop checked has its own shorter path, as the
// three cases for header, body and footer playing to their ends do.
TEST_F(SampleWalk, EveryPathOfTheSampleEndsWhereTheKeyMapLeads) {
    // The split into entries matters as much as the keys. After "1", the entry "99" runs fast
    // forward to end and lands in the after message menu, while "9", "9" runs fast-forward twice
    // and stays in the header. The state matters too: *6 raises the speed in the main menu, but in
    // the header it is the jump to the end of the stack, because a menu's own key goes before a
    // global one.
    const WalkCase cases[] = {
        // Main menu.
        {"new messages",
         {"1"},
         WalkState::Header,
         StepOutcome::Moved,
         "MENU_NEW",
         "1 → Hear new messages → Message header"},
        {"saved messages",
         {"3"},
         WalkState::Header,
         StepOutcome::Moved,
         "MENU_SAVED",
         "3 → Review old messages → Message header"},
        {"repeat menu",
         {"#"},
         WalkState::MainMenu,
         StepOutcome::Moved,
         "MENU_REPEAT",
         "# → Repeat menu → Main menu"},
        {"help",
         {"0"},
         WalkState::MainMenu,
         StepOutcome::Moved,
         "MENU_HELP",
         "0 → Help → Main menu"},
        {"send ends the walk",
         {"2"},
         WalkState::Ended,
         StepOutcome::Ended,
         "MENU_SEND",
         "2 → the server then runs: Send a message"},
        {"setup ends the walk",
         {"4"},
         WalkState::Ended,
         StepOutcome::Ended,
         "MENU_SETUP",
         "4 → the server then runs: Change setup options"},
        {"locator",
         {"5"},
         WalkState::Ended,
         StepOutcome::Ended,
         "MENU_MSG_LOCATOR",
         "5 → the server then runs: Access message locator"},
        {"two keys in one go",
         {"81"},
         WalkState::Ended,
         StepOutcome::Ended,
         "MENU_FOLLOW_ME_HERE",
         "81 → the server then runs: Follow-Me Here"},
        {"a key that leads on, then a pause",
         {"8"},
         WalkState::MainMenu,
         StepOutcome::NotAKey,
         "",
         "8 → not a key here"},
        {"a key that leads on, then one that leads nowhere",
         {"85"},
         WalkState::MainMenu,
         StepOutcome::NotAKey,
         "",
         "85 → not a key here"},
        {"a key no action starts",
         {"9"},
         WalkState::MainMenu,
         StepOutcome::NotAKey,
         "",
         "9 → not a key here"},
        {"an action that leads on runs after the pause",
         {"*"},
         WalkState::Ended,
         StepOutcome::Ended,
         "MENU_EXIT",
         "* → the server then runs: Exit"},
        {"a global command in the main menu",
         {"*6"},
         WalkState::MainMenu,
         StepOutcome::Moved,
         "GLOBAL_SPEED_INCREASE",
         "*6 → Increase Speed and Save → Main menu"},
        {"keys after the end change nothing",
         {"2", "1"},
         WalkState::Ended,
         StepOutcome::Over,
         "",
         "1 → The walk has ended."},

        // The message plays on: header, body, footer, after message menu.
        {"header plays to its end",
         {"1", ""},
         WalkState::Body,
         StepOutcome::PlayedOn,
         "",
         "(no key) → the part plays to its end → Message body"},
        {"body plays to its end",
         {"1", "", ""},
         WalkState::Footer,
         StepOutcome::PlayedOn,
         "",
         "(no key) → the part plays to its end → Message footer"},
        {"footer plays to its end", kToAfterMenu, WalkState::AfterMessage, StepOutcome::PlayedOn,
         "", "(no key) → the part plays to its end → After message menu"},
        {"after message menu spoken again", afterMenu(""), WalkState::AfterMessage,
         StepOutcome::PlayedOn, "", "(no key) → the part plays to its end → After message menu"},

        // Keys while the message plays.
        {"delete in the header",
         {"1", "3"},
         WalkState::Header,
         StepOutcome::Moved,
         "HEADER_DELETE",
         "3 → Delete → Message header (next message)"},
        {"rewind stays",
         {"1", "7"},
         WalkState::Header,
         StepOutcome::Moved,
         "HEADER_REWIND",
         "7 → Rewind message → Message header"},
        {"skip as is: # waits for ##, the pause runs it",
         {"1", "#"},
         WalkState::Header,
         StepOutcome::Moved,
         "HEADER_SKIP_MARK_ASIS",
         "# → Skip message, save as is → Message header (next message)"},
        {"## restarts the message",
         {"1", "##"},
         WalkState::Body,
         StepOutcome::Moved,
         "HEADER_SKIP_TO_START_OF_MESSAGE",
         "## → Restart message → Message body"},
        {"99 quickly: to the end",
         {"1", "99"},
         WalkState::AfterMessage,
         StepOutcome::Moved,
         "HEADER_FF_TO_END",
         "99 → Fast forward to end → After message menu"},
        {"9 and 9 with a pause: forward twice",
         {"1", "9", "9"},
         WalkState::Header,
         StepOutcome::Moved,
         "HEADER_FORWARD",
         "9 → Fast-forward → Message header"},
        {"exit playback",
         {"1", "*"},
         WalkState::MainMenu,
         StepOutcome::Moved,
         "HEADER_EXIT",
         "* → Exit message playback → Main menu"},
        {"previous message",
         {"1", "*7"},
         WalkState::Header,
         StepOutcome::Moved,
         "HEADER_GOTO_JUMPBACK",
         "*7 → Goto previous message → Message header (next message)"},
        {"the header's own *6 before the global one",
         {"1", "*6"},
         WalkState::Header,
         StepOutcome::Moved,
         "HEADER_GOTO_LAST",
         "*6 → Jump to end of message stack → Message header (next message)"},
        {"reply ends the walk",
         {"1", "1"},
         WalkState::Ended,
         StepOutcome::Ended,
         "HEADER_REPLY",
         "1 → the server then runs: Reply"},
        {"77 in the body: to its start",
         {"1", "", "77"},
         WalkState::Body,
         StepOutcome::Moved,
         "BODY_FF_TO_START",
         "77 → Fast forward to start → Message body"},
        {"## in the body: skip, mark new",
         {"1", "", "##"},
         WalkState::Header,
         StepOutcome::Moved,
         "BODY_SKIP_MARK_NEW",
         "## → Skip message, mark new → Message header (next message)"},
        {"77 in the footer: to the header",
         {"1", "", "", "77"},
         WalkState::Header,
         StepOutcome::Moved,
         "FOOTER_SKIP_TO_START_OF_HEADER",
         "77 → Jump to the start of the message header → Message header"},

        // After message menu.
        {"replay", afterMenu("4"), WalkState::Header, StepOutcome::Moved, "MSGMENU_REPLAY",
         "4 → Replay message → Message header"},
        {"save", afterMenu("9"), WalkState::Header, StepOutcome::Moved, "MSGMENU_SAVE",
         "9 → Save/Restore as saved → Message header (next message)"},
        {"delete", afterMenu("7"), WalkState::Header, StepOutcome::Moved, "MSGMENU_DELETE",
         "7 → Delete → Message header (next message)"},
        {"mark new", afterMenu("5"), WalkState::Header, StepOutcome::Moved, "MSGMENU_MARK_NEW",
         "5 → Save as new/Restore as new → Message header (next message)"},
        {"save as is", afterMenu("#"), WalkState::Header, StepOutcome::Moved, "MSGMENU_NEXT",
         "# → Save as is → Message header (next message)"},
        {"rewind to the body", afterMenu("3"), WalkState::Body, StepOutcome::Moved,
         "MSGMENU_PREVIOUS", "3 → Rewind message → Message body"},
        {"properties stay", afterMenu("2"), WalkState::AfterMessage, StepOutcome::Moved,
         "MSGMENU_PROPERTIES", "2 → Play message properties → After message menu"},
        {"exit to the main menu", afterMenu("*"), WalkState::MainMenu, StepOutcome::Moved,
         "MSGMENU_EXIT", "* → Exit, leave message as is → Main menu"},
        {"reply all", afterMenu("88"), WalkState::Ended, StepOutcome::Ended, "MSGMENU_REPLY_ALL",
         "88 → the server then runs: Reply to all"},
        {"quick message", afterMenu("1"), WalkState::Ended, StepOutcome::Ended,
         "MSGMENU_INSTANT_MESSAGE", "1 → the server then runs: Send quick message"},
        {"the menu's own *4 before the global one", afterMenu("*4"), WalkState::Header,
         StepOutcome::Moved, "MSGMENU_GOTO_FIRST",
         "*4 → Jump to start of message stack → Message header (next message)"},
        {"operator ends the walk", afterMenu("0"), WalkState::Ended, StepOutcome::Ended,
         "MSGMENU_OPERATOR", "0 → the server then runs: Call the operator"},
        {"* leads on, *2 leads nowhere", afterMenu("*2"), WalkState::AfterMessage,
         StepOutcome::NotAKey, "", "*2 → not a key here"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a walk of its own, since one that has ended answers further keys with
        // Over and would spoil the cases after it.
        SubscriberWalk w;
        const std::vector<WalkStep> steps = walk(w, c.entries);
        // Guards the call to back(), which is undefined on an empty vector. Being an ASSERT, it
        // also ends the test, so the remaining cases are not run.
        ASSERT_FALSE(steps.empty());
        const WalkStep& last = steps.back();
        EXPECT_EQ(w.state(), c.end);
        EXPECT_EQ(last.to, c.end);
        EXPECT_EQ(last.outcome, c.outcome);
        EXPECT_EQ(last.token, c.token);
        EXPECT_EQ(last.line, c.line);
        // An entry closes with a pause, and the pause settles whatever was waiting. The lone "8"
        // shows it: the key leads on to 81, yet after the entry it is reported as not a key and
        // nothing is left pending.
        EXPECT_TRUE(w.pending().empty());
    }
}

// Uses press and pause instead of enter, because enter adds the closing pause itself and would
// hide the waiting in between.
TEST_F(SampleWalk, KeysOneByOneWaitWhileTheyLeadOn) {
    SubscriberWalk w;
    const KeyMapEditor& editor = form->editor;
    // 81 and 82 both start with 8 and no action sits on 8 alone. The key is therefore held as
    // pending, and the step's line offers nothing that a pause would run.
    EXPECT_EQ(w.press(editor, '8').outcome, StepOutcome::Waiting);
    EXPECT_EQ(w.pending(), "8");
    EXPECT_EQ(w.steps().back().line, "8 → waits for the next key");
    // The 2 is joined to the waiting 8, so the action found is the one on 82, and the pending keys
    // are used up.
    EXPECT_EQ(w.press(editor, '2').token, "MENU_FOLLOW_ME_HOME");
    EXPECT_TRUE(w.pending().empty());

    w.restart();
    EXPECT_TRUE(w.steps().empty());
    // Here the key is an action itself and also the start of longer ones such as *6. The walk has
    // to wait, but the line already names Exit as what a pause would run, and the pause that
    // follows does run it.
    EXPECT_EQ(w.press(editor, '*').line, "* → waits for the next key; after a pause: Exit");
    EXPECT_EQ(w.pause(editor).token, "MENU_EXIT");

    // A key that is not a keypad key.
    w.restart();
    // The character is turned down without moving the walk, which remains in the main menu.
    EXPECT_EQ(w.press(editor, 'A').outcome, StepOutcome::NotAKey);
    EXPECT_EQ(w.state(), WalkState::MainMenu);
}

// Keeps one walk going across two edits. The walk takes the editor again with each entry, so a key
// changed in mid-walk counts from the next entry on.
TEST_F(SampleWalk, FollowsEditsNotYetSaved) {
    setKey(kMainMenuTab, "MENU_NEW", "9");
    SubscriberWalk w;
    // Hear new messages was on 1 in the sample and has moved to 9. The old key is refused and
    // leaves the walk in the main menu, which is why the same walk can go on with 9.
    EXPECT_EQ(w.enter(form->editor, "1").back().outcome, StepOutcome::NotAKey);
    EXPECT_EQ(w.enter(form->editor, "9").back().to, WalkState::Header);

    // A key taken off the header's delete: 3 is no key there any more.
    setKey(kHeaderTab, "HEADER_DELETE", "");
    // The walk is in the header by now, where 3 ran Delete in the sample. An empty key assignment
    // leaves the action in the grid but out of reach.
    EXPECT_EQ(w.enter(form->editor, "3").back().outcome, StepOutcome::NotAKey);
}

// Covers keys that may not start a double key. Such a key runs without waiting, even when a longer
// assignment beginning with it is in the grid, and the longer one is reported as Reserved so that
// the user learns why it cannot be reached.
TEST_F(SampleWalk, AKeyTheRulesKeepFromLeadingOnRunsAtOnce) {
    // The locator on 5 may start no double key, so the server does not wait after 5 even with
    // a 51 in the menu (which a save refuses): 51 cannot be reached.
    setKey(kMainMenuTab, "MENU_SEND", "51");
    SubscriberWalk w;
    const std::vector<WalkStep> steps = w.enter(form->editor, "51");
    // The 5 runs the locator and makes the first step. The 1 after it makes the second, which
    // carries the whole "51" and the reason. This differs from a key given in a later entry after
    // the end, which is answered with Over, as the "2", "1" case in the table shows.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].token, "MENU_MSG_LOCATOR");
    EXPECT_EQ(steps[0].line,
              "5 → the server then runs: Access message locator, at once: no double key may "
              "start with 5");
    EXPECT_EQ(steps[1].outcome, StepOutcome::Reserved);
    EXPECT_EQ(steps[1].keys, "51");
    EXPECT_EQ(steps[1].what,
              "No double key may start with 5: it is the key of Access message locator");

    // The same on a server below 4.0.2.37 for the pause key of the header (8 and 88): pause at
    // once, and a second 8 pauses again rather than reaching 88.
    setKey(kHeaderTab, "HEADER_RETURN_CALL", "88");
    // The argument true selects the behaviour of the older server. The default used by the other
    // walks is the newer one.
    SubscriberWalk old(true);
    old.enter(form->editor, "1");
    const std::vector<WalkStep> paused = old.enter(form->editor, "8");
    // A single step means the pause action ran on the 8 itself, with no separate waiting step
    // before it, although 88 is assigned in the same menu.
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].token, "HEADER_PAUSE");
    EXPECT_EQ(old.state(), WalkState::Header);
    // Works on the same walk because pausing left it in the header. The two keys give two steps,
    // the second being the report that 88 is out of reach.
    const std::vector<WalkStep> twice = old.enter(form->editor, "88");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[1].outcome, StepOutcome::Reserved);
    // From 4.0.2.37 on the server waits and 88 calls the sender.
    SubscriberWalk recent;
    recent.enter(form->editor, "1");
    // Same grid and same keys as for the older server, so the different result comes from the
    // constructor argument alone.
    EXPECT_EQ(recent.enter(form->editor, "88").back().token, "HEADER_RETURN_CALL");
}

// Compares the heard text for states that speak a menu with one where a message part plays.
TEST_F(SampleWalk, WhatTheSubscriberHearsInEachState) {
    const KeyMapEditor& editor = form->editor;
    const std::string main = heardText(editor, WalkState::MainMenu);
    // Cuts the text at its first line break, so the check covers the first announcement and leaves
    // the rest of the menu open.
    EXPECT_EQ(main.substr(0, main.find('\n')), "For Hear new messages, press 1.");
    // Spoken in menu order; the locator is not voiced, so it is not heard.
    EXPECT_LT(main.find("Review old messages"), main.find("Send a message"));
    EXPECT_EQ(main.find("Access message locator"), std::string::npos);
    // The shown text also lists what is available without being announced, with its key in
    // brackets. The locator is thus found here and missing from the heard text, though both come
    // from the same grid.
    EXPECT_NE(heardTextShown(editor, WalkState::MainMenu).find("Access message locator (5)"),
              std::string::npos);
    // The first announcement has 28 characters. Taking 30 adds the line break and the F of the
    // next line, which shows that another announcement follows.
    EXPECT_EQ(heardText(editor, WalkState::AfterMessage).substr(0, 30),
              "For Replay message, press 4.\nF");
    // While a part of the message plays there is no menu to read out, so the text is one fixed
    // sentence without keys.
    EXPECT_EQ(heardText(editor, WalkState::Body), "The message body plays.");
}

}  // namespace
}  // namespace tessary
