// Huge sources through kelmora-convert: 200 MB of vertex lines, a single line
// of 50 MB. They convert as specified, and the peak memory is reported (and
// held to a generous ceiling, a small multiple of the source). Generated at
// run time; under the sanitizers the 200 MB source is cut to 40 MB.

#include "child_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KELMORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMORA_SANITIZED 1
#endif
#endif

namespace kelmora {
namespace {

#ifdef KELMORA_SANITIZED
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// Peak memory of kelmora-convert as a multiple of its source, well above
// what it needs, far below keeping every pass's text at once.
constexpr double memory_ceiling = 8.0;

struct HugeRun {
    testing::ProgramResult result;
    std::size_t source_size = 0;
};

class HugeInput : public ::testing::Test {
protected:
    HugeRun convert(const std::string& list, const std::string& source)
    {
        const std::string input = work.file("source.txt");
        testing::write_bytes(input, source);
        testing::ProgramRun run;
        run.temp_folder = temp.path().string();
        run.arguments = {list, input, "-o", work.file("list")};
        HugeRun done{testing::run_program(KELMORA_CONVERT_PATH, run), source.size()};
        std::remove(input.c_str());
        const double multiple = static_cast<double>(done.result.peak_memory_kb) * 1024.0 / static_cast<double>(source.size());
        std::printf("%s of %.1f MB: peak memory %.1f MB, %.2f times the source\n", list.c_str(),
                    static_cast<double>(source.size()) / 1e6, static_cast<double>(done.result.peak_memory_kb) / 1024.0,
                    multiple);
        RecordProperty("peak_memory_kb", std::to_string(done.result.peak_memory_kb));
        if (!sanitized) {
            EXPECT_LE(multiple, memory_ceiling);
        }
        EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
        return done;
    }

    std::string list() { return testing::read_bytes(work.file("list")); }

    testing::TempFolder work;
    testing::TempFolder temp;
};

TEST_F(HugeInput, TwoHundredMegabytesOfVertexLines)
{
    const std::size_t target_size = sanitized ? 40'000'000 : 200'000'000;
    std::string source;
    source.reserve(target_size + 100);
    char line[128];
    std::size_t count = 0;
    while (source.size() < target_size) {
        const int length = std::snprintf(line, sizeof line, "          в точке  X=%ld.%04ld  Y=%ld.%04ld  Z=   0.0000\r\n",
                                         2252858L + static_cast<long>(count % 100000), static_cast<long>(count % 10000),
                                         580841L + static_cast<long>(count % 1000), static_cast<long>((count * 7) % 10000));
        source.append(line, static_cast<std::size_t>(length));
        ++count;
    }
    const HugeRun run = convert("akt", source);
    ASSERT_EQ(0, run.result.exit_code) << run.result.standard_error;
    const std::string output = list();
    std::size_t lines = 0;
    for (const char c : output)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(count + 2, lines);
    EXPECT_EQ(0u, output.find("  \r\n  \r\n  580841  2252858\r\n  580842.0007  2252859.0001\r\n"));
}

TEST_F(HugeInput, ASingleLineOfFiftyMegabytes)
{
    // One vertex and 50 MB of words after it, without a line end.
    std::string words;
    while (words.size() < 50'000'000)
        words += " в точке слой";
    HugeRun run = convert("akt", "X=1.5 Y=2.5 Z=0" + words);
    ASSERT_EQ(0, run.result.exit_code) << run.result.standard_error;
    EXPECT_EQ("  \r\n  \r\n  2.5  1.5\r\n", list());

    // 50 MB of digits: 255-digit tokens; the first three make the vertex.
    run = convert("akt", "X=" + std::string(50'000'000, '7') + "\r\n");
    ASSERT_EQ(0, run.result.exit_code) << run.result.standard_error;
    EXPECT_EQ("  \r\n  \r\n  7.77777777777778E254  7.77777777777778E254\r\n", list());
}

}  // namespace
}  // namespace kelmora
