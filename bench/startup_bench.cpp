// Start-up of the window program: the time from a process's start to its main window shown and
// painted, the program with every grid loaded from the sample server next to an empty Qt main
// window of the same size, in the same run. Each iteration starts this benchmark again as a child
// that builds one of the two windows and reports the moment it was shown. The same two windows
// are also timed inside one process, where the Qt start-up both share is left out.
//
//   build/bench/startup_bench                (offscreen unless QT_QPA_PLATFORM says otherwise)
//   DISPLAY=:99 QT_QPA_PLATFORM=xcb build/bench/startup_bench

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "statistics.h"
#include "support/scripted_dialogs.h"
#include "ui/frm_main.h"
#include "ui/program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildOption = "--startup-child=";
std::string g_self;  // this program, for the child runs

std::int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A copy of samples/ in a temporary folder whose registry export names the copy as the root.
class SampleCopy {
public:
    SampleCopy() {
        std::random_device rd;
        m_root = fs::temp_directory_path() / ("tessary-bench-" + std::to_string(rd()));
        fs::copy(fs::path(TESSARY_SOURCE_DIR) / "samples", m_root, fs::copy_options::recursive);
        const fs::path reg = m_root / "registry.reg";
        std::ifstream in(reg, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string key = "\"Root Path\"=\"";
        const auto at = text.find(key);
        if (at == std::string::npos) {
            throw std::runtime_error("no Root Path in the sample registry export");
        }
        const auto end = text.find('"', at + key.size());
        text.replace(at + key.size(), end - at - key.size(), m_root.string() + "/");
        std::ofstream(reg, std::ios::binary | std::ios::trunc) << text;
    }
    ~SampleCopy() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

// Shown means exposed by the window system, which paints the window, and the updates that
// were asked for on the way painted too.
void showAndPaint(QWidget& window) {
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
}

void BM_EmptyMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        window.setCentralWidget(new QLabel(QStringLiteral("Tessary")));
        window.centralWidget()->setFixedSize(774, 476);
        showAndPaint(window);
    }
}
BENCHMARK(BM_EmptyMainWindow)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", tessary::bench::smallest);

void BM_TessaryMainWindow(benchmark::State& state) {
    SampleCopy sample;
    setenv("TESSARY_REGISTRY", (sample.root() / "registry.reg").c_str(), 1);
    for (auto _ : state) {
        tessary::ScriptedDialogs dialogs;  // a message box would wait for a click
        tessary::ProgramServices services;
        services.programFolder = sample.root().string();
        services.dialogs = &dialogs;
        tessary::TessaryProgram program(std::move(services));
        if (!program.start() || !dialogs.shown.empty()) {
            state.SkipWithError("the program did not start cleanly on the sample server");
            break;
        }
        showAndPaint(program.window());
    }
}
BENCHMARK(BM_TessaryMainWindow)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", tessary::bench::smallest);

// The child: one window shown, the moment written to stdout, then out at once.
int runChild(const std::string& which) {
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> empty;
    std::unique_ptr<tessary::TessaryProgram> program;
    tessary::ScriptedDialogs dialogs;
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
        program = std::make_unique<tessary::TessaryProgram>(std::move(services));
        if (!program->start() || !dialogs.shown.empty()) {
            return 1;
        }
        showAndPaint(program->window());
    }
    std::printf("%lld\n", static_cast<long long>(monotonicNanoseconds()));
    std::fflush(stdout);
    std::_Exit(0);  // the teardown is not part of the start
}

// Starts the child and returns the nanoseconds from just before the start to its window shown;
// -1 on failure.
std::int64_t timeChild(const std::string& which) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string option = kChildOption + which;
    std::vector<char*> argv{g_self.data(), const_cast<char*>(option.c_str()), nullptr};
    pid_t pid = 0;
    const std::int64_t started = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || text.empty()) {
        return -1;
    }
    return std::stoll(text) - started;
}

void BM_ProcessStartToWindowShown(benchmark::State& state, const char* which) {
    SampleCopy sample;
    setenv("TESSARY_REGISTRY", (sample.root() / "registry.reg").c_str(), 1);
    setenv("TESSARY_BENCH_PROGRAM_FOLDER", sample.root().c_str(), 1);
    for (auto _ : state) {
        const std::int64_t ns = timeChild(which);
        if (ns < 0) {
            state.SkipWithError("the child did not show its window");
            break;
        }
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
}
BENCHMARK_CAPTURE(BM_ProcessStartToWindowShown, EmptyMainWindow, "empty")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", tessary::bench::smallest);
BENCHMARK_CAPTURE(BM_ProcessStartToWindowShown, TessaryMainWindow, "tessary")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", tessary::bench::smallest);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        return runChild(argv[1] + std::strlen(kChildOption));
    }
    g_self = fs::canonical("/proc/self/exe").string();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
