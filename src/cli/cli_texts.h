/*
 * Names the numbers under which the command line's texts are looked up, so that code can ask for a
 * text without writing its number. Each value is a key into the string resources: changing one
 * here without moving its text there makes the lookup miss or give another message. Being inline,
 * the constants can be included by many source files without clashing when linked.
 */
#pragma once
// The string ids of the command line's own texts (2350-2399, 3100-3149), looked up in the current
// language like every text of the window.

namespace tessary::cli::texts {

inline constexpr long kNoConversationChoice = 2350;
inline constexpr long kKeysTooLong = 2351;
inline constexpr long kUnknownToken = 2352;
inline constexpr long kRowMissingInFile = 2353;
inline constexpr long kNothingWrittenMismatch = 2354;
inline constexpr long kKeyMapFileUnreadable = 2355;
// The values need not run on without gaps: 2356 and 2357 have no name here.
inline constexpr long kNoConflicts = 2358;
inline constexpr long kDryRunNothingWritten = 2359;
inline constexpr long kNoChanges = 2360;
inline constexpr long kResetNotOffered = 2361;
inline constexpr long kAnsweredNo = 2362;
inline constexpr long kKeyMapFileNotWritten = 2363;
inline constexpr long kUnknownSetupOption = 2364;
// This id lies outside both number ranges, so look at the whole list before choosing a new number.
inline constexpr long kRestoreWouldWrite = 2628;
inline constexpr long kUnchanged = 3100;
inline constexpr long kTabNotOffered = 3101;
inline constexpr long kKeyRefusedInRow = 3102;
inline constexpr long kDuplicateToken = 3103;
inline constexpr long kDuplicateTab = 3104;
inline constexpr long kOrderOutOfRange = 3105;
inline constexpr long kNulInFile = 3106;
inline constexpr long kFileTooLarge = 3107;
inline constexpr long kSyntaxError = 3108;
inline constexpr long kRowInvalid = 3109;
inline constexpr long kConversationMismatch = 3110;
inline constexpr long kNeverVoiced = 3111;
inline constexpr long kFolderNotWritable = 3112;
inline constexpr long kFleetSummary = 3113;
inline constexpr long kProgramFolderNotMade = 3114;
inline constexpr long kFleetNoServers = 3115;
inline constexpr long kFleetNotHere = 3116;
inline constexpr long kFleetNotStarted = 3117;

}  // namespace tessary::cli::texts
