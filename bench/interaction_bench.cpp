// What a user does between load and save, in the window program on the offscreen platform: a
// keystroke in the key box, a key written into its row, one undo or redo step and a refresh of
// a tab's keypad. The argument is the rows multiplier: 1 is the sample server as it is, 10 and 100
// give every grid that many times its rows (copies of its actions under tokens of their own).
// Each iteration includes the events the step leaves for the window (layout and painting).
//
//   build/bench/interaction_bench            (offscreen unless QT_QPA_PLATFORM says otherwise)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "keymap/grid_operations.h"
#include "keymap/key_map_editor.h"
#include "session/form_context.h"
#include "statistics.h"
#include "support/scripted_dialogs.h"
#include "ui/frm_main.h"
#include "ui/key_box.h"
#include "ui/key_map_tab_page.h"
#include "ui/program.h"
#include "ui/subscriber_views.h"
#include "window_children.h"

namespace {

namespace bench = tessary::bench;
using namespace tessary;

// Copy k of an action: a token and a name of its own, a key that the original's starts (so the
// conflict search has prefixes to find), not voiced, so that the spoken menus stay as they are.
KeyMapRow copyOf(const KeyMapRow& row, int k) {
    const std::string n = std::to_string(k);
    const std::string key = row.KeyAssignment.empty() ? "" : row.KeyAssignment + "#" + n;
    return {row.Action + " " + n, key, row.ActionToken + "_COPY" + n, kOrderNotVoiced};
}

// The program on the sample server, shown, with every grid `rows` times its rows, the main menu
// in front and the focus in its key box.
class Window {
public:
    explicit Window(int rows) {
        setenv("TESSARY_REGISTRY", (m_sample.root() / "registry.reg").c_str(), 1);
        ProgramServices services;
        services.programFolder = m_sample.root().string();
        services.dialogs = &m_dialogs;
        m_program = std::make_unique<TessaryProgram>(std::move(services));
        if (!m_program->start() || !m_dialogs.shown.empty()) {
            m_program.reset();
            return;
        }
        FormContext& ctx = m_program->context();
        for (int tab = 0; tab < kGridCount && rows > 1; ++tab) {
            KeyMapGrid& grid = ctx.editor.grid(tab);
            const std::vector<KeyMapRow> original = grid.dataRows();
            grid.setRedraw(false);
            for (int k = 1; k < rows; ++k) {
                for (const KeyMapRow& row : original) {
                    grid.appendRow(copyOf(row, k));
                }
            }
            finishLoadedGrid(ctx, tab);
        }
        ctx.editor.keepLoadedAsStored();
        ctx.editor.setPendingChanges(false);
        bench::showAndPaint(m_program->window());
        m_program->window().ensurePage(kMainMenuTab);
        m_program->window().tabControl()->setCurrentIndex(kMainMenuTab);
        keyBox()->setFocus(Qt::OtherFocusReason);
        settle();
    }
    bool started() const { return m_program != nullptr; }
    KeyMapEditor& editor() { return m_program->context().editor; }
    KeyMapTabPage& page() { return m_program->window().keyMapPage(kMainMenuTab); }
    KeyBox* keyBox() { return page().controls().txtKeyAssignment; }
    int rows() { return editor().grid(kMainMenuTab).dataRowCount(); }
    static void settle() { QCoreApplication::processEvents(); }

private:
    bench::SampleCopy m_sample;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TessaryProgram> m_program;
};

#define START_WINDOW(window, state)                                                      \
    Window window(static_cast<int>((state).range(0)));                                   \
    if (!window.started()) {                                                             \
        (state).SkipWithError("the program did not start cleanly on the sample server"); \
        return;                                                                          \
    }                                                                                    \
    (state).counters["rows"] = window.rows()

// One keystroke in the key box, a character typed and taken back in turn: the line naming what
// the typed key collides with, and the marks, follow each.
void BM_TypeKey(benchmark::State& state) {
    START_WINDOW(window, state);
    QTest::keyClicks(window.keyBox(), QStringLiteral("8"));
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(window.keyBox(), (typed = !typed) ? Qt::Key_1 : Qt::Key_Backspace);
        Window::settle();
    }
}

// A new key typed and written into its row by stepping to the next row (and back, in turn):
// the row, the conflicts, the marks, the keypad and the spoken menu follow.
void BM_CommitKey(benchmark::State& state) {
    START_WINDOW(window, state);
    int n = 0;
    for (auto _ : state) {
        window.keyBox()->selectAll();
        QTest::keyClicks(window.keyBox(), QString::number(900 + n % 100));
        QTest::keyClick(window.keyBox(), n % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
        ++n;
        Window::settle();
    }
}

// One step of the history, undone and redone in turn, after some twenty keys written.
void BM_Undo(benchmark::State& state) {
    START_WINDOW(window, state);
    for (int n = 0; n < 20; ++n) {
        window.keyBox()->selectAll();
        QTest::keyClicks(window.keyBox(), QString::number(900 + n));
        QTest::keyClick(window.keyBox(), Qt::Key_Down);
    }
    Window::settle();
    bool undone = false;
    for (auto _ : state) {
        (undone = !undone) ? window.editor().undo() : window.editor().redo();
        Window::settle();
    }
    state.counters["history_rows"] = static_cast<double>(window.editor().historyRows());
}

// The keypad and the spoken menu of the main menu tab drawn again from the grid.
void BM_KeypadRefresh(benchmark::State& state) {
    START_WINDOW(window, state);
    for (auto _ : state) {
        window.page().controls().subscriberViews->refresh();
        Window::settle();
    }
}

void atEveryRowCount(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", bench::smallest);
}

BENCHMARK(BM_TypeKey)->Apply(atEveryRowCount);
BENCHMARK(BM_CommitKey)->Apply(atEveryRowCount);
BENCHMARK(BM_Undo)->Apply(atEveryRowCount);
BENCHMARK(BM_KeypadRefresh)->Apply(atEveryRowCount);

int noChild(const std::string&) {
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string self;
    return bench::windowBenchmarkMain(argc, argv, "--interaction-child=", noChild, self, true);
}
