// Switching among the three custom conversations.

#include "session/conversation_switch.h"
#include "i18n/string_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "i18n/string_table.h"
#include "keymap/side_panel.h"
#include "session/startup.h"
#include "support/scripted_dialogs.h"
#include "support/server_installation.h"

namespace tessary {
namespace {

using test::HostSpec;
using test::RowView;
using test::ServerInstallation;
using test::TestForm;

const std::string kDiscard = builtinText(ids::kDiscardAndSwitch);

std::string keyOf(const KeyMapGrid& grid, const char* token) {
    return grid.text(grid.findRow(token, false), Column::KeyAssignment);
}

class ConversationSwitch : public ::testing::Test {
protected:
    ConversationSwitch()
        : server(ServerInstallation::withSampleScripts()), form(*server), panels(form.ctx) {
        EXPECT_TRUE(Form_Load(form.ctx));
        form.dialogs.clear();
    }

    // Declaration order matters: the form is built from the server and the panels from the form's
    // context, and destruction runs the other way round.
    std::unique_ptr<ServerInstallation> server;
    TestForm form;
    SidePanels panels;
};

// The line of the key, with its line end, becomes `line` (nothing: the line goes).
void replaceLine(std::string& script, const std::string& key, const std::string& line) {
    const auto at = script.find("\n" + key);
    ASSERT_NE(at, std::string::npos) << key;
    script.replace(at + 1, script.find('\n', at + 1) - at, line);
}

// Each row as "token keys order", in grid order.
std::vector<std::string> rowLines(const KeyMapGrid& grid) {
    std::vector<std::string> lines;
    for (const RowView& row : test::rowsOf(grid)) {
        lines.push_back(row.token + " " + row.keys + " " + row.order);
    }
    return lines;
}

std::string routeName(const std::vector<int>& route) {
    std::string name = "1";
    for (int n : route) {
        name += " > " + std::to_string(n);
    }
    return name;
}

// On the 4.3 server family every conversation holds the after message menu's row to the last
// message without an order line. What a load gives must not depend on what was shown before it:
// the goto row is never voiced, in every conversation and by every route, and every route to a
// conversation leaves the same rows.
TEST(ConversationRoutes, ALoadGivesTheSameKeyMapWhateverWasShownBefore) {
    auto server = ServerInstallation::withSampleScripts(HostSpec::orlune(4, 3, 0, 15));
    for (int n = 1; n <= 3; ++n) {
        const std::string name = conversationScriptNames(n).message;
        std::string script = server->readScript(name);
        replaceLine(script, "ORDINAL_MSGMENU_GOTO_LAST=", "");
        replaceLine(script, "MSGMENU_GOTO_LAST=", "MSGMENU_GOTO_LAST= \"*9\"\r\n");
        server->writeScript(name, script);
    }
    const std::vector<std::vector<int>> routes = {{},     {2},    {3},       {3, 2},   {2, 3},
                                                  {2, 1}, {3, 1}, {2, 3, 2}, {3, 2, 1}};
    std::map<int, std::vector<std::string>> firstSeen;
    for (const std::vector<int>& route : routes) {
        SCOPED_TRACE(routeName(route));
        TestForm form(*server);
        SidePanels panels(form.ctx);
        ASSERT_TRUE(Form_Load(form.ctx));
        for (int n : route) {
            ASSERT_TRUE(switchCustomConversation(form.ctx, n));
        }
        EXPECT_TRUE(form.texts().empty());
        const KeyMapGrid& grid = form.editor.grid(kAfterMessageTab);
        const int gotoLast = grid.findRow("MSGMENU_GOTO_LAST", false);
        ASSERT_GE(gotoLast, 1);
        EXPECT_EQ(grid.text(gotoLast, Column::KeyAssignment), "*9");
        EXPECT_EQ(grid.text(gotoLast, Column::Order), kOrderNotVoiced);
        const int shown = route.empty() ? 1 : route.back();
        const auto [first, inserted] = firstSeen.emplace(shown, rowLines(grid));
        if (!inserted) {
            EXPECT_EQ(rowLines(grid), first->second);
        }
    }
}

TEST(WindowTitle, OneTitlePerConversation) {
    EXPECT_EQ(windowTitleId(1), ids::kWindowTitleText);
    EXPECT_EQ(windowTitleId(2), ids::kWindowTitleText2);
    EXPECT_EQ(windowTitleId(3), ids::kWindowTitleText3);
    EXPECT_EQ(windowTitle(1), "Editing - Custom Keypad Mapping");
    EXPECT_EQ(windowTitle(2), "Editing - Custom Keypad Mapping 2");
    EXPECT_EQ(windowTitle(3), "Editing - Custom Keypad Mapping 3");
}

TEST_F(ConversationSwitch, TheSelectedConversationDoesNothingEvenWithChangesPending) {
    form.editor.grid(kMainMenuTab).setText(1, Column::KeyAssignment, "77");
    // setText does not raise the pending flag by itself, so the edit is flagged here.
    form.editor.markChanged();

    EXPECT_FALSE(switchCustomConversation(form.ctx, 1));

    EXPECT_TRUE(form.texts().empty());
    EXPECT_EQ(form.editor.grid(kMainMenuTab).text(1, Column::KeyAssignment), "77");
}

TEST_F(ConversationSwitch, WithChangesPendingNoKeepsEverything) {
    form.editor.grid(kMainMenuTab).setText(1, Column::KeyAssignment, "77");
    form.editor.markChanged();
    // A copy taken before the switch, so the later comparison is with the old paths.
    const ScriptSet scripts = form.editor.scriptSet();
    form.dialogs.answers = {false};

    EXPECT_FALSE(switchCustomConversation(form.ctx, 2));

    EXPECT_EQ(form.texts(), std::vector<std::string>{kDiscard});
    EXPECT_EQ(form.dialogs.shown.front().kind, ScriptedDialogs::Shown::Ask);
    EXPECT_EQ(form.editor.selectedConversation(), 1);
    EXPECT_EQ(form.editor.scriptSet(), scripts);
    EXPECT_EQ(form.editor.grid(kMainMenuTab).text(1, Column::KeyAssignment), "77");
    EXPECT_TRUE(form.editor.pendingChanges());
}

// The changes were discarded: the conversation now loaded is as its scripts hold it.
TEST_F(ConversationSwitch, WithChangesPendingYesReloadsClean) {
    form.editor.grid(kMainMenuTab).setText(1, Column::KeyAssignment, "77");
    form.editor.markChanged();
    form.dialogs.answers = {true};

    EXPECT_TRUE(switchCustomConversation(form.ctx, 2));

    EXPECT_EQ(form.texts(), std::vector<std::string>{kDiscard});
    EXPECT_EQ(form.editor.selectedConversation(), 2);
    EXPECT_EQ(form.editor.scriptSet().menuScript,
              server->scriptPath("Macros_MenuAlternate_Custom2.cdh"));
    // Conversation 1 has MENU_SEND on key 2 and its first row was edited to 77, so keys 3 and 1
    // show that the second menu script was read.
    EXPECT_EQ(keyOf(form.editor.grid(kMainMenuTab), "MENU_NEW"), "3");
    EXPECT_EQ(keyOf(form.editor.grid(kMainMenuTab), "MENU_SEND"), "1");
    EXPECT_FALSE(form.editor.pendingChanges());
}

TEST_F(ConversationSwitch, WithoutChangesThereIsNoQuestionAndTheKeyBoxFollowsTheNewGrid) {
    // The reference is read again after the switch, which relies on the editor refilling the same
    // grid object.
    const KeyMapGrid& grid = form.editor.grid(kMainMenuTab);
    EXPECT_EQ(panels.panel(kMainMenuTab).keyText,
              grid.text(grid.currentRow(), Column::KeyAssignment));

    EXPECT_TRUE(switchCustomConversation(form.ctx, 3));

    EXPECT_TRUE(form.texts().empty());
    EXPECT_EQ(form.editor.selectedConversation(), 3);
    EXPECT_EQ(form.editor.scriptSet().messageScript,
              server->scriptPath("SubMsgPlay_Alternate_Custom3.cde"));
    EXPECT_FALSE(form.editor.pendingChanges());
    // A key typed now lands in the row the box shows, of the conversation now edited.
    EXPECT_EQ(panels.panel(kMainMenuTab).keyText,
              grid.text(grid.currentRow(), Column::KeyAssignment));
}

// Only a start-up without its scripts ends the program: a conversation chosen later whose script
// is missing is named, and the one shown stays loaded with its pending changes, before any
// question about discarding them.
TEST_F(ConversationSwitch, AMissingScriptOfTheNewConversationLeavesTheCurrentOneLoaded) {
    for (const char* script : {"Macros_MenuAlternate_Custom2.cdh",
                               "SubMsgPlay_Alternate_Custom2.cde", "SubSetupMenu_Alternate2.cde"}) {
        SCOPED_TRACE(script);
        auto own = ServerInstallation::withSampleScripts();
        TestForm shown(*own);
        ASSERT_TRUE(Form_Load(shown.ctx));
        shown.dialogs.clear();
        const ScriptSet before = shown.editor.scriptSet();
        KeyMapGrid& grid = shown.editor.grid(kMainMenuTab);
        grid.setText(grid.findRow("MENU_NEW", false), Column::KeyAssignment, "77");
        shown.editor.markChanged();
        own->removeScript(script);

        EXPECT_FALSE(switchCustomConversation(shown.ctx, 2));

        EXPECT_EQ(shown.texts(),
                  std::vector<std::string>{"Cannot find " + own->scriptPath(script) + "\r\n" +
                                           builtinText(ids::kFileIsNecessary) +
                                           "\r\nThe key map you were editing stays loaded."});
        EXPECT_FALSE(shown.lifetime.ended());
        EXPECT_EQ(shown.editor.selectedConversation(), 1);
        EXPECT_EQ(shown.editor.scriptSet(), before);
        EXPECT_EQ(keyOf(grid, "MENU_NEW"), "77");
        EXPECT_TRUE(shown.editor.pendingChanges());
    }
}

}  // namespace
}  // namespace tessary
