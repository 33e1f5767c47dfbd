#include "docs/task_labels.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(TaskLabels, LabelsOfTokens) {
    struct Case {
        const char* token;
        const char* label;
    } cases[] = {
        {"MENU_NEW", "Hear new messages"},
        {"MENU_MSG_LOCATOR", "Find messages*"},
        {"MENU_BROADCAST_MESSAGE_ADMIN", "Broadcast message administrator"},
        // the lookup is made in capitals
        {"menu_new", "Hear new messages"},
        {"Body_Pause", "Pause/Resume"},
        // playback actions carry the same label in the three portions...
        {"HEADER_SPEED_NORMAL", "Reset playback speed"},
        {"BODY_SPEED_NORMAL", "Reset playback speed"},
        // ...except this one, whose label is spelled so in the generator's documents
        {"FOOTER_SPEED_NORMAL", "Reset playbak speed"},
        {"HEADER_RETURN_CALL", "Call the subscriber*"},
        {"FOOTER_SKIP_TO_START_OF_MESSAGE", "Jump to message body"},
        {"BODY_FF_TO_START", "Restart message"},
        {"MSGMENU_LIVE_REPLY", "Call the sender (Live Reply)"},
        {"MSGMENU_FAX", "Deliver e-mail/fax to fax machine*"},
        {"MSGMENU_NEXT", "Save as is"},
        {"MESSAGE_SETTINGS_PRIVATE_LIST", "Private lists"},
        {"MAIN_MESSAGE_SETTINGS", "Message Settings"},
        // actions the label list leaves out take the catalogue's action names
        {"GLOBAL_SPEED_INCREASE", "Increase Speed and Save"},
        {"GLOBAL_SPEED_DECREASE", "Decrease Speed and Save"},
        {"HEADER_FORWARD_MSG_NO_INTROS", "Forward without Voice Introductions"},
        {"BODY_FORWARD_MSG_NO_INTROS", "Forward without Voice Introductions"},
        {"FOOTER_FORWARD_MSG_NO_INTROS", "Forward without Voice Introductions"},
        {"MSGMENU_FORWARD_MSG_NO_INTROS", "Forward without Voice Introductions"},
        // no action
        {"PAUSE", kInvalidKeyNameLabel},
        {"HEADER_", kInvalidKeyNameLabel},
        {"HEADER_MENU_NEW", kInvalidKeyNameLabel},
        {"MSGMENU_PAUSE", kInvalidKeyNameLabel},
        {"MSGMENU_HELP", kInvalidKeyNameLabel},
        {" MENU_NEW", kInvalidKeyNameLabel},
        {"", kInvalidKeyNameLabel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(taskLabel(c.token, true), c.label) << c.token;
    }
}

TEST(TaskLabels, GotoFeatureLabelDependsOnTheHost) {
    for (const char* token :
         {"HEADER_GOTO_ENABLE", "BODY_GOTO_ENABLE", "FOOTER_GOTO_ENABLE", "MSGMENU_GOTO_ENABLE"}) {
        EXPECT_EQ(taskLabel(token, true), "Play message by number") << token;
        EXPECT_EQ(taskLabel(token, false), "Play message by number (saved messages only)") << token;
    }
    EXPECT_STREQ(gotoEnableLabel(true), "Play message by number");
    EXPECT_STREQ(gotoEnableLabel(false), "Play message by number (saved messages only)");
    // the other goto actions keep their label on every host
    EXPECT_EQ(taskLabel("MSGMENU_GOTO_JUMPBACK", false), "Play previous saved message");
    EXPECT_EQ(taskLabel("BODY_GOTO_JUMPFORWARD", true), "Play next saved message");
}

}  // namespace
}  // namespace tessary
