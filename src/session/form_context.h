#pragma once
// What the main window's procedures work on and with: the editor state and the services the
// program gives them. The window program owns all of it for the whole run; tests build their own.

#include <string>

#include "host/host_environment.h"
#include "host/program_lifetime.h"
#include "keymap/key_map_editor.h"
#include "platform/dialogs.h"

namespace tessary {

struct FormContext {
    KeyMapEditor& editor;
    HostEnvironment& host;
    Dialogs& dialogs;
    ProgramLifetime& lifetime;
    std::string programFolder;  // where the XML key map document is kept
};

}  // namespace tessary
