// Peak memory of the window program: started on the sample server with its scripts padded to a
// size, its window shown, then (for the save) a save with both documents, or (for the review) the
// Review dialog of one key changed. Next to it the peak of
// an empty Qt main window in a process of its own, in the same run. Each figure is one child
// process: its peak resident set when it is done.
//
//   build/bench/memory_bench                 (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "host/script_set.h"
#include "keymap/key_map_editor.h"
#include "session/form_context.h"
#include "session/review_diff.h"
#include "support/recording_process_launcher.h"
#include "support/scripted_dialogs.h"
#include "ui/dlg_review_changes.h"
#include "ui/frm_main.h"
#include "ui/program.h"
#include "window_children.h"

namespace {

namespace fs = std::filesystem;
namespace bench = tessary::bench;
using bench::showAndPaint;

constexpr const char* kChildOption = "--memory-child=";
std::string g_self;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: prints "<peak kB> <bytes of the scripts the program holds>" when done.
int runChild(const std::string& which) {
    tessary::ScriptedDialogs dialogs;
    tessary::RecordingProcessLauncher launcher;
    std::unique_ptr<QMainWindow> empty;
    std::unique_ptr<tessary::TessaryProgram> program;
    long long scriptBytes = 0;
    if (which == "empty") {
        empty = bench::emptyMainWindow();
        showAndPaint(*empty);
    } else {
        program = bench::startSampleProgram(dialogs, &launcher);
        if (!program) {
            return 1;
        }
        const tessary::ScriptSet& set = program->context().editor.scriptSet();
        for (const std::string& path : {set.menuScript, set.messageScript, set.setupScript}) {
            scriptBytes += static_cast<long long>(fs::file_size(path));
        }
        if (which == "review") {
            // What Review shows, in its dialog, for a key changed; the dialog is made, not run.
            tessary::KeyMapGrid& grid = program->context().editor.grid(tessary::kMainMenuTab);
            grid.setText(grid.findRow("MENU_NEW", false), tessary::Column::KeyAssignment, "9");
            const tessary::SaveReview review =
                tessary::reviewSave(program->context(), [](const std::string&) { return 1; });
            if (review.outcome != tessary::SaveOutcome::Saved) {
                return 1;
            }
            tessary::dlgReviewChanges dialog(review, &program->window());
            QCoreApplication::processEvents();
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
    // Qt's notes about the platform would fill the table.
    const auto text = bench::runChild(g_self, kChildOption + which, true);
    std::istringstream in(text.value_or(""));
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
    bench::SampleCopy sample(static_cast<int>(state.range(0)));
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
BENCHMARK_CAPTURE(BM_PeakMemory, LoadAndReview, "review")->Arg(1)->Arg(1000)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return tessary::bench::windowBenchmarkMain(argc, argv, kChildOption, runChild, g_self, false);
}
