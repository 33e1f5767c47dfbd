/*
 * Runs one command on many servers, each in a child process of this program, and sums up the
 * outcomes. The server list is checked first, then each server gets a folder, the children run
 * with a bounded number at once, and last their result files are read back. One vector of Server
 * records carries the state through these stages, and results are reported in its order, not in
 * the order children end. A server whose folder or start fails keeps a problem text and counts as
 * failed, while the others go on. On Windows the command is refused.
 */
#include "cli/fleet.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command_result.h"
#include "cli/commands.h"
#include "i18n/localize.h"
#include "i18n/string_ids.h"
#include "keymap/conflict_texts.h"
#include "platform/files.h"
#include "platform/text_case.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it hands the children this process's environment.
extern char** environ;
#endif

namespace tessary::cli {

#ifdef _WIN32

// A Windows server is one machine with its own registry: its command is run there.
int runFleet(const FleetOptions& /*options*/, std::ostream& /*out*/, std::ostream& err) {
    err << mymyLoadString(ids::kFleetNotHere) << '\n';
    return kExitUsage;
}

#else

namespace {

using nlohmann::json;

// One server's way through the run: gathering sets name and registry, runFleet() the folder,
// runAll() the status or the problem, and the last pass the result. A non-empty problem keeps the
// server from being started and its result file from being read.
struct Server {
    std::string name;
    std::string registry;
    std::string folder;
    int status = -1;      // the command's exit status; -1 when it did not run or was killed
    json result;          // its --json result; null when it gave none
    std::string problem;  // why it did not run
};

Server named(std::string name, std::string registry) {
    Server s;
    s.name = std::move(name);
    s.registry = std::move(registry);
    return s;
}

std::string serverName(const std::string& registry) {
    std::string name = fileNamePart(registry);
    // "north.reg" gives "north". A bare ".reg" is kept, since cutting it would leave no name, and
    // so is "north.REG", as the test is case-sensitive.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".reg") == 0) {
        name.resize(name.size() - 4);
    }
    return name;
}

// The servers of the inventory and of the command line, in that order; false (said why) for an
// inventory that cannot be read or a name given twice.
bool gatherServers(const FleetOptions& options, std::vector<Server>& servers, std::ostream& err) {
    if (!options.inventory.empty()) {
        std::string text;
        if (const WriteResult r = readBytes(options.inventory, text); !r) {
            err << r.named(options.inventory).text() << '\n';
            return false;
        }
        std::istringstream lines(text);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            // Without a '#', find() gives npos and the whole line stays. A registry path in the
            // inventory can therefore hold neither '#' nor white space.
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;) {
                fields.push_back(word);
            }
            if (fields.empty()) {
                continue;
            }
            if (fields.size() > 2) {
                err << options.inventory << ":" << number << ": NAME REGISTRY, or REGISTRY\n";
                return false;
            }
            // The registry is the last field in both forms: "north a.reg" has its name in front,
            // "a.reg" takes the name "a" from the file.
            const std::string registry = fields.back();
            servers.push_back(
                named(fields.size() == 2 ? fields[0] : serverName(registry), registry));
        }
    }
    for (const std::string& registry : options.registries) {
        servers.push_back(named(serverName(registry), registry));
    }
    std::map<std::string, int> seen;
    for (const Server& s : servers) {
        // The name becomes one folder below the fleet's folder, so it must not be empty, step
        // upwards or contain a separator.
        if (s.name.empty() || s.name == "." || s.name == ".." ||
            s.name.find_first_of("/\\") != std::string::npos) {
            err << "\"" << s.name << "\" is not a server name\n";
            return false;
        }
        // Two servers of one name would share a folder and overwrite each other's result and
        // messages.
        if (++seen[s.name] > 1) {
            err << "the server name \"" << s.name << "\" is given twice\n";
            return false;
        }
    }
    return true;
}

// Whether a file of the program's own folder belongs in each server's program folder: the HTML
// templates of the documents and the language libraries of the messages.
bool sharedFile(const std::string& name) {
    const std::string upper = toUpperAscii(name);
    const auto ends = [&upper](const std::string& end) {
        return upper.size() > end.size() &&
               upper.compare(upper.size() - end.size(), end.size(), end) == 0;
    };
    // A prefix and an ending must both match, in any case of the ASCII letters: "Tessary_de.dll"
    // is shared, "other.dll" is not.
    return (upper.rfind("BLANK_MAP_TEMPLATE", 0) == 0 && ends(".HTM")) ||
           (upper.rfind("TESSARY_", 0) == 0 && ends(".DLL"));
}

// A program folder made for a server gets the templates and language libraries of the program's
// own folder, so that its documents and messages are as the program's own would be.
void furnish(const std::string& folder, const std::string& ownFolder) {
    for (const std::string& name : listFolder(ownFolder)) {
        // A file already in the server's folder is kept, not replaced.
        if (sharedFile(name) && fileExists(joinPath(ownFolder, name)) &&
            !fileExists(joinPath(folder, name))) {
            copyFile(joinPath(ownFolder, name), joinPath(folder, name));
        }
    }
}

std::string ownProgram() {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink() adds no terminating null, so the string is built from the returned length. The
    // plain name stands in when the link cannot be read.
    return n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : "tessary-cli";
}

// Starts the server's command with its result and messages going to files in its program folder.
// The child's pid, or -1 with `error` set to why it could not be started (its program or one of
// the files it writes into).
pid_t start(const std::string& program, const FleetOptions& options, Server& server, int& error) {
    // The server's own options come first, then the options passed on, then the command with its
    // arguments.
    std::vector<std::string> args = {
        program, "--registry", server.registry, "--program-folder", server.folder, "--json"};
    args.insert(args.end(), options.passed.begin(), options.passed.end());
    args.insert(args.end(), options.command.begin(), options.command.end());
    // argv points into the strings of args, so args must not change or go away before the spawn.
    // The closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string out = joinPath(server.folder, kFleetResultName);
    const std::string log = joinPath(server.folder, kFleetMessagesName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is empty, so a child cannot wait on the terminal. Truncating the two output
    // files removes what an earlier run left in them.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn() returns the error number itself, which is why it is kept here and errno is not
    // read.
    error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void runAll(const FleetOptions& options, std::vector<Server>& servers) {
    const std::string program = ownProgram();
    // A job count below 1 is taken as 1; with 0 the loop below could not make room for a child.
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, options.jobs));
    // The pointers lead into the servers vector, which must not grow or shrink while children run.
    std::map<pid_t, Server*> running;
    // Waits for any child to end and records its status. False means that waitpid() gave no child,
    // which stops the loops below; a child not in the map is passed over with true.
    const auto reapOne = [&running] {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        const auto it = running.find(pid);
        if (pid <= 0 || it == running.end()) {
            return pid > 0;
        }
        // A child killed by a signal has no exit status and gets -1.
        it->second->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        running.erase(it);
        return true;
    };
    for (Server& server : servers) {
        if (!server.problem.empty()) {
            continue;
        }
        // Room is made before each start: with two jobs, the third server starts once either of
        // the first two has ended.
        while (running.size() >= jobs && reapOne()) {
        }
        int error = 0;
        const pid_t pid = start(program, options, server, error);
        if (pid < 0) {
            server.problem = mymyLoadString(ids::kFleetNotStarted) + ": " + program + ": " +
                             std::strerror(error);
            continue;
        }
        running[pid] = &server;
    }
    // All servers have been started or given up by now; the children still running are collected
    // here.
    while (!running.empty() && reapOne()) {
    }
}

Outcome outcomeOfServer(const Server& server) {
    if (server.result.is_object() && server.result.contains("outcome")) {
        const std::string name = server.result["outcome"].get<std::string>();
        // The child's own word is matched against the names outcomeName() gives. Failed is not
        // tried, since a missing or unknown word ends there too.
        for (Outcome o :
             {Outcome::Changed, Outcome::Unchanged, Outcome::Refused, Outcome::Skipped}) {
            if (name == outcomeName(o)) {
                return o;
            }
        }
    }
    return Outcome::Failed;
}

}  // namespace

int runFleet(const FleetOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<Server> servers;
    if (!gatherServers(options, servers, err)) {
        return kExitUsage;
    }
    if (servers.empty()) {
        err << mymyLoadString(ids::kFleetNoServers) << '\n';
        return kExitUsage;
    }
    // A fleet within a fleet is refused before any folder is made.
    if (options.command.empty() || options.command.front() == "fleet") {
        err << "fleet needs a command after --, e.g. fleet servers/*.reg -- apply keymap.json\n";
        return kExitUsage;
    }
    // The result is not looked at here: if this folder is missing, making the servers' folders
    // below fails and is reported for each.
    createFolder(options.folders);
    const std::string ownFolder = folderPart(ownProgram());
    for (Server& server : servers) {
        server.folder = joinPath(options.folders, server.name);
        // Asked before createFolder(), because afterwards a new folder cannot be told from an old
        // one, and only a new one is furnished.
        const bool existed = folderExists(server.folder);
        if (const WriteResult r = createFolder(server.folder); !r || !folderExists(server.folder)) {
            server.problem =
                mymyLoadString(ids::kProgramFolderNotMade) + ": " + r.named(server.folder).text();
        } else if (!existed) {
            furnish(server.folder, ownFolder);
        }
    }
    runAll(options, servers);

    std::map<Outcome, int> counts;
    json results = json::array();
    for (Server& server : servers) {
        std::string text;
        // A server that did not start is skipped, as its folder may still hold the result of an
        // earlier run.
        if (server.problem.empty() && readBytes(joinPath(server.folder, kFleetResultName), text)) {
            // Parsing without exceptions marks bad text as discarded. An empty file, as from a
            // child killed early, thus becomes null and counts as failed.
            server.result = json::parse(text, nullptr, false);
            if (server.result.is_discarded()) {
                server.result = nullptr;
            }
        }
        const Outcome outcome = outcomeOfServer(server);
        ++counts[outcome];
        // The entry starts as the child's whole result; the fleet's fields are then added,
        // replacing its outcome and exit status.
        json entry = server.result.is_object() ? server.result : json::object();
        entry["name"] = server.name;
        entry["registry"] = server.registry;
        entry["programFolder"] = server.folder;
        entry["outcome"] = outcomeName(outcome);
        entry["exitStatus"] = server.status;
        if (!server.problem.empty()) {
            entry["problem"] = server.problem;
        }
        results.push_back(entry);
        if (options.json) {
            continue;
        }
        out << server.name << ": " << outcomeName(outcome);
        if (outcome == Outcome::Refused || outcome == Outcome::Failed) {
            out << " (exit " << server.status << ", " << joinPath(server.folder, kFleetMessagesName)
                << ")";
        }
        out << '\n';
        if (!server.problem.empty()) {
            err << server.name << ": " << server.problem << '\n';
        }
        if (outcome == Outcome::Refused && server.result.is_object()) {
            for (const json& f : server.result.value("findings", json::array())) {
                if (f.value("severity", "") == "error") {
                    err << server.name << ": " << f.value("message", "") << '\n';
                }
            }
        }
    }
    // The order of the numbers is fixed by the placeholders of the text. An outcome that never
    // occurred is made by the map as 0.
    const std::string summary = fillPlaceholders(
        mymyLoadString(ids::kFleetSummary),
        {std::to_string(counts[Outcome::Changed]), std::to_string(counts[Outcome::Unchanged]),
         std::to_string(counts[Outcome::Refused]), std::to_string(counts[Outcome::Skipped]),
         std::to_string(counts[Outcome::Failed])});
    if (options.json) {
        // Bytes that are not valid UTF-8 are replaced, where the default would throw. The summary
        // goes to the other stream, so that this one holds JSON alone.
        out << results.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
        err << summary << '\n';
    } else {
        out << summary << '\n';
    }
    out.flush();
    // Skipped servers do not make the fleet incomplete: five changed and two skipped give kExitOk,
    // one refused among them does not.
    return counts[Outcome::Refused] + counts[Outcome::Failed] > 0 ? kExitFleetIncomplete : kExitOk;
}

#endif

}  // namespace tessary::cli
