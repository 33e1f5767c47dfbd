#pragma once
// What the main window's procedures work on and with: the key map context with the reset commands'
// program folder, and the program's lifetime. The window program owns all of it for the whole
// run; tests build their own.

#include "host/program_lifetime.h"
#include "presets/reset_context.h"

namespace tessary {

struct FormContext : ResetContext {
    ProgramLifetime& lifetime;
};

}  // namespace tessary
