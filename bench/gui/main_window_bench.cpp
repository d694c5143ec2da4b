// SPDX-License-Identifier: GPL-3.0-or-later
// Each button of the main window with 100,000 vertex lines (about 7 MB) in the
// source pane: the handler, the pane refresh and the paint that follows. A
// click should not freeze the window for more than a second.

#include "pane.h"
#include "tf_main.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int vertexLines = 100'000;

QString largeSource()
{
    std::string text;
    text.reserve(vertexLines * 64);
    char line[96];
    for (int i = 0; i < vertexLines; ++i) {
        std::snprintf(line, sizeof line, "          в точке  X=%.4f  Y=%.4f  Z=   0.0000\r\n", 2252858.7749 + i * 0.731,
                      580841.6513 + i * 0.377);
        text += line;
    }
    return QString::fromStdString(text);
}

const QString smallSource = QStringLiteral("          в точке  X=1.0000  Y=2.0000  Z=   0.0000\r\n");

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

    void import(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        click(2);
    }

private:
    TfMain window_;
};

Window& window()
{
    static Window instance;
    return instance;
}

const QString& source()
{
    static const QString text = largeSource();
    return text;
}

void BM_Import(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        window().import(smallSource);
        QGuiApplication::clipboard()->setText(source());
        state.ResumeTiming();
        window().click(2);
    }
}

// Before each measured click the result pane holds a small result, so the
// click shows a whole new list.
void measureConversion(benchmark::State& state, int button)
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

void BM_MapCadConversion(benchmark::State& state)
{
    measureConversion(state, 3);
}

void BM_NumberedTextConversion(benchmark::State& state)
{
    measureConversion(state, 5);
}

void BM_SpreadsheetConversion(benchmark::State& state)
{
    measureConversion(state, 7);
}

void BM_ClipboardExport(benchmark::State& state)
{
    measureConversion(state, 9);
}

}  // namespace

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapCadConversion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NumberedTextConversion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpreadsheetConversion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClipboardExport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
