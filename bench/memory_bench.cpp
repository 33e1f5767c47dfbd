// Peak memory of the window program: started on the sample server with its scripts padded to a
// size, its window shown, then (for the save) a save with both documents. Next to it the peak of
// an empty Qt main window in a process of its own, in the same run. Each figure is one child
// process: its peak resident set when it is done.
//
//   build/bench/memory_bench                 (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/script_set.h"
#include "keymap/key_map_editor.h"
#include "padded_scripts.h"
#include "session/form_context.h"
#include "support/recording_process_launcher.h"
#include "support/scripted_dialogs.h"
#include "ui/frm_main.h"
#include "ui/program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildOption = "--memory-child=";
std::string g_self;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of samples/ whose registry export names the copy as the root, with the scripts of the
// three custom conversations padded by `factor`.
class PaddedSample {
public:
    explicit PaddedSample(int factor) {
        m_root = fs::temp_directory_path() /
                 ("tessary-memory-" + std::to_string(std::random_device{}()));
        fs::copy(fs::path(TESSARY_SOURCE_DIR) / "samples", m_root, fs::copy_options::recursive);
        const fs::path reg = m_root / "registry.reg";
        std::string text = readAll(reg);
        const std::string key = "\"Root Path\"=\"";
        const auto at = text.find(key);
        if (at == std::string::npos) {
            throw std::runtime_error("no Root Path in the sample registry export");
        }
        const auto end = text.find('"', at + key.size());
        text.replace(at + key.size(), end - at - key.size(), m_root.string() + "/");
        std::ofstream(reg, std::ios::binary | std::ios::trunc) << text;
        const fs::path scripts = m_root / "Localize" / "Scripts";
        for (int conversation = 1; conversation <= 3; ++conversation) {
            const tessary::ConversationScriptNames& names =
                tessary::conversationScriptNames(conversation);
            for (const char* name : {names.menu, names.message, names.setup}) {
                const std::string bytes = tessary::bench::padded(readAll(scripts / name), factor);
                std::ofstream(scripts / name, std::ios::binary | std::ios::trunc) << bytes;
            }
        }
    }
    ~PaddedSample() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

void showAndPaint(QWidget& window) {
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: prints "<peak kB> <bytes of the scripts the program holds>" when done.
int runChild(const std::string& which) {
    int argc = 1;
    char name[] = "memory_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> empty;
    std::unique_ptr<tessary::TessaryProgram> program;
    tessary::ScriptedDialogs dialogs;
    tessary::RecordingProcessLauncher launcher;
    long long scriptBytes = 0;
    if (which == "empty") {
        empty = std::make_unique<QMainWindow>();
        empty->menuBar()->addMenu(QStringLiteral("File"));
        empty->setCentralWidget(new QLabel(QStringLiteral("Tessary")));
        empty->centralWidget()->setFixedSize(774, 476);
        showAndPaint(*empty);
    } else {
        tessary::ProgramServices services;
        services.programFolder = std::getenv("TESSARY_BENCH_PROGRAM_FOLDER");
        services.dialogs = &dialogs;
        services.launcher = &launcher;
        program = std::make_unique<tessary::TessaryProgram>(std::move(services));
        if (!program->start() || !dialogs.shown.empty()) {
            return 1;
        }
        showAndPaint(program->window());
        const tessary::ScriptSet& set = program->context().editor.scriptSet();
        for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
            scriptBytes += static_cast<long long>(fs::file_size(path));
        }
        if (which == "save") {
            tessary::frmMain& window = program->window();
            for (const char* box : {"chkGenerateHelp", "chkGeneratePDF"}) {
                if (auto* check = window.findChild<QCheckBox*>(QLatin1String(box))) {
                    check->setChecked(true);
                }
            }
            program->context().editor.markChanged();
            auto* save = window.findChild<QPushButton*>(QStringLiteral("cmdSave"));
            if (save == nullptr) {
                return 1;
            }
            save->click();
            QCoreApplication::processEvents();
            bool saved = false;
            for (const std::string& text : dialogs.texts()) {
                saved = saved || text.find("updated") != std::string::npos;
            }
            if (!saved) {
                return 1;
            }
        }
    }
    std::printf("%ld %lld\n", peakKilobytes(), scriptBytes);
    std::fflush(stdout);
    std::_Exit(0);
}

struct ChildPeak {
    bool ok = false;
    double peakMiB = 0;
    double scriptsMiB = 0;
};

ChildPeak runChildProcess(const std::string& which) {
    ChildPeak result;
    int out[2];
    if (pipe(out) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Qt's notes about the platform would fill the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string option = kChildOption + which;
    std::vector<char*> argv{g_self.data(), const_cast<char*>(option.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[128];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return result;
    }
    std::istringstream in(text);
    long long peakKb = 0, bytes = 0;
    if (in >> peakKb >> bytes) {
        result.ok = true;
        result.peakMiB = static_cast<double>(peakKb) / 1024.0;
        result.scriptsMiB = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
    return result;
}

// Counters: the program's peak, the empty window's, the three scripts it holds, the goal (three
// times the scripts plus the empty window) and the part of the peak above the empty window per
// byte of script.
void BM_PeakMemory(benchmark::State& state, const char* which) {
    PaddedSample sample(static_cast<int>(state.range(0)));
    setenv("TESSARY_REGISTRY", (sample.root() / "registry.reg").c_str(), 1);
    setenv("TESSARY_BENCH_PROGRAM_FOLDER", sample.root().c_str(), 1);
    ChildPeak program, empty;
    for (auto _ : state) {
        empty = runChildProcess("empty");
        program = runChildProcess(which);
        if (!empty.ok || !program.ok) {
            state.SkipWithError("a child did not show its window (or the save failed)");
            return;
        }
    }
    state.counters["peak_MiB"] = program.peakMiB;
    state.counters["empty_MiB"] = empty.peakMiB;
    state.counters["scripts_MiB"] = program.scriptsMiB;
    state.counters["goal_MiB"] = 3 * program.scriptsMiB + empty.peakMiB;
    if (program.scriptsMiB > 0) {
        state.counters["above_empty_per_script"] =
            (program.peakMiB - empty.peakMiB) / program.scriptsMiB;
    }
}
BENCHMARK_CAPTURE(BM_PeakMemory, Load, "load")->Arg(1)->Arg(1000)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, LoadAndSave, "save")->Arg(1)->Arg(1000)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        return runChild(argv[1] + std::strlen(kChildOption));
    }
    g_self = fs::canonical("/proc/self/exe").string();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
