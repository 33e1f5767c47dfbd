#pragma once
// The result of one command on one server, for the programs that roll a key map out to many
// (--json): what was asked, what became of it, the files written and every finding, each with a
// code that stays the same across versions. Messages still go to standard error as they are shown.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessary::cli {

enum class Outcome { Changed, Unchanged, Refused, Failed, Skipped };

const char* outcomeName(Outcome outcome);

// The codes of findings, as the man page lists them; those of the key map rules come with the
// rules (keyMapRule).
namespace code {
inline constexpr const char* kKeyTooLong = "key-too-long";
inline constexpr const char* kKeyRefused = "key-refused";
inline constexpr const char* kUnknownToken = "unknown-token";
inline constexpr const char* kUnknownSetupOption = "unknown-setup-option";
inline constexpr const char* kRowMissing = "row-missing";
inline constexpr const char* kTabNotOffered = "tab-not-offered";
inline constexpr const char* kDuplicateToken = "duplicate-token";
inline constexpr const char* kDuplicateTab = "duplicate-tab";
inline constexpr const char* kOrderOutOfRange = "order-out-of-range";
inline constexpr const char* kNeverVoiced = "never-voiced";
inline constexpr const char* kConversationMismatch = "conversation-mismatch";
inline constexpr const char* kFileUnreadable = "file-unreadable";
inline constexpr const char* kFileTooLarge = "file-too-large";
inline constexpr const char* kFileSyntax = "file-syntax";
inline constexpr const char* kFileInvalid = "file-invalid";
inline constexpr const char* kFolderNotWritable = "folder-not-writable";
}  // namespace code

struct Finding {
    std::string code;
    bool warning = false;
    std::string tab;  // "main" ... "setup"; "" for none
    std::string token;
    std::string keys;
    std::string actions;
    std::string file;  // a key map file
    int line = 0;      // in the file, from 1; 0 when not known
    int column = 0;
    std::string message;   // as shown, in the user's language
    int conversation = 0;  // `check --all`: the conversation of a conflict
};

struct CommandResult {
    std::string command;
    bool dryRun = false;
    // Set by the command where the exit status does not tell (changed against unchanged).
    bool unchanged = false;
    // The server does not offer what was asked for (another conversation): nothing to do there.
    bool skipped = false;
    std::string scriptFolder;
    std::string edition;
    std::string version;
    int conversation = 0;
    std::vector<std::string> scripts;    // written, or with --dry-run would be
    std::vector<std::string> backups;    // the same
    std::vector<std::string> documents;  // the same
    std::vector<Finding> findings;
    std::string diff;       // --dry-run: what the save would change
    nlohmann::json keyMap;  // show and export to standard output
};

// The outcome of a command that ended with `exitStatus`.
Outcome outcomeOf(const CommandResult& result, int exitStatus);

nlohmann::json resultJson(const CommandResult& result, int exitStatus);

}  // namespace tessary::cli
