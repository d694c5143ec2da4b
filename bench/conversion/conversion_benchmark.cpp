// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of number reading and writing, and of whole conversions, in
// process and through kelmora-convert beside a one-pass awk command.
//
//   conversion_benchmark --benchmark_filter=Command   the end-to-end figures
//
// Command runs kelmora-convert as it is used (streaming, every core);
// OneCoreCommand the same on one core (taskset), PassesCommand its pass
// conversions (--passes). HugeCommand converts 10,000,000 lines (690 MB) once;
// its peak_MB is the bound the streaming conversion keeps whatever the size.

#include "conversion/files/text_file.h"
#include "conversion/numbers/number_format.h"
#include "conversion/passes/pass_conversion.h"
#include "conversion/streaming/streaming_conversion.h"
#include "vertex_source.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Times three levels of work: programs spawned as child processes, whole conversions called in
// process, and the number routines alone. The spawned kelmora-convert runs go through run_command,
// which builds the command line, while awk calls run_program directly; both hand the child's peak
// memory to report, which sets it against the size of the source. Inputs are prepared before the
// timed loops, so generating them costs no measured time. In-process benchmarks derive their rates
// from the bytes or numbers handled over all iterations.
extern char** environ;

namespace kelmora::bench {
namespace {

std::vector<double> coordinates(std::size_t count)
{
    // The fixed seed gives the same values on every run, so figures from two runs compare like
    // with like. Integers are drawn and then divided, which leaves at most four decimals:
    // 5000000000 becomes 500000.0 and 22999999999 becomes 2299999.9999.
    std::mt19937_64 random(1);
    std::uniform_int_distribution<long long> tenths_of_millimetres(5000000000LL, 22999999999LL);
    std::vector<double> values(count);
    for (auto& value : values)
        value = static_cast<double>(tenths_of_millimetres(random)) / 10000.0;
    return values;
}

// The end-to-end runs come first, while this process is still small: a child's
// peak memory as the system reports it includes the parent's at the time of the spawn.
// Runs a program to its end; returns its peak resident memory in bytes.
long run_program(const std::vector<std::string>& arguments, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child's standard output is redirected; its error output still reaches the terminal,
    // so a failing command can show its own message.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The spawned program finds the end of its arguments by this null pointer. The other entries
    // point into the caller's strings, which must stay unchanged until the spawn.
    argv.push_back(nullptr);
    pid_t child = 0;
    // The p variant searches PATH when the name has no slash, which is how plain names such as awk
    // and taskset are found. It returns an error number instead of setting errno, so nonzero means
    // that no child was started.
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // A child ended by a signal has no exit status, so WIFEXITED is tested first. Callers see -1
    // both for that and for a nonzero exit status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux reports ru_maxrss in kilobytes, hence the factor: 2000 becomes 2048000 bytes.
    return usage.ru_maxrss * 1024L;
}

void report(benchmark::State& state, const std::string& source, long peak)
{
    const auto source_bytes = static_cast<std::int64_t>(std::filesystem::file_size(source));
    state.SetBytesProcessed(state.iterations() * source_bytes);
    // Megabytes here are decimal, 1e6 bytes. With a 69 MB source and a peak of 138 MB,
    // peak_per_source reads 2.
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_source"] = static_cast<double>(peak) / static_cast<double>(source_bytes);
}

// The prefix goes before the converter's path, so a wrapper such as taskset can launch it. With
// that prefix the command reads taskset -c 0, the converter, the kind, the source, -o and the
// output.
void run_command(benchmark::State& state, std::vector<std::string> prefix, const char* kind, const char* option = nullptr)
{
    // The first request for a size writes the source file, so it has to happen before the timed
    // loop.
    const std::string& source = vertex_source_file(static_cast<std::size_t>(state.range(0)));
    const std::string output = source + "." + kind;
    std::vector<std::string> arguments = std::move(prefix);
    arguments.push_back(KELMORA_CONVERT_PATH);
    if (option != nullptr)
        arguments.push_back(option);
    arguments.insert(arguments.end(), {kind, source, "-o", output});
    long peak = 0;
    for (auto _ : state) {
        // Each iteration overwrites the last peak, so report receives the peak of the final run,
        // not a maximum or a mean.
        peak = run_program(arguments, "/dev/null");
        if (peak < 0)
            state.SkipWithError("kelmora-convert failed");
    }
    report(state, source, peak);
    // The output lies in the same temporary folder as the source. That folder is removed at exit
    // with rmdir, which fails unless it is empty, so whatever a benchmark writes there must be
    // deleted here.
    std::filesystem::remove(output);
}

void Command(benchmark::State& state, const char* kind)
{
    run_command(state, {}, kind);
}
// Wall time is needed because the work happens in a child, whose CPU time does not count in this
// process's own.
BENCHMARK_CAPTURE(Command, akt, "akt")->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Command, txt, "txt")->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Command, csv, "csv")->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Command, clip, "clip")->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void OneCoreCommand(benchmark::State& state, const char* kind)
{
    run_command(state, {"taskset", "-c", "0"}, kind);
}
BENCHMARK_CAPTURE(OneCoreCommand, akt, "akt")->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OneCoreCommand, txt, "txt")->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PassesCommand(benchmark::State& state, const char* kind)
{
    run_command(state, {}, kind, "--passes");
}
BENCHMARK_CAPTURE(PassesCommand, akt, "akt")->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void HugeCommand(benchmark::State& state, const char* kind)
{
    run_command(state, {}, kind);
}
// One iteration is fixed, otherwise the library would choose the count itself and might repeat
// this long run.
BENCHMARK_CAPTURE(HugeCommand, akt, "akt")->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(HugeCommand, csv, "csv")->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: one awk pass that filters, swaps and rounds.
void AwkOnePassCommand(benchmark::State& state)
{
    const std::string& source = vertex_source_file(static_cast<std::size_t>(state.range(0)));
    long peak = 0;
    for (auto _ : state) {
        // Changing the record with gsub makes awk split it again, so NF and the fields refer to
        // the cleaned line. A generated line is left with X, Y and Z, passes NF>=3, and prints Y
        // before X.
        peak = run_program({"awk", R"({gsub(/[^-. 0-9]/,""); if (NF>=3) printf "  %.3f  %.3f\r\n", $2, $1})", source},
                           source + ".awk");
        if (peak < 0)
            state.SkipWithError("awk failed");
    }
    report(state, source, peak);
    std::filesystem::remove(source + ".awk");
}
BENCHMARK(AwkOnePassCommand)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadNumbers(benchmark::State& state)
{
    // The numbered lines, as the later number passes read them.
    ScratchFolder scratch;
    PaneText numbers;
    convert_in_passes(ListKind::numbered_text, PaneText(vertex_source(100000)), numbers, scratch);
    const std::string numbers_path = scratch.file("numbers.txt");
    write_pane_to_file(numbers, numbers_path);
    std::int64_t tokens = 0;
    for (auto _ : state) {
        TextFile file(numbers_path);
        file.open_for_reading();
        double sum = 0;
        while (!file.at_end()) {
            sum += file.read_number();
            // Counted across all iterations, so the total goes to SetItemsProcessed as it is,
            // while the byte count below must be multiplied by the iterations.
            ++tokens;
        }
        // Using the sum keeps the compiler from dropping the reads as unused work.
        benchmark::DoNotOptimize(sum);
        file.close();
    }
    state.SetItemsProcessed(tokens);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(numbers.text().size()));
}
BENCHMARK(ReadNumbers)->Unit(benchmark::kMillisecond);

void GeneralFormat(benchmark::State& state)
{
    const auto values = coordinates(10000);
    std::string out;
    for (auto _ : state) {
        for (double value : values) {
            // clear keeps the string's capacity, so after the first values the loop measures
            // formatting rather than memory allocation.
            out.clear();
            append_general_format(out, value);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(GeneralFormat);

void FixedFormat(benchmark::State& state)
{
    const auto values = coordinates(10000);
    std::string out;
    for (auto _ : state) {
        for (double value : values) {
            out.clear();
            append_fixed_format(out, value, 12, 3);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(FixedFormat);

void Convert(benchmark::State& state, ListKind kind)
{
    const PaneText source(vertex_source(static_cast<std::size_t>(state.range(0))));
    ScratchFolder scratch;
    // The pane and the scratch folder are shared by all iterations, so from the second one on a
    // conversion starts with the pane its predecessor filled.
    PaneText result;
    for (auto _ : state)
        convert_in_passes(kind, source, result, scratch);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.text().size()));
}
BENCHMARK_CAPTURE(Convert, mapcad, ListKind::mapcad)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, numbered_text, ListKind::numbered_text)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, spreadsheet, ListKind::spreadsheet)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The streaming conversion in process: on the calling thread alone
// (workers 0) and on every core.
void Stream(benchmark::State& state, ListKind kind)
{
    const std::string source = vertex_source(static_cast<std::size_t>(state.range(0)));
    StreamingOptions options;
    // The second number of each Args pair is the worker count: {100000, 0} converts 100000 lines
    // without workers.
    options.workers = static_cast<std::size_t>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(convert_streaming(kind, source, options));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK_CAPTURE(Stream, mapcad, ListKind::mapcad)->Args({100000, 0})->Args({100000, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Stream, numbered_text, ListKind::numbered_text)->Args({100000, 0})->Args({100000, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Stream, spreadsheet, ListKind::spreadsheet)->Args({100000, 0})->Args({100000, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelmora::bench

// Benchmarks run in the order of their registration above, so a new in-process benchmark belongs
// after the spawned ones.
BENCHMARK_MAIN();
