// The keypad of small menus, level by level: which keys are free, taken, lead on, collide or are
// barred by the menu's rules, and what each shows.

#include "keymap/keypad_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"

namespace tessary {
namespace {

// Draws the keypad of small menus as short strings and compares them with expected pictures, then
// checks titles, labels, rows and hover texts key by key. The rows become a grid, gridConflicts
// finds the clashes in one tab, keypadLevel turns both into the keys that can follow a prefix, and
// picture gives each key a letter. Conflicts are an input of keypadLevel, so the last test can
// pass in a list of its own.
struct Row {
    std::string token;
    std::string keys;
    std::string name = "";
};

// Rows land in the grid from 1 on in the order given, and the row numbers expected below rest on
// that. A row without a name uses its token as the action text.
KeyMapGrid gridOf(const std::vector<Row>& rows) {
    KeyMapGrid g;
    for (const Row& r : rows) {
        g.appendRow(KeyMapRow{r.name.empty() ? r.token : r.name, r.keys, r.token, "10"});
    }
    return g;
}

// A level as four groups of three, one letter per key: "." free, T taken, L leads on, C
// conflict, W warning, R reserved.
std::string picture(const KeypadLevel& level) {
    std::string out;
    for (std::size_t i = 0; i < level.keys.size(); ++i) {
        // Puts a blank before the fourth, seventh and tenth key. The keys run 1 to 9, then star,
        // zero and hash, so "... ... ... LTT" speaks of the last three.
        if (i > 0 && i % kKeypadColumns == 0) {
            out += ' ';
        }
        const KeypadKey& k = level.keys[i];
        // There is no default: a state without a letter here would add nothing, and the string
        // would come out too short to match.
        switch (k.state) {
            case KeypadState::Free:
                out += '.';
                break;
            case KeypadState::Taken:
                out += 'T';
                break;
            case KeypadState::LeadsOn:
                out += 'L';
                break;
            case KeypadState::Conflict:
                // A warning has the same state as a conflict, and only the flag tells them apart.
                out += k.warning ? 'W' : 'C';
                break;
            case KeypadState::Reserved:
                out += 'R';
                break;
        }
    }
    return out;
}

// The same tab and rule go into both calls, so that the conflicts and the barred keys are worked
// out for the same menu.
KeypadLevel levelOf(const KeyMapGrid& grid, int tab, bool rule, const std::string& prefix) {
    return keypadLevel(grid, tab, gridConflicts(grid, tab, rule), rule, prefix);
}

// The reference points into the level passed in, so the level must outlive it; the tests keep
// theirs in named variables. A missing key throws, as there would be nothing to refer to.
const KeypadKey& keyAt(const KeypadLevel& level, char key) {
    for (const KeypadKey& k : level.keys) {
        if (k.key == key) {
            return k;
        }
    }
    throw std::logic_error("no such key");
}

// The prefix is the keys already pressed, empty for the first level, and expected is written in
// the letters of picture. The rule flag is set in the cases that speak of an older server.
struct LevelCase {
    const char* name;
    int tab;
    bool playbackRule;
    std::vector<Row> rows;
    std::string prefix;
    std::string expected;
};

// Only keys that begin with the prefix count on a level. With 1, 81 and 82 assigned, the first
// level shows 1 taken and 8 leading on; under 8, keys 1 and 2 are taken because of 81 and 82, not
// because of the single key 1.
TEST(KeypadPicture, StatesOfEveryKeyForSmallMenus) {
    // With the locator on 5, the level under it is barred except where an action is already
    // assigned: 55 makes key 5 a conflict, while 512 makes key 1 lead on, since a third key
    // follows. With 8 and 81 assigned, the warning stands on 8 at the first level and on 1 under
    // it.
    const LevelCase cases[] = {
        {"empty menu", kMainMenuTab, false, {}, "", "... ... ... ..."},
        {"single keys",
         kMainMenuTab,
         false,
         {{"MENU_NEW", "1"}, {"MENU_SEND", "2"}, {"MENU_FM_HERE", "81"}, {"MENU_FM_HOME", "82"}},
         "",
         "TT. ... .L. ..."},
        {"the level under a key that leads on",
         kMainMenuTab,
         false,
         {{"MENU_NEW", "1"}, {"MENU_FM_HERE", "81"}, {"MENU_FM_HOME", "82"}},
         "8",
         "TT. ... ... ..."},
        {"star, zero and hash",
         kMainMenuTab,
         false,
         {{"MENU_A", "*8"}, {"MENU_B", "#"}, {"MENU_C", "0"}},
         "",
         "... ... ... LTT"},
        {"duplicate key",
         kAfterMessageTab,
         false,
         {{"MSGMENU_SAVE", "3"}, {"MSGMENU_DELETE", "3"}},
         "",
         "..C ... ... ..."},
        {"a duplicate below the first key",
         kGlobalsTab,
         false,
         {{"GLOBAL_SPEED_INCREASE", "#1"}, {"GLOBAL_SPEED_DECREASE", "#1"}},
         "#",
         "C.. ... ... ..."},
        {"a key that starts a longer one is a warning, at both levels",
         kMainMenuTab,
         false,
         {{"MENU_FM", "8"}, {"MENU_FM_HERE", "81"}},
         "",
         "... ... .W. ..."},
        {"the longer key of a prefix collision",
         kMainMenuTab,
         false,
         {{"MENU_FM", "8"}, {"MENU_FM_HERE", "81"}},
         "8",
         "W.. ... ... ..."},
        {"three keys: first level",
         kMainMenuTab,
         false,
         {{"MENU_A", "123"}},
         "",
         "L.. ... ... ..."},
        {"three keys: second level",
         kMainMenuTab,
         false,
         {{"MENU_A", "123"}},
         "1",
         ".L. ... ... ..."},
        {"three keys: third level",
         kMainMenuTab,
         false,
         {{"MENU_A", "123"}},
         "12",
         "..T ... ... ..."},
        {"after the message locator key every double key is barred",
         kMainMenuTab,
         false,
         {{"MENU_MSG_LOCATOR", "5"}, {"MENU_NEW", "1"}},
         "5",
         "RRR RRR RRR RRR"},
        {"a double key after the locator key is a conflict",
         kMainMenuTab,
         false,
         {{"MENU_MSG_LOCATOR", "5"}, {"MENU_NEW", "55"}},
         "5",
         "RRR RCR RRR RRR"},
        {"the locator key itself collides with the double key",
         kMainMenuTab,
         false,
         {{"MENU_MSG_LOCATOR", "5"}, {"MENU_NEW", "55"}},
         "",
         "... .C. ... ..."},
        {"a three-key action after the locator key is let through",
         kMainMenuTab,
         false,
         {{"MENU_MSG_LOCATOR", "5"}, {"MENU_NEW", "512"}},
         "5",
         "LRR RRR RRR RRR"},
        {"no locator rule outside the main menu",
         kAfterMessageTab,
         false,
         {{"MENU_MSG_LOCATOR", "5"}},
         "5",
         "... ... ... ..."},
        {"after a pause key on an older server",
         kBodyTab,
         true,
         {{"BODY_PAUSE", "4"}, {"BODY_REWIND", "7"}},
         "4",
         "RRR RRR RRR RRR"},
        {"after a volume key on an older server, with a double key",
         kHeaderTab,
         true,
         {{"HEADER_INCREASE_VOLUME", "4"}, {"HEADER_FF_TO_END", "44"}},
         "4",
         "RRR CRR RRR RRR"},
        {"after a pause key on a newer server only the prefix collision is left",
         kBodyTab,
         false,
         {{"BODY_PAUSE", "4"}, {"BODY_FF", "44"}, {"BODY_REWIND", "47"}},
         "4",
         "... W.. W.. ..."},
        {"an ordinary playback key bars nothing",
         kFooterTab,
         true,
         {{"FOOTER_REWIND", "7"}},
         "7",
         "... ... ... ..."},
    };
    for (const LevelCase& c : cases) {
        // Adds the case's name to each failure inside the loop, which would otherwise not say
        // which menu it came from.
        SCOPED_TRACE(c.name);
        const KeyMapGrid grid = gridOf(c.rows);
        const KeypadLevel level = levelOf(grid, c.tab, c.playbackRule, c.prefix);
        EXPECT_EQ(picture(level), c.expected);
        EXPECT_EQ(level.prefix, c.prefix);
        for (const KeypadKey& k : level.keys) {
            // Holds for free and barred keys too: with prefix "12", the key 3 has the sequence
            // "123".
            EXPECT_EQ(k.sequence, c.prefix + k.key);
        }
    }
}

TEST(KeypadPicture, KeysNameTheirActionsAndWhatFollows) {
    // The expected row numbers follow from this order: 81 is row 2, 82 is row 3, and the two
    // actions on key 3 are rows 4 and 5.
    const KeyMapGrid grid = gridOf({{"MENU_NEW", "1", "Hear new messages"},
                                    {"MENU_FM_HERE", "81", "Follow-Me Here"},
                                    {"MENU_FM_HOME", "82", "Follow-Me Home"},
                                    {"MENU_SEND", " 3 ", "Send a message"},
                                    {"MENU_REVIEW", "3", "Review old messages"},
                                    {"MENU_MSG_LOCATOR", "5", "Message locator"}});
    const KeypadLevel top = levelOf(grid, kMainMenuTab, false, "");
    EXPECT_EQ(top.title, "Keypad");

    const KeypadKey& taken = keyAt(top, '1');
    EXPECT_EQ(taken.label, "Hear new messages");
    EXPECT_EQ(taken.rows, std::vector<int>{1});
    EXPECT_FALSE(taken.leadsOn());
    EXPECT_EQ(keypadStateText(taken), "Taken");

    const KeypadKey& leads = keyAt(top, '8');
    // The number counts the longer assignments that start with 8, here 81 and 82.
    EXPECT_EQ(leads.label, "Leads on: 2");
    EXPECT_EQ(leads.longer, (std::vector<int>{2, 3}));
    // rows lists only actions on exactly this key; those reached by pressing further are in
    // longer.
    EXPECT_TRUE(leads.rows.empty());
    EXPECT_EQ(leads.hover, "8 starts 81 (Follow-Me Here), 82 (Follow-Me Home)");

    // Blanks around a key do not hide a duplicate.
    const KeypadKey& dup = keyAt(top, '3');
    EXPECT_EQ(dup.state, KeypadState::Conflict);
    EXPECT_FALSE(dup.warning);
    EXPECT_EQ(dup.rows, (std::vector<int>{4, 5}));
    EXPECT_EQ(dup.label, "Send a message, Review old messages");
    EXPECT_EQ(keypadStateText(dup), "Conflict");
    // The label lists both actions on the key, while the hover text names only the second, as the
    // one that is also there.
    EXPECT_EQ(dup.hover, "Also on 3: Review old messages");

    const KeypadKey& free = keyAt(top, '9');
    EXPECT_EQ(free.label, "Free");
    EXPECT_EQ(free.hover, "");

    const KeypadLevel under8 = levelOf(grid, kMainMenuTab, false, "8");
    EXPECT_EQ(under8.title, "Keys after 8");
    EXPECT_EQ(keyAt(under8, '2').label, "Follow-Me Home");
    // Row 3 stood among the longer ones of key 8 on the first level. One level down the same row
    // is the key's own.
    EXPECT_EQ(keyAt(under8, '2').rows, std::vector<int>{3});

    const KeypadLevel under5 = levelOf(grid, kMainMenuTab, false, "5");
    // The title adds an action only where the prefix is itself assigned: 5 belongs to the locator,
    // while nothing is on 8 alone.
    EXPECT_EQ(under5.title, "Keys after 5 (Message locator)");
    EXPECT_EQ(keyAt(under5, '1').label, "Reserved");
    EXPECT_EQ(keyAt(under5, '1').hover,
              "No double key may start with 5: it is the key of Message locator");
}

TEST(KeypadPicture, OnlyConflictsOfTheMenuItselfMark) {
    const KeyMapGrid grid = gridOf({{"MENU_NEW", "3"}, {"MENU_SEND", "4"}});
    // A duplicate on key 3 of another tab, with the same row numbers.
    std::vector<Conflict> conflicts = {
        {kAfterMessageTab, KeyMapRule::DuplicateKey, "3", {1, 2}, {}}};
    // Rows 1 and 2 exist in this grid as well, so going by row number or by key 3 alone would mark
    // a conflict. The entry's tab is another one, so both keys must show as plainly taken.
    const KeypadLevel level = keypadLevel(grid, kMainMenuTab, conflicts, false, "");
    EXPECT_EQ(picture(level), "..T T.. ... ...");
}

}  // namespace
}  // namespace tessary
