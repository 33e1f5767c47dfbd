// A menu as the subscriber hears it, in the program's languages.

#include "keymap/spoken_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "i18n/localize.h"
#include "keymap/key_map_editor.h"
#include "keymap/key_map_grid.h"
#include "platform/files.h"
#include "platform/language_library.h"
#include "support/scripted_dialogs.h"

namespace tessary {
namespace {

// Checks the text made for a spoken menu: which actions are announced, in what order, and which
// are listed as available but not announced. Cases are plain rows that gridOf turns into a
// KeyMapGrid, and spokenMenuText is compared with a whole expected text, in English and then with
// the German library in force. The other tests edit a grid in place and ask again, and ask of each
// tab whether it has a spoken menu.
struct Row {
    std::string name;
    std::string keys;
    // The place in the announcement, as text like the grid cell it fills. In the cases below 99999
    // keeps an action out of the announcement, while 999 is still voiced.
    std::string order;
};

// Appends the rows as given, so a case can set row order and stored places at odds. The token is
// the same for every row, so no expected text can depend on it.
KeyMapGrid gridOf(const std::vector<Row>& rows) {
    KeyMapGrid g;
    for (const Row& r : rows) {
        g.appendRow(KeyMapRow{r.name, r.keys, "TOKEN", r.order});
    }
    return g;
}

struct MenuCase {
    const char* name;
    std::vector<Row> rows;
    std::string english;
    std::string german;
};

// The shipped German library in force for as long as it lives.
class GermanTexts {
public:
    GermanTexts() {
        m_state.hLanguageModule =
            LanguageLibrary::load(joinPath(TESSARY_DEMO_LANG_DIR, "Tessary_DEU.dll"));
        m_inForce = std::make_unique<LanguageStateInForce>(m_state, m_dialogs);
    }
    bool loaded() const { return m_state.hLanguageModule != nullptr; }

private:
    ScriptedDialogs m_dialogs;
    LanguageState m_state;
    // Declared last so that it is destroyed first, while the state and dialogs it was made with
    // still exist.
    std::unique_ptr<LanguageStateInForce> m_inForce;
};

TEST(SpokenMenu, VoicedActionsInSpokenOrderThenTheOnesNotAnnounced) {
    // In the second case the rows stored at 30, 10 and 20 carry keys 2, 1 and *, so the text runs
    // 1, *, 2. In the third " 1 " is printed without its blanks, and a row without keys is in
    // neither list, whether its order is 20 or 99999.
    const MenuCase cases[] = {
        {"voiced in order",
         {{"Hear new messages", "1", "10"}, {"Send a message", "2", "20"}},
         "For Hear new messages, press 1.\nFor Send a message, press 2.\n",
         "Für Hear new messages drücken Sie 1.\nFür Send a message drücken Sie 2.\n"},
        {"the stored places decide, not the rows",
         {{"Send a message", "2", "30"}, {"Hear new messages", "1", "10"}, {"Exit", "*", "20"}},
         "For Hear new messages, press 1.\nFor Exit, press *.\nFor Send a message, press 2.\n",
         "Für Hear new messages drücken Sie 1.\nFür Exit drücken Sie *.\n"
         "Für Send a message drücken Sie 2.\n"},
        {"unvoiced with keys are listed, without keys they are off",
         {{"Hear new messages", " 1 ", "10"},
          {"Repeat menu", "0", "99999"},
          {"Locator", "", "99999"},
          {"Follow-Me", "81", "99999"},
          {"Voiced but off", "", "20"}},
         "For Hear new messages, press 1.\n"
         "Also available, not announced: Repeat menu (0), Follow-Me (81).\n",
         "Für Hear new messages drücken Sie 1.\n"
         "Außerdem verfügbar, nicht angesagt: Repeat menu (0), Follow-Me (81).\n"},
        {"nothing voiced",
         {{"Repeat menu", "0", "99999"}},
         "No action is announced in this menu.\nAlso available, not announced: Repeat menu (0).\n",
         "In diesem Menü wird keine Aktion angesagt.\n"
         "Außerdem verfügbar, nicht angesagt: Repeat menu (0).\n"},
        {"a voiced action re-voiced before the next sort",
         {{"Hear new messages", "1", "10"}, {"Send a message", "2", "999"}},
         "For Hear new messages, press 1.\nFor Send a message, press 2.\n",
         "Für Hear new messages drücken Sie 1.\nFür Send a message drücken Sie 2.\n"},
    };
    // The English pass has to come before GermanTexts is constructed, because the German texts
    // then stay in force until the test ends.
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spokenMenuText(gridOf(c.rows)), c.english);
    }
    GermanTexts german;
    ASSERT_TRUE(german.loaded()) << TESSARY_DEMO_LANG_DIR;
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spokenMenuText(gridOf(c.rows)), c.german);
    }
}

TEST(SpokenMenu, FollowsRowsMovedAndUnvoicedInTheGrid) {
    KeyMapGrid grid = gridOf({{"Hear new messages", "1", "10"},
                              {"Send a message", "2", "20"},
                              {"Review old messages", "3", "30"}});
    // The announced entries are grid row numbers, counted from 1.
    EXPECT_EQ(spokenMenu(grid).announced, (std::vector<int>{1, 2, 3}));
    // What the order spinner leaves: the rows exchanged and renumbered by position.
    grid.moveRow(3, 1);
    grid.setText(1, Column::Order, "10");
    grid.setText(2, Column::Order, "20");
    grid.setText(3, Column::Order, "30");
    EXPECT_EQ(spokenMenuText(grid),
              "For Review old messages, press 3.\nFor Hear new messages, press 1.\n"
              "For Send a message, press 2.\n");
    // Row 2 is Hear new messages since the move. It still has key 1, so it changes lists instead
    // of dropping out of the text.
    grid.setText(2, Column::Order, "99999");
    EXPECT_EQ(spokenMenuText(grid),
              "For Review old messages, press 3.\nFor Send a message, press 2.\n"
              "Also available, not announced: Hear new messages (1).\n");
}

TEST(SpokenMenu, OnlyTheMainAndAfterMessageMenusAreSpoken) {
    std::vector<int> spoken;
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (hasSpokenMenu(tab)) {
            spoken.push_back(tab);
        }
    }
    EXPECT_EQ(spoken, (std::vector<int>{kMainMenuTab, kAfterMessageTab}));
}

}  // namespace
}  // namespace tessary
