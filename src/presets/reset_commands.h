#pragma once
// The "Reset Key Mappings" commands: each replaces the key maps shown in the main window by those
// of one predefined conversation and marks the key map changed; the scripts are written only by
// the next save. The main menu comes from a predefined table, the playback and after message
// menus from the standard tables or from a stock message script.

#include <string>

namespace tessary {

struct ResetContext;

// The six reset procedures: grids 0 to 4 refilled, the eight setup options ticked (with their
// click effects), then the closing message. The globals grid is never touched.
void ResetKeysToDefault_Standard(ResetContext& ctx);
void ResetKeysToDefault_Optional1(ResetContext& ctx);
void ResetKeysToDefault_AlternateN(ResetContext& ctx);
void ResetKeysToDefault_AlternateS(ResetContext& ctx);
void ResetKeysToDefault_AlternateX(ResetContext& ctx);
void ResetKeysToDefault_InternalQuenmar(ResetContext& ctx);

// The six menu handlers: the item's confirmation (always English) with Yes and No; on Yes the key
// map is marked changed first, so even a reset that gives the same key maps leaves something to
// save, and then the reset runs. No changes nothing.
void mnuResetKeysToStandardConversation_Click(ResetContext& ctx);
void mnuResetKeysToOptionalConversation1_Click(ResetContext& ctx);
void mnuResetKeysToAlternateKeyMappingN_Click(ResetContext& ctx);
void mnuResetKeysToAlternateKeyMappingS_Click(ResetContext& ctx);
void mnuResetKeysToAlternateKeyMappingX_Click(ResetContext& ctx);
void mnuResetKeysToQuenmarInternal_Click(ResetContext& ctx);

// The handler of a menu item by its name ("mnuResetKeysToStandardConversation", ...), for a
// window that connects the items in a loop. False, and nothing happens, for another name.
bool mnuResetKeys_Click(ResetContext& ctx, const std::string& menuItem);

// Where the stock scripts come from: the first four in the server's script folder, the internal
// deployment script in the program's folder.
inline constexpr const char* kOptional1Script = "SubMsgPlay_OptConv1.cde";
inline constexpr const char* kAlternateNScript = "SubMsgPlay_AlternateN.cde";
inline constexpr const char* kAlternateSScript = "SubMsgPlay_AlternateS.cde";
inline constexpr const char* kAlternateXScript = "SubMsgPlay_AlternateX.cde";
inline constexpr const char* kInternalScript = "SubMsgPlay_Alternate_Custom_Internal.cde";

}  // namespace tessary
