#pragma once
// The commands of the command line program over one installation, each giving the program's exit
// status. Results go to standard output, every message the window would show to standard error.

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_installation.h"
#include "cli/command_result.h"

namespace tessary::cli {

// The exit statuses, as --help and the README list them.
enum ExitStatus : int {
    kExitOk = 0,                // done; `check`: no findings
    kExitWarnings = 1,          // `check`: warnings only
    kExitRefused = 2,           // the save refuses (or would) the key map; nothing written
    kExitBadInput = 3,          // a key, a key map file or a `set` refused; nothing written
    kExitNoServer = 4,          // the installation or conversation cannot be edited
    kExitWriteFailed = 5,       // a file could not be written; the scripts are as they were
    kExitDeclined = 6,          // a question was answered No (no --yes); nothing done
    kExitJournalPending = 7,    // a command that only reads found an interrupted save pending
    kExitChangedOnDisk = 8,     // the scripts changed on disk since they were read; nothing written
    kExitLocked = 9,            // another process held the server's lock; nothing written
    kExitNotDurable = 10,       // the scripts were replaced, but the disk did not confirm it
    kExitFleetIncomplete = 11,  // `fleet`: a server was refused or failed
    kExitUsage = 64,            // the command line itself is wrong
};

enum class ShowFormat { Text, Json, Csv };

struct SaveOptions {
    bool dryRun = false;
    bool html = false;  // --documents html
    bool pdf = false;   // --documents pdf
};

struct Streams {
    std::ostream& out;
    std::ostream& err;
    CommandResult& result;
    bool json = false;  // the result goes to `out` as JSON, and nothing else does
};

// The exit status of a failed open: an interrupted save pending, or no server to edit.
int openFailure(const Installation& inst);

int runShow(Installation& inst, ShowFormat format, Streams io);
// One conversation's findings; `all` the three in turn (as far as the server offers them).
// `inst` is open on conversation 1 for `all`.
int runCheck(Installation& inst, bool all, Streams io);
int runExport(Installation& inst, const std::string& file, Streams io);
int runApply(Installation& inst, const std::string& file, bool forcePartial,
             const SaveOptions& save, Streams io);
int runSet(Installation& inst, const std::vector<std::string>& assignments, const SaveOptions& save,
           Streams io);
int runReset(Installation& inst, const std::string& name, const SaveOptions& save, Streams io);
int runRestore(Installation& inst, const SaveOptions& save, Streams io);
// A subscriber's walk: each entry is keys typed in one go, then a pause ("-" a pause alone); one
// line per step, or JSON. With `speakFile`, the main menu as spoken goes there as a WAV file.
int runSimulate(Installation& inst, const std::vector<std::string>& entries, bool json,
                const std::string& speakFile, Streams io);

// Every conflict of the loaded conversation on the tabs the server offers, as findings: the
// refusals in the order the save meets them (the first is the one a save shows), then the warnings.
std::vector<Finding> conflictFindings(Installation& inst);

// The names `reset` takes, in the order of the reset menu.
std::vector<std::string> resetNames();

// Saves the edited key map as the Save button does, or with `dryRun` prints the review diff of
// that save and writes nothing. Nothing is written, and the result is unchanged, when no tab
// differs from the scripts as loaded (unless a save is `owed`, as after a restore) or when the
// save would write what the scripts already hold, their checksum values aside.
int saveOrReview(Installation& inst, const SaveOptions& save, Streams io, bool owed = false);

}  // namespace tessary::cli
