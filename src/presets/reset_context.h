#pragma once
// What the reset commands work on: the key map context and the program folder, since one reset
// reads a stock script kept beside the program rather than on the server.

#include <string>

#include "keymap/keymap_context.h"

namespace tessary {

struct ResetContext : KeymapContext {
    std::string programFolder;
};

}  // namespace tessary
