// tessary-cli: the key map editor's procedures from a command line, for scripts and remote shells.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/fleet.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows_text.h"
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tessary::cli {

namespace {

constexpr const char* kExitCodes = R"(Exit status:
  0   done; check: no findings
  1   check: warnings only
  2   the save refuses the key map (check: would refuse); nothing written
  3   a key, a key map file or a set argument refused; nothing written
  4   the server, its scripts or the conversation cannot be edited
  5   a file could not be written; the scripts are as they were
  6   a question was answered No (give --yes); nothing done
  7   check, show, export or a dry run found an interrupted save pending; a save or
      the window completes it
  8   the scripts changed on disk since they were read; nothing written
  9   another process was writing the server's scripts; nothing written
  10  the scripts were replaced, but the disk did not confirm they will survive a
      power loss
  11  fleet: a server was refused or its command failed
  64  the command line is wrong
With --json, one JSON object on standard output tells the outcome (changed, unchanged,
refused, failed, skipped), the files written and every finding with its code.
)";

std::string versionText() {
    return "tessary-cli " + std::to_string(TESSARY_VERSION_MAJOR) + "." +
           std::to_string(TESSARY_VERSION_MINOR) + " Build " +
           std::to_string(TESSARY_VERSION_REVISION);
}

// "html,pdf": which documents the save writes. False for another word.
bool parseDocuments(const std::vector<std::string>& words, SaveOptions* save) {
    // Words are compared exactly, so "HTML" is refused. Empty words are passed over, and naming a
    // document twice has no further effect.
    for (const std::string& word : words) {
        if (word == "html") {
            save->html = true;
        } else if (word == "pdf") {
            save->pdf = true;
        } else if (!word.empty()) {
            return false;
        }
    }
    return true;
}

int run(std::vector<std::string> args) {
    CLI::App app{
        "Checks, shows, exports and applies the key maps of an Orlune server's custom "
        "conversations, with the procedures of the Tessary window.",
        "tessary-cli"};
    app.footer(kExitCodes);
    app.set_version_flag("--version", versionText());
    app.require_subcommand(1);
    app.fallthrough();

    InstallationOptions options;
    SaveOptions save;
    std::vector<std::string> documents;
    app.add_option("--registry", options.registryFile,
                   "Registry export (.reg) naming the server; default $TESSARY_REGISTRY, else "
                   "registry.reg in the program folder (on Windows: the system registry)");
    app.add_option("--program-folder", options.programFolder,
                   "Folder of templates, documents, backups and language libraries; default the "
                   "program's own folder");
    app.add_option("--conversation", options.conversation, "Custom conversation 1, 2 or 3")
        ->check(CLI::Range(1, 3));
    app.add_flag("--yes", options.answerYes,
                 "Answer Yes to every question the window would ask (not the offer to show the "
                 "HTML document)");
    app.add_flag("--open", options.openViewer,
                 "Show the HTML key map document after a save that made it");
    bool json = false;
    app.add_flag("--json", json,
                 "Print the result as one JSON object on standard output (messages stay on "
                 "standard error)");
    app.add_option("--documents", documents, "Key map documents a save writes: html, pdf")
        ->delimiter(',');

    auto* check = app.add_subcommand("check", "Run the save's rules and the conflict warnings");
    bool all = false;
    check->add_flag("--all", all, "Check all three custom conversations");

    auto* show = app.add_subcommand("show", "Print every tab's rows and the setup options");
    std::string format = "text";
    show->add_option("--format", format, "text, json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}));

    auto* exportCmd = app.add_subcommand("export", "Write the key map file (JSON) of the key map");
    std::string exportFile;
    exportCmd->add_option("FILE", exportFile, "Key map file to write, - for standard output")
        ->required();

    auto* apply = app.add_subcommand("apply", "Set the rows of a key map file, then save");
    std::string applyFile;
    bool forcePartial = false;
    apply->add_option("FILE", applyFile, "Key map file to read")->required();
    apply->add_flag("--force-partial", forcePartial,
                    "Apply the rows that match even when the file and the server differ");

    auto* set =
        app.add_subcommand("set", "Set keys (TAB:TOKEN=KEYS, setup:OPTION=on|off), then save");
    std::vector<std::string> assignments;
    set->add_option("ASSIGNMENT", assignments, "TAB:TOKEN=KEYS or setup:OPTION=on|off")->required();

    auto* reset = app.add_subcommand("reset", "Reset to a predefined conversation, then save");
    std::string resetName;
    reset->add_option("NAME", resetName, "The predefined conversation")
        ->required()
        ->check(CLI::IsMember(resetNames()));

    auto* restore =
        app.add_subcommand("restore", "Copy the backed-up scripts back to the server, then save");

    auto* simulate = app.add_subcommand(
        "simulate", "Walk the key map as a subscriber: one line per step, saved or not");
    std::vector<std::string> walkKeys;
    bool walkJson = false;
    std::string speakFile;
    simulate->add_option("KEYS", walkKeys,
                         "Keys typed in one go, then a pause (1 7: a 1, a pause, a 7); - for a "
                         "pause alone");
    simulate->add_flag("--json", walkJson, "The steps as JSON");
    simulate->add_option("--speak", speakFile, "Write the main menu as spoken to this WAV file");
    auto* fleet = app.add_subcommand(
        "fleet", "Run one command on many servers: fleet [SERVER.reg...] -- COMMAND [ARG...]");
    FleetOptions fleetOptions;
    fleet->add_option("SERVER", fleetOptions.registries, "Registry exports of the servers");
    fleet->add_option("--inventory", fleetOptions.inventory,
                      "File of servers, one a line: NAME REGISTRY, or REGISTRY");
    fleet->add_option("--folders", fleetOptions.folders,
                      "Folder of the servers' program folders (FOLDERS/NAME, created); default "
                      "tessary");
    fleet->add_option("--jobs", fleetOptions.jobs, "Servers worked on at once; default 1")
        ->check(CLI::Range(1, 256));
    // The command after "--" is the servers', not ours: it is taken off before parsing.
    if (const auto dashes = std::find(args.begin(), args.end(), "--");
        dashes != args.end() && std::find(args.begin(), dashes, "fleet") != dashes) {
        fleetOptions.command.assign(dashes + 1, args.end());
        args.erase(dashes, args.end());
    }

    for (CLI::App* cmd : {apply, set, reset, restore}) {
        cmd->add_flag("--dry-run", save.dryRun, "Print what would change and write nothing");
    }

    CommandResult result;
    // Until the command line is parsed, a --json anywhere in it is taken at its word.
    bool printJson = std::find(args.begin(), args.end(), "--json") != args.end();
    const auto finish = [&](int status) {
        if (printJson) {
            std::cout << resultJson(result, status)
                             .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                      << '\n'
                      << std::flush;
        }
        return status;
    };
    try {
        std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, printJson ? std::cerr : std::cout, std::cerr);
        return code == 0 ? kExitOk : finish(kExitUsage);
    }
    printJson = json;
    if (simulate->parsed() && json) {
        // The walk's own JSON is its result.
        walkJson = true;
        printJson = false;
    }
    if (!parseDocuments(documents, &save)) {
        std::cerr << "--documents takes html and pdf\n";
        return finish(kExitUsage);
    }
    for (const CLI::App* cmd : app.get_subcommands()) {
        result.command = cmd->get_name();
    }
    if (fleet->parsed()) {
        fleetOptions.json = json;
        if (app.count("--conversation") > 0) {
            fleetOptions.passed = {"--conversation", std::to_string(options.conversation)};
        }
        if (options.answerYes) {
            fleetOptions.passed.push_back("--yes");
        }
        for (const std::string& word : documents) {
            fleetOptions.passed.push_back("--documents");
            fleetOptions.passed.push_back(word);
        }
        return runFleet(fleetOptions, std::cout, std::cerr);
    }

    const Streams io{std::cout, std::cerr, result, json};
    options.readOnly = check->parsed() || show->parsed() || exportCmd->parsed() ||
                       simulate->parsed() || save.dryRun;
    if (check->parsed() && all) {
        options.conversation = 1;
    }
    Installation inst(options, std::cerr);
    const bool opened = inst.open();
    result.scriptFolder = inst.host().strGetScriptPath();
    result.edition = editionName(inst.host().hostVersion());
    result.version = inst.host().hostVersion().VersionText;
    result.conversation = options.conversation;
    if (!opened) {
        result.skipped = inst.conversationNotOffered();
        return finish(openFailure(inst));
    }
    const auto runCommand = [&]() -> int {
        if (check->parsed()) {
            return runCheck(inst, all, io);
        }
        if (show->parsed()) {
            const ShowFormat f = format == "json"  ? ShowFormat::Json
                                 : format == "csv" ? ShowFormat::Csv
                                                   : ShowFormat::Text;
            return runShow(inst, f, io);
        }
        if (exportCmd->parsed()) {
            return runExport(inst, exportFile, io);
        }
        if (apply->parsed()) {
            return runApply(inst, applyFile, forcePartial, save, io);
        }
        if (set->parsed()) {
            return runSet(inst, assignments, save, io);
        }
        if (simulate->parsed()) {
            if (walkKeys.empty() && speakFile.empty()) {
                std::cerr << "simulate takes KEYS, --speak FILE or both\n";
                return kExitUsage;
            }
            return runSimulate(inst, walkKeys, walkJson, speakFile, io);
        }
        if (reset->parsed()) {
            return runReset(inst, resetName, save, io);
        }
        return runRestore(inst, save, io);
    };
    return finish(runCommand());
}

std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
    // The narrow arguments are in the ANSI code page; the core's paths are UTF-8.
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    // Counting starts at 1 to leave out the program name. If the split failed, wide is null and
    // the list stays empty, which run then reports as a missing command.
    for (int i = 1; wide && i < count; ++i) {
        args.push_back(windows::toUtf8(wide[i]));
    }
    // CommandLineToArgvW returns the pointers and their texts as one block owned by the caller, so
    // this single call releases it; the arguments were already copied into args. A null pointer is
    // accepted.
    LocalFree(wide);
    // Messages are UTF-8 text; a diff and a key map file keep their bytes as they are.
    SetConsoleOutputCP(CP_UTF8);
    // In text mode the runtime would write each line feed as a carriage return and line feed,
    // changing the bytes of an export sent to standard output.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return args;
#else
    return {argv + 1, argv + argc};
#endif
}

}  // namespace

}  // namespace tessary::cli

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A run of the command line is short and holds its scripts a few times over: memory it frees
    // is kept for its next allocations instead of handed back and faulted in afresh.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 1024 * 1024);
#endif
    return tessary::cli::run(tessary::cli::arguments(argc, argv));
}
