#pragma once
// The Setup tab's eight options back into the setup script, and its two sections of the key map
// documents.

#include "keymap/writers_output.h"

namespace tessary {

struct KeymapContext;

// Writes the eight options into the save's script edits: the option's digit in double quotes when
// ticked, two double quotes when not. Nothing on servers without the Setup tab; a setup script
// that is gone is reported and left alone.
void SaveSetupInfo(KeymapContext& ctx, SaveOutput& out);

// The "Setup Menu" and "Message Settings Menu" sections (servers from 5.0.0.1 on), then the end
// of the XML document. Does nothing without documents. Always true.
bool SaveSetupMenuKeyInfo(KeymapContext& ctx, KeyDocumentSink* documents);

}  // namespace tessary
