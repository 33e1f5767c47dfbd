#pragma once
// The key maps of the server's predefined conversations, carried as data: three stock main menus
// and the standard message playback and after message menus. Each procedure replaces the whole
// content of its grid or grids with its table's rows for the host at hand; nothing reaches the
// scripts until a save.

namespace tessary {

struct KeymapContext;

// Grid 0: the standard main menu (also used by Optional 1, Alternate (N) and the internal mapping).
void ResetMainMenuKeyMapInfo_Standard(KeymapContext& ctx);
// Grid 0: the main menu of Alternate Key Mapping (S).
void ResetMainMenuKeyMapInfo_AlternateS(KeymapContext& ctx);
// Grid 0: the main menu of Alternate Key Mapping (X).
void ResetMainMenuKeyMapInfo_AlternateX(KeymapContext& ctx);
// Grids 1 to 3: the standard playback keys, the same rows under each grid's prefix.
void ResetVCRKeyMapInfo(KeymapContext& ctx);
// Grid 4: the standard after message menu.
void ResetAfterMessageKeyMapInfo(KeymapContext& ctx);

}  // namespace tessary
