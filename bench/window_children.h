#pragma once
// What the window benchmarks share: a copy of the sample server, the empty main window they are
// measured against, showing a window until it is painted, and starting this benchmark program
// again as a child that prints what it measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/script_set.h"
#include "padded_scripts.h"
#include "support/scripted_dialogs.h"
#include "ui/program.h"

extern char** environ;

namespace tessary::bench {

inline std::int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A copy of samples/ in a temporary folder whose registry export names the copy as the root; the
// scripts of the three custom conversations padded to `factor` times their size.
class SampleCopy {
public:
    explicit SampleCopy(int factor = 1) {
        namespace fs = std::filesystem;
        m_root =
            fs::temp_directory_path() / ("tessary-bench-" + std::to_string(std::random_device{}()));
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
        if (factor <= 1) {
            return;
        }
        const fs::path scripts = m_root / "Localize" / "Scripts";
        for (int conversation = 1; conversation <= 3; ++conversation) {
            const ConversationScriptNames& names = conversationScriptNames(conversation);
            for (const char* name : {names.menu, names.message, names.setup}) {
                const std::string bytes = padded(readAll(scripts / name), factor);
                std::ofstream(scripts / name, std::ios::binary | std::ios::trunc) << bytes;
            }
        }
    }
    ~SampleCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    SampleCopy(const SampleCopy&) = delete;
    SampleCopy& operator=(const SampleCopy&) = delete;
    const std::filesystem::path& root() const { return m_root; }

private:
    static std::string readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_root;
};

// An empty Qt main window of the program's client size, with a one-menu menu bar.
inline std::unique_ptr<QMainWindow> emptyMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu(QStringLiteral("File"));
    window->setCentralWidget(new QLabel(QStringLiteral("Tessary")));
    window->centralWidget()->setFixedSize(774, 476);
    return window;
}

// The program put together as main() does it, on the server copy that the parent names in
// TESSARY_BENCH_PROGRAM_FOLDER, started and its window shown and painted; nothing when it did not
// start cleanly (a message box would have waited for a click).
inline std::unique_ptr<TessaryProgram> startSampleProgram(ScriptedDialogs& dialogs,
                                                          ProcessLauncher* launcher = nullptr);

// Shown means exposed by the window system, which paints the window, and the updates that
// were asked for on the way painted too.
inline void showAndPaint(QWidget& window) {
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
}

inline std::unique_ptr<TessaryProgram> startSampleProgram(ScriptedDialogs& dialogs,
                                                          ProcessLauncher* launcher) {
    ProgramServices services;
    services.programFolder = std::getenv("TESSARY_BENCH_PROGRAM_FOLDER");
    services.dialogs = &dialogs;
    services.launcher = launcher;
    auto program = std::make_unique<TessaryProgram>(std::move(services));
    if (!program->start() || !dialogs.shown.empty()) {
        return nullptr;
    }
    showAndPaint(program->window());
    return program;
}

// Starts `program` with the one argument `option` and returns what it printed once it ended
// well; nothing when it could not start or failed. `started` gets the moment just before the
// start. Its error output goes to /dev/null when `quiet`.
inline std::optional<std::string> runChild(const std::string& program, const std::string& option,
                                           bool quiet, std::int64_t* started = nullptr) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::string self = program;
    std::string argument = option;
    std::vector<char*> argv{self.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (started != nullptr) {
        *started = monotonicNanoseconds();
    }
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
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
        WEXITSTATUS(status) != 0 || text.empty()) {
        return std::nullopt;
    }
    return text;
}

// The main() of a window benchmark: the child's part, in a QApplication of its own, when started
// with `childOption` and its argument; else the benchmarks (with a QApplication when
// `application`), on the offscreen platform unless QT_QPA_PLATFORM names another. `self` gets this
// program's path for the children.
inline int windowBenchmarkMain(int argc, char** argv, const char* childOption,
                               int (*child)(const std::string& which), std::string& self,
                               bool application) {
    const std::size_t length = std::strlen(childOption);
    if (argc == 2 && std::strncmp(argv[1], childOption, length) == 0) {
        int childArgc = 1;
        QApplication app(childArgc, argv);
        return child(argv[1] + length);
    }
    self = std::filesystem::canonical("/proc/self/exe").string();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::optional<QApplication> app;
    if (application) {
        app.emplace(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tessary::bench
