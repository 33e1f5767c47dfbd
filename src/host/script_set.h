#pragma once
// The three conversation scripts of the selected custom conversation.

#include <string>

namespace tessary {

struct ScriptSet {
    std::string menuScript;     // main menu and globals
    std::string messageScript;  // message header, body, footer and the after message menu
    std::string setupScript;    // setup menu options; "" when the Setup tab is not offered

    bool operator==(const ScriptSet&) const = default;
};

// One script as it was read: its wide digest, empty when it could not be read.
struct ScriptDigest {
    std::string path;
    std::string digest;
    bool operator==(const ScriptDigest&) const = default;
};

struct ConversationScriptNames {
    const char* menu;
    const char* message;
    const char* setup;
};

// The file names of custom conversation 1, 2 or 3 (the user sees "Tessary", "Tessary 2",
// "Tessary 3"). Any other number is taken as 3.
const ConversationScriptNames& conversationScriptNames(int conversation);

}  // namespace tessary
