#pragma once
// fleet: one command run on many servers, each by a process of its own (the core keeps one server
// per process) with its own program folder, a few at a time, and one result per server.

#include <ostream>
#include <string>
#include <vector>

namespace tessary::cli {

struct FleetOptions {
    // Registry exports, one per server: a server is named by its file's name without ".reg".
    std::vector<std::string> registries;
    // A file of servers, one a line: "NAME REGISTRY" or "REGISTRY"; "#" starts a comment.
    std::string inventory;
    // Each server's program folder (documents, backups, its result and messages) is FOLDERS/NAME,
    // created when missing.
    std::string folders = "tessary";
    int jobs = 1;
    bool json = false;
    // Options given to every server's command (--conversation, --yes, --documents).
    std::vector<std::string> passed;
    // The command and its arguments.
    std::vector<std::string> command;
};

// The file names of a server's result and messages in its program folder.
inline constexpr const char* kFleetResultName = "tessary-cli.json";
inline constexpr const char* kFleetMessagesName = "tessary-cli.log";

// Runs the command on every server, prints a line per server ("NAME: changed") and the summary
// ("130 changed, 20 unchanged, 50 refused, 0 skipped, 0 failed"), or with `json` one array of the
// servers' results. The exit status: 0 when no server refused or failed.
int runFleet(const FleetOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tessary::cli
