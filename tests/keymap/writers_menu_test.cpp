// The main menu and globals writers: the keys and orders in the server's value forms, the derived
// lists on legacy and newer servers, and the documents' calls.

#include <gtest/gtest.h>

#include "keymap/writers.h"
#include "keymap/writers_fixture.h"

namespace tessary {
namespace {

using writers_testing::Row;
using writers_testing::WriterBench;

// Checks how the rows of the main menu and globals grids become script lines and document calls. A
// case fills a grid, runs one writer through the bench and then looks at the queued edits, the
// script read back after the commit, or the recorded calls. The grid must be filled before the
// write, and the server given to the bench decides whether the derived lists are worked out or
// left empty. Script and documents are compared apart because they do not take the same rows.
constexpr const char* kMenu = "menu.cdh";

// Keys 1 to 8 and "77": the legacy example of the main menu.
std::vector<Row> legacyExampleRows() {
    return {{"MENU_NEW", "1"},
            {"MENU_SEND", "2"},
            {"MENU_SAVED", "3"},
            {"MENU_SETUP", "4"},
            {"MENU_MSG_LOCATOR", "5"},
            {"MENU_HELP", "6"},
            {"MENU_REPEAT", "7", "99999"},
            {"MENU_EXIT", "8"},
            {"MENU_FOLLOW_ME_HERE", "77"}};
}

TEST(MainMenuWriter, KeysAndOrdersInTheServersValueForms) {
    WriterBench b;
    b.fill(kMainMenuTab, {{"MENU_SEND", "2", "20"},
                          {"MENU_DISABLE_TOUCH_OR_SAY", "", "99999"},
                          {"menu_exit", "*", "30"},
                          {"MENU_TIMEOUT", "9", "40"}});

    b.write(writeMainMenuKeyInfo);

    EXPECT_EQ(b.writtenLines(), (std::vector<std::string>{
                                    "MENU_SEND= \"2\"",
                                    "ORDINAL_MENU_SEND= 20",
                                    "MENU_DISABLE_TOUCH_OR_SAY= \"\"",
                                    "ORDINAL_MENU_DISABLE_TOUCH_OR_SAY= 99999",
                                    // The token is matched in capitals and written so.
                                    "MENU_EXIT= \"*\"",
                                    "ORDINAL_MENU_EXIT= 30",
                                    // MENU_TIMEOUT is no main menu action: not written.
                                    "MENU_INACTIVE_KEYS= \"\"",
                                    "MENU_SHORTCUT_IGNORE_KEYS= \"\"",
                                    "MENU_EXTENDED_DOUBLE_TT_KEYS= \"\"",
                                }));
    // The list above holds the queued edits; this reads the committed script. The lookup wants a
    // line break before the key, so ORDINAL_MENU_SEND is not taken for MENU_SEND.
    EXPECT_EQ(b.line(kMenu, "MENU_SEND"), "MENU_SEND= \"2\"");
}

TEST(MainMenuWriter, CellsAreWrittenUnchanged) {
    WriterBench b;
    // The blanks must survive. The rule check trims cells to compare them, but the writer puts the
    // text out as it stands.
    b.fill(kMainMenuTab, {{"MENU_NEW", " 4", "10 "}});
    b.write(writeMainMenuKeyInfo);
    EXPECT_EQ(b.line(kMenu, "MENU_NEW"), "MENU_NEW= \" 4\"");
    EXPECT_EQ(b.line(kMenu, "ORDINAL_MENU_NEW"), "ORDINAL_MENU_NEW= 10 ");
}

struct DerivedCase {
    const char* name;
    int a, b, c, d;
    // True makes the bench a legacy host whatever the version numbers are.
    bool sarvik;
    // This and the next two hold all that follows the equals sign, leading blank and quotes
    // included, because the test joins them straight to the key name.
    const char* inactive;
    const char* ignore;
    const char* extended;
};

class MainMenuDerivedLists : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(MainMenuDerivedLists, ByServer) {
    const DerivedCase& c = GetParam();
    WriterBench b(c.a, c.b, c.c, c.d, c.sarvik);
    b.fill(kMainMenuTab, legacyExampleRows());
    b.write(writeMainMenuKeyInfo);
    EXPECT_EQ(b.line(kMenu, "MENU_INACTIVE_KEYS"), std::string("MENU_INACTIVE_KEYS=") + c.inactive);
    EXPECT_EQ(b.line(kMenu, "MENU_SHORTCUT_IGNORE_KEYS"),
              std::string("MENU_SHORTCUT_IGNORE_KEYS=") + c.ignore);
    EXPECT_EQ(b.line(kMenu, "MENU_EXTENDED_DOUBLE_TT_KEYS"),
              std::string("MENU_EXTENDED_DOUBLE_TT_KEYS=") + c.extended);
}

INSTANTIATE_TEST_SUITE_P(Servers, MainMenuDerivedLists,
                         ::testing::Values(DerivedCase{"Sarvik", 1, 1, 0, 0, true, " \"90*#\"",
                                                       " \"90*#ABCD\"", " \"77\""},
                                           DerivedCase{"Orlune4_2_0_19", 4, 2, 0, 19, false,
                                                       " \"90*#\"", " \"90*#ABCD\"", " \"77\""},
                                           DerivedCase{"Orlune4_2_0_20", 4, 2, 0, 20, false,
                                                       " \"\"", " \"\"", " \"\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenuWriter, DocumentsGetEveryRowInGridOrderThenTheSectionEnd) {
    WriterBench b;
    // MENU_TIMEOUT gets no script line but does get a document call, and menu_send arrives in
    // capitals. Keys are handed over in the script's form, with blank and quotes.
    b.fill(kMainMenuTab, {{"MENU_NEW", "1"}, {"MENU_TIMEOUT", ""}, {"menu_send", "2"}});
    b.write(writeMainMenuKeyInfo, true);
    EXPECT_EQ(b.recorded.calls, (std::vector<std::string>{
                                    "Construct MENU_NEW| \"1\"|Main Menu|first",
                                    "Construct MENU_TIMEOUT| \"\"|Main Menu",
                                    "Construct MENU_SEND| \"2\"|Main Menu",
                                    "Finish",
                                }));
}

TEST(MainMenuWriter, NoDocumentCallsWithoutDocuments) {
    WriterBench b;
    b.fill(kMainMenuTab, legacyExampleRows());
    b.fill(kGlobalsTab, {{"GLOBAL_SPEED_INCREASE", "#1"}});
    b.write(writeMainMenuKeyInfo, false);
    b.write(writeGlobalsKeyInfo, false);
    // The bench keeps recorded calls from one write to the next, so one look at the end covers
    // both writers.
    EXPECT_TRUE(b.recorded.calls.empty());
}

TEST(GlobalsWriter, SpeedKeysWithoutOrder) {
    WriterBench b;
    // These rows carry the default order 10, yet no ORDINAL_ line is expected. GLOBAL_SPEED_STEP
    // goes to the documents alone, and the row without a key is still written, as two quotes.
    b.fill(kGlobalsTab, {{"GLOBAL_SPEED_INCREASE", "#1"},
                         {"GLOBAL_SPEED_STEP", "5"},
                         {"GLOBAL_SPEED_DECREASE", ""}});
    b.write(writeGlobalsKeyInfo, true);
    EXPECT_EQ(b.writtenLines(), (std::vector<std::string>{"GLOBAL_SPEED_INCREASE= \"#1\"",
                                                          "GLOBAL_SPEED_DECREASE= \"\""}));
    EXPECT_EQ(b.recorded.calls, (std::vector<std::string>{
                                    "Construct GLOBAL_SPEED_INCREASE| \"#1\"|Globals|first",
                                    "Construct GLOBAL_SPEED_STEP| \"5\"|Globals",
                                    "Construct GLOBAL_SPEED_DECREASE| \"\"|Globals",
                                    "Finish",
                                }));
}

// A grid without rows gets an empty section, so that the document stays well-formed.
TEST(GlobalsWriter, EmptyGridWritesNoKeys) {
    WriterBench b;
    b.write(writeGlobalsKeyInfo, true);
    EXPECT_TRUE(b.written.empty());
    EXPECT_EQ(b.recorded.calls, std::vector<std::string>{"Empty Globals"});
}

}  // namespace
}  // namespace tessary
