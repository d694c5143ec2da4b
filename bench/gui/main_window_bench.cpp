// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with 1,000,000 vertex lines (about 69 MB) in the source pane
// (offscreen), side by side with the pass engine alone on the same text:
//
//   PassEngine/*      a conversion run in process, without any window
//   Click/*           the handler, the pane refresh and the paint that follows
//   AllPanesFull      resident memory once the four panes hold their lists
//   ShowNewText       the view's share of a click: index, scroll range, paint
//   DragVerticalBar   one frame of dragging the source pane's vertical bar
//   ReleaseLongDrag   releasing the mouse at the end of a drag over every line
//
// Goals: a click within 1.3 times its pass engine, the import within 2 s,
// resident memory below 6 times the source, a frame under 16 ms, a release
// under 50 ms.
//
//   main_window_bench --lines=100000   a smaller source
//
// On X11 (QT_QPA_PLATFORM=xcb) the release also offers the selection as the
// primary selection; the offscreen platform has none.

#include "conversion/lists/list_kind.h"
#include "conversion/passes/pass_conversion.h"
#include "main/pane.h"
#include "main/tf_main.h"
#include "vertex_source.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace {

std::size_t vertexLines = 1'000'000;

const QString smallSource = QStringLiteral("          в точке  X=1.0000  Y=2.0000  Z=   0.0000\r\n");

// Held only while the click benchmarks need it, so that it does not count
// in the resident memory of the full panes.
std::optional<QString> cachedSource;

const QString& source()
{
    if (!cachedSource)
        cachedSource = QString::fromStdString(kelmora::bench::vertex_source(vertexLines));
    return *cachedSource;
}

double sourceBytes()
{
    return static_cast<double>(kelmora::bench::vertex_source(vertexLines).size());
}

double residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::strtod(line.c_str() + 6, nullptr) * 1024.0;
    }
    return 0;
}

double peakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

class Window {
public:
    Window()
    {
        window_.setErrorBox([](const QString&, const QString& text) {
            std::fprintf(stderr, "unexpected error: %s\n", qPrintable(text));
            std::abort();
            return false;
        });
        window_.show();
        QCoreApplication::processEvents();
    }

    void click(int number)
    {
        window_.findChild<QPushButton*>(QStringLiteral("Button%1").arg(number))->click();
        QCoreApplication::processEvents();
    }

    // The clipboard gets a small text again afterwards: on the offscreen
    // platform it lives in this process, on a desktop in the program that copied.
    void import(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        click(2);
        QGuiApplication::clipboard()->setText(smallSource);
    }

    Pane& pane(int number) { return *window_.findChild<Pane*>(QStringLiteral("Memo%1").arg(number)); }

private:
    TfMain window_;
};

// Made on first use and gone before the application object.
std::unique_ptr<Window> windowInstance;

Window& window()
{
    if (!windowInstance)
        windowInstance = std::make_unique<Window>();
    return *windowInstance;
}

// The machine may be busy with other work: each figure is the median of three
// runs, and the CPU column shows this thread's own time beside the wall time.
void medianOfThree(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->DisplayAggregatesOnly(true);
}

void PassEngine(benchmark::State& state, kelmora::ListKind kind)
{
    const kelmora::PaneText paneSource(kelmora::bench::vertex_source(vertexLines));
    kelmora::ScratchFolder scratch;
    for (auto _ : state) {
        kelmora::PaneText result("small result\r\n");
        kelmora::convert_in_passes(kind, paneSource, result, scratch);
        benchmark::DoNotOptimize(result);
    }
}

using kelmora::ListKind;
BENCHMARK_CAPTURE(PassEngine, akt, ListKind::mapcad)->Apply(medianOfThree);
BENCHMARK_CAPTURE(PassEngine, txt, ListKind::numbered_text)->Apply(medianOfThree);
BENCHMARK_CAPTURE(PassEngine, csv, ListKind::spreadsheet)->Apply(medianOfThree);
BENCHMARK_CAPTURE(PassEngine, clip, ListKind::clipboard)->Apply(medianOfThree);

void ClickImport(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        window().import(smallSource);
        QGuiApplication::clipboard()->setText(source());
        state.ResumeTiming();
        window().click(2);
    }
    QGuiApplication::clipboard()->setText(smallSource);
}
BENCHMARK(ClickImport)->Name("Click/import")->Apply(medianOfThree);

// Before each measured click the result pane holds a small result, so the
// click shows a whole new list.
void ClickConversion(benchmark::State& state, int button)
{
    for (auto _ : state) {
        state.PauseTiming();
        window().import(smallSource);
        window().click(button);
        window().import(source());
        state.ResumeTiming();
        window().click(button);
    }
}
BENCHMARK_CAPTURE(ClickConversion, akt, 3)->Name("Click/akt")->Apply(medianOfThree);
BENCHMARK_CAPTURE(ClickConversion, txt, 5)->Name("Click/txt")->Apply(medianOfThree);
BENCHMARK_CAPTURE(ClickConversion, csv, 7)->Name("Click/csv")->Apply(medianOfThree);
BENCHMARK_CAPTURE(ClickConversion, clip, 9)->Name("Click/clip")->Apply(medianOfThree);

// Measured in the window the clicks above used, as in a session of a user.
void AllPanesFull(benchmark::State& state)
{
    for (auto _ : state) {
        window().import(source());
        cachedSource.reset();
        for (int button : {3, 5, 7})
            window().click(button);
    }
    const double resident = residentBytes();
    state.counters["resident_MB"] = resident / 1e6;
    state.counters["resident_per_source"] = resident / sourceBytes();
    state.counters["peak_MB"] = peakResidentBytes() / 1e6;
}
BENCHMARK(AllPanesFull)->Unit(benchmark::kMillisecond)->Iterations(1);

// The view's own share of a click: the index of line starts, the scroll
// range and the first paint of a source pane whose text has just changed.
void ShowNewText(benchmark::State& state)
{
    Pane& pane = window().pane(1);
    if (pane.lineCount() < vertexLines)
        window().import(source());
    for (auto _ : state) {
        state.PauseTiming();
        pane.contentToChange();
        state.ResumeTiming();
        pane.showContent();
        pane.repaint();
    }
}
BENCHMARK(ShowNewText)->Apply(medianOfThree);

// Each frame moves the bar by about one pixel of a 250-pixel track and paints
// the pane at once, as the window does while the user drags.
void DragVerticalBar(benchmark::State& state)
{
    Pane& pane = window().pane(1);
    QScrollBar& bar = *pane.verticalScrollBar();
    if (static_cast<std::size_t>(bar.maximum()) < vertexLines / 2)
        window().import(source());
    const int step = std::max(1, bar.maximum() / 250);
    bar.setSliderDown(true);
    int position = 0;
    for (auto _ : state) {
        position = position + step > bar.maximum() ? 0 : position + step;
        bar.setSliderPosition(position);
        pane.repaint();
    }
    bar.setSliderDown(false);
    state.counters["lines"] = static_cast<double>(bar.maximum());
}
BENCHMARK(DragVerticalBar)->Apply(medianOfThree)->Iterations(250);

// The mouse goes down on the first line, the pane scrolls to the end and the
// mouse is released on the last line: the measured part is the release.
void ReleaseLongDrag(benchmark::State& state)
{
    Pane& pane = window().pane(1);
    if (pane.lineCount() < vertexLines)
        window().import(source());
    QWidget& viewport = *pane.viewport();
    const QPoint top(5, 5);
    const QPoint bottom(5, viewport.height() - 5);
    for (auto _ : state) {
        state.PauseTiming();
        pane.verticalScrollBar()->setValue(0);
        QTest::mousePress(&viewport, Qt::LeftButton, {}, top);
        pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
        QTest::mouseMove(&viewport, bottom);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseRelease(&viewport, Qt::LeftButton, {}, bottom);
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(pane.lineCount());
    state.counters["primary_selection"] = QGuiApplication::clipboard()->supportsSelection() ? 1 : 0;
}
BENCHMARK(ReleaseLongDrag)->Apply(medianOfThree);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0)
            vertexLines = std::strtoull(argv[i] + 8, nullptr, 10);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windowInstance.reset();
    return 0;
}
