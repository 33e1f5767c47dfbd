#pragma once
// What the main window's procedures work on and with: the key map context with the reset commands'
// program folder, and the program's lifetime. The window program owns all of it for the whole
// run; tests build their own.

#include <chrono>

#include "host/program_lifetime.h"
#include "platform/server_lock.h"
#include "presets/reset_context.h"

namespace tessary {

struct FormContext : ResetContext {
    ProgramLifetime& lifetime;
    // A command that only reads (the command line's check, show, export and dry runs): an
    // interrupted save is reported, never completed, and nothing is written.
    bool readOnly = false;
    // Set when such a command found an interrupted save pending.
    bool interruptedSavePending = false;
    // How long a save or a restore waits for another process's of the same server.
    std::chrono::milliseconds lockWait = kLockWait;
    // A command that loads, edits and saves at once (the command line) holds the server's lock
    // from its load on: two of them on one server then run one after the other instead of the
    // second being refused for scripts changed since its load. Null in the window, which edits
    // for hours.
    ServerLock* commandLock = nullptr;
    // Set when the start-up could not take that lock.
    bool lockRefused = false;
    // Set when a lock file could not be made at all (a folder that may not be written, or is not
    // there): a write failure, not another writer.
    bool lockUnwritable = false;
};

}  // namespace tessary
