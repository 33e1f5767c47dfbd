// Start-up of the window program: the time from a process's start to its main window shown and
// painted, the program with every grid loaded from the sample server next to an empty Qt main
// window of the same size, in the same run. Each iteration starts this benchmark again as a child
// that builds one of the two windows and reports the moment it was shown. The same two windows
// are also timed inside one process, where the Qt start-up both share is left out.
//
//   build/bench/startup_bench                (offscreen unless QT_QPA_PLATFORM says otherwise)
//   DISPLAY=:99 QT_QPA_PLATFORM=xcb build/bench/startup_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "statistics.h"
#include "support/scripted_dialogs.h"
#include "ui/frm_main.h"
#include "ui/program.h"
#include "window_children.h"

namespace {

namespace fs = std::filesystem;
namespace bench = tessary::bench;
using bench::SampleCopy;
using bench::showAndPaint;

constexpr const char* kChildOption = "--startup-child=";
std::string g_self;  // this program, for the child runs

void BM_EmptyMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        showAndPaint(*bench::emptyMainWindow());
    }
}
BENCHMARK(BM_EmptyMainWindow)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::smallest);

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
    ->ComputeStatistics("min", bench::smallest);

// The child: one window shown, the moment written to stdout, then out at once.
int runChild(const std::string& which) {
    tessary::ScriptedDialogs dialogs;
    std::unique_ptr<QMainWindow> empty;
    std::unique_ptr<tessary::TessaryProgram> program;
    if (which == "empty") {
        empty = bench::emptyMainWindow();
        showAndPaint(*empty);
    } else {
        program = bench::startSampleProgram(dialogs);
        if (!program) {
            return 1;
        }
    }
    std::printf("%lld\n", static_cast<long long>(bench::monotonicNanoseconds()));
    std::fflush(stdout);
    std::_Exit(0);  // the teardown is not part of the start
}

// Starts the child and returns the nanoseconds from just before the start to its window shown;
// -1 on failure.
std::int64_t timeChild(const std::string& which) {
    std::int64_t started = 0;
    const auto text = bench::runChild(g_self, kChildOption + which, false, &started);
    return text ? std::stoll(*text) - started : -1;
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
    ->ComputeStatistics("min", bench::smallest);
BENCHMARK_CAPTURE(BM_ProcessStartToWindowShown, TessaryMainWindow, "tessary")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::smallest);

}  // namespace

int main(int argc, char** argv) {
    return tessary::bench::windowBenchmarkMain(argc, argv, kChildOption, runChild, g_self, true);
}
