// Loading every tab and a whole save with both documents, on the sample server and on the same
// scripts padded to 10 and 100 times their size with other sections; beside each, the floor: the
// file work that no implementation can avoid (reading each script once; for the save also writing
// each file it produces once, crash-safely as every file the server reads is written). And what
// the editor does on every change: finding all conflicts of the conversation again; and a review
// of the save, beside the save itself.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "docs/key_documents.h"
#include "host/busy_indicator.h"
#include "host/clock.h"
#include "host/host_environment.h"
#include "host/program_lifetime.h"
#include "host/script_set.h"
#include "keymap/conflicts.h"
#include "keymap/key_map_editor.h"
#include "padded_scripts.h"
#include "platform/checksum.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "session/form_context.h"
#include "session/review_diff.h"
#include "session/save_sequence.h"
#include "session/save_stamping.h"
#include "session/startup.h"
#include "statistics.h"
#include "support/recording_process_launcher.h"
#include "support/recording_program_lifetime.h"

namespace fs = std::filesystem;
using namespace tessary;

extern char** environ;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class QuietDialogs : public Dialogs {
public:
    void inform(const std::string&, const std::string&) override {}
    bool ask(const std::string&, const std::string&) override { return false; }
};

// A server installation of the sample scripts padded by `factor`, started up.
class Installation {
public:
    explicit Installation(int factor)
        : m_root(fs::temp_directory_path() /
                 ("tessary-save-bench-" + std::to_string(std::random_device{}()))),
          m_host(RegistryAPI(RegFileRegistry::fromBytes(registryExport())), m_dialogs),
          ctx{{{m_editor, m_host, m_dialogs}, (m_root / "program").string()}, m_lifetime},
          services{m_checksum, m_clock, m_busy, m_launcher} {
        const fs::path samples = fs::path(TESSARY_SOURCE_DIR) / "samples";
        fs::create_directories(scriptFolder());
        fs::create_directories(m_root / "program" / "PDFFoldwise");
        for (int conversation = 1; conversation <= 3; ++conversation) {
            const ConversationScriptNames& names = conversationScriptNames(conversation);
            for (const char* name : {names.menu, names.message, names.setup}) {
                writeAll(scriptFolder() / name,
                         bench::padded(readAll(samples / "Localize" / "Scripts" / name), factor));
            }
        }
        for (const char* name : {"Blank_Map_Template_50.htm", "Blank_Map_Template.htm",
                                 "Blank_Map_TemplatePre42.htm"}) {
            fs::copy_file(samples / name, m_root / "program" / name);
        }
        Form_Load(ctx);
        m_editor.setDocumentFlag(DocumentFlag::GenerateHelp, true);
        m_editor.setDocumentFlag(DocumentFlag::GeneratePdf, true);
    }
    ~Installation() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::vector<std::string> scripts() const {
        const ScriptSet& set = m_editor.scriptSet();
        return {set.menuScript, set.messageScript, set.setupScript};
    }
    std::string program(const std::string& name) const {
        return (m_root / "program" / name).string();
    }
    // The registry export as a file, for the command-line program.
    std::string registryFile() const {
        const fs::path path = m_root / "registry.reg";
        if (!fs::exists(path)) {
            writeAll(path, registryExport());
        }
        return path.string();
    }
    void forgetStarts() { m_launcher.started.clear(); }

private:
    fs::path scriptFolder() const { return m_root / "server" / "Localize" / "Scripts"; }
    std::string registryExport() const {
        std::string root = (m_root / "server").string() + "/";
        return "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Meridane]\r\n"
               "\"Version Number\"=dword:00070000\r\n\"Build Number\"=dword:00000001\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Meridane\\CommServer\\1.0]\r\n\"Root Path\"=\"" +
               root + "\"\r\n";
    }

    fs::path m_root;
    QuietDialogs m_dialogs;
    RecordingProgramLifetime m_lifetime;
    KeyMapEditor m_editor;
    HostEnvironment m_host;
    FileScriptChecksum m_checksum;
    SystemClock m_clock;
    NoBusyIndicator m_busy;
    RecordingProcessLauncher m_launcher;

public:
    FormContext ctx;
    SaveServices services;
};

void BM_Load(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LoadKeyMapInfo(server.ctx);
    }
}

// Each script read once.
void BM_LoadFloor(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    const auto scripts = server.scripts();
    for (auto _ : state) {
        for (const std::string& path : scripts) {
            std::string bytes;
            readBytes(path, bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
}

void BM_Save(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        server.ctx.editor.markChanged();
        cmdSave_Click(server.ctx, server.services);
        server.forgetStarts();
    }
}

// Each script read once, and each file the save produces written once: the three scripts, their
// three backup copies, the XML and the HTML document.
void BM_SaveFloor(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    cmdSave_Click(server.ctx, server.services);
    const auto scripts = server.scripts();
    const std::string backup = server.program("Backup") + "/";
    std::vector<std::pair<std::string, std::string>> produced;
    for (const std::string& path : scripts) {
        produced.emplace_back(backup + fileNamePart(path), readAll(path));
    }
    for (const char* name : {"XMLKeyMap.XML", "Conversation Key Mappings.HTM"}) {
        produced.emplace_back(server.program(name), readAll(server.program(name)));
    }
    for (auto _ : state) {
        for (const std::string& path : scripts) {
            std::string bytes;
            readBytes(path, bytes);
            replaceFile(path, bytes);
        }
        for (const auto& [path, bytes] : produced) {
            replaceFile(path, bytes);
        }
    }
}

// What Review and a dry run do: the save's checks and writers into memory, the scripts stamped
// there, and the diff of each against what it holds now, with one key changed.
void BM_Review(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    KeyMapGrid& grid = server.ctx.editor.grid(kMainMenuTab);
    grid.setText(grid.findRow("MENU_NEW", false), Column::KeyAssignment, "9");
    const SystemClock clock;
    for (auto _ : state) {
        const SaveReview review = reviewSave(server.ctx, [&clock](const std::string& bytes) {
            return FileScriptChecksum::compute(checksumSeed(clock.now()), bytes);
        });
        const std::string diff = reviewDiff(review);
        benchmark::DoNotOptimize(diff.data());
    }
}

// Runs the program with its arguments, its output to /dev/null, and waits for its end: false
// when it could not be started or failed.
bool runQuietly(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& a : copies) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// `tessary-cli set --dry-run` of one key, a whole process: start, load, review, diff printed.
void BM_DryRun(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    const std::vector<std::string> args{
        TESSARY_CLI_PROGRAM, "--registry", server.registryFile(), "--program-folder",
        server.program(""),  "set",        "--dry-run",           "main:MENU_NEW=9"};
    for (auto _ : state) {
        if (!runQuietly(args)) {
            state.SkipWithError("the dry run failed");
            break;
        }
    }
}

// Its floor: a process that reads the three scripts through (cat).
void BM_CatScripts(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    std::vector<std::string> args{"cat"};
    for (const std::string& path : server.scripts()) {
        args.push_back(path);
    }
    for (auto _ : state) {
        if (!runQuietly(args)) {
            state.SkipWithError("cat failed");
            break;
        }
    }
}

// One key edited, then every conflict of the six grids found again, as the editor does after each
// change. The first conversation of the sample is its largest.
void BM_ConflictsAfterEdit(benchmark::State& state) {
    Installation server(static_cast<int>(state.range(0)));
    KeyMapGrid& grid = server.ctx.editor.grid(kMainMenuTab);
    const int row = grid.findRow("MENU_HELP", false);
    int rows = 0;
    for (int tab = 0; tab < kGridCount; ++tab) {
        rows += server.ctx.editor.grid(tab).dataRowCount();
    }
    bool flip = false;
    for (auto _ : state) {
        grid.setText(row, Column::KeyAssignment, (flip = !flip) ? "8" : "0");
        const auto conflicts = findConflicts(server.ctx.editor, server.ctx.host);
        benchmark::DoNotOptimize(conflicts.data());
    }
    state.counters["rows"] = rows;
}

// Each of load and save at the four sizes, with the smallest repetition reported too.
void atEverySize(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics("min", bench::smallest);
}

BENCHMARK(BM_ConflictsAfterEdit)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::smallest);
BENCHMARK(BM_Load)->Apply(atEverySize);
BENCHMARK(BM_LoadFloor)->Apply(atEverySize);
BENCHMARK(BM_Save)->Apply(atEverySize);
BENCHMARK(BM_Review)->Apply(atEverySize);
#ifdef TESSARY_CLI_PROGRAM
BENCHMARK(BM_DryRun)->Apply(atEverySize);
BENCHMARK(BM_CatScripts)->Apply(atEverySize);
#endif
BENCHMARK(BM_SaveFloor)->Apply(atEverySize);

}  // namespace

BENCHMARK_MAIN();
