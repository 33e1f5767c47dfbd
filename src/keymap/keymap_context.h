#pragma once
// What the key map's loaders, rules, writers and side panels work on and with: the editor state,
// the server installation and the message boxes. Commands above the key map (start-up, save,
// exit) extend it with what only they need.

#include "host/host_environment.h"
#include "keymap/key_map_editor.h"
#include "platform/dialogs.h"

namespace tessary {

struct KeymapContext {
    KeyMapEditor& editor;
    HostEnvironment& host;
    Dialogs& dialogs;
};

}  // namespace tessary
