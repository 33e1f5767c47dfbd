#pragma once
// The string ids of the command line's own texts (2350-2399), looked up in the current language
// like every text of the window.

namespace tessary::cli::texts {

inline constexpr long kNoConversationChoice = 2350;
inline constexpr long kKeysTooLong = 2351;
inline constexpr long kUnknownToken = 2352;
inline constexpr long kRowMissingInFile = 2353;
inline constexpr long kNothingWrittenMismatch = 2354;
inline constexpr long kKeyMapFileUnreadable = 2355;
inline constexpr long kNoConflicts = 2358;
inline constexpr long kDryRunNothingWritten = 2359;
inline constexpr long kNoChanges = 2360;
inline constexpr long kResetNotOffered = 2361;
inline constexpr long kAnsweredNo = 2362;
inline constexpr long kKeyMapFileNotWritten = 2363;
inline constexpr long kUnknownSetupOption = 2364;
inline constexpr long kRestoreWouldWrite = 2628;

}  // namespace tessary::cli::texts
