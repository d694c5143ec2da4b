// SPDX-License-Identifier: GPL-3.0-or-later
// Huge sources through kelmora-convert: 200 MB of vertex lines, a single line
// of 50 MB. They convert as specified, and the peak memory is reported (and
// held to a generous ceiling, a small multiple of the source). Generated at
// run time; under the sanitizers the 200 MB source is cut to 40 MB.

#include "child_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kelmora {
namespace {

using testing::sanitized;

// Peak memory of kelmora-convert as a multiple of its source, well above
// what it needs, far below keeping every pass's text at once.
constexpr double memory_ceiling = 8.0;

// Writes a source file piece by piece, so that the test process stays small
// while kelmora-convert runs (a forked child starts with its parent's pages).
class SourceFile {
public:
    explicit SourceFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), path_(path) {}
    ~SourceFile()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    void append(std::string_view bytes)
    {
        size_ += std::fwrite(bytes.data(), 1, bytes.size(), file_);
    }
    void append_repeated(std::string_view piece, std::size_t total)
    {
        std::string chunk;
        while (chunk.size() < (1u << 20))
            chunk += piece;
        while (total > 0) {
            const std::size_t count = std::min(total, chunk.size());
            append(std::string_view(chunk).substr(0, count));
            total -= count;
        }
    }
    std::size_t size() const { return size_; }
    std::string close()
    {
        std::fclose(file_);
        file_ = nullptr;
        return path_;
    }

private:
    std::FILE* file_;
    std::string path_;
    std::size_t size_ = 0;
};

class HugeInput : public ::testing::Test {
protected:
    testing::ProgramResult convert(const std::string& list, SourceFile& source)
    {
        const std::size_t size = source.size();
        const std::string input = source.close();
        testing::ProgramRun run;
        run.temp_folder = temp.path().string();
        run.arguments = {list, input, "-o", work.file("list")};
        const testing::ProgramResult result = testing::run_program(KELMORA_CONVERT_PATH, run);
        std::remove(input.c_str());
        const double multiple = static_cast<double>(result.peak_memory_kb) * 1024.0 / static_cast<double>(size);
        std::printf("%s of %.1f MB: peak memory %.1f MB, %.2f times the source\n", list.c_str(),
                    static_cast<double>(size) / 1e6, static_cast<double>(result.peak_memory_kb) / 1024.0, multiple);
        RecordProperty("peak_memory_kb", std::to_string(result.peak_memory_kb));
        if (!sanitized) {
            EXPECT_LE(multiple, memory_ceiling);
        }
        EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
        return result;
    }

    std::string list() { return testing::read_bytes(work.file("list")); }

    testing::TempFolder work;
    testing::TempFolder temp;
};

TEST_F(HugeInput, TwoHundredMegabytesOfVertexLines)
{
    const std::size_t target_size = sanitized ? 40'000'000 : 200'000'000;
    SourceFile source(work.file("source.txt"));
    std::string lines;
    char line[128];
    std::size_t count = 0;
    while (source.size() + lines.size() < target_size) {
        const int length = std::snprintf(line, sizeof line, "          в точке  X=%ld.%04ld  Y=%ld.%04ld  Z=   0.0000\r\n",
                                         2252858L + static_cast<long>(count % 100000), static_cast<long>(count % 10000),
                                         580841L + static_cast<long>(count % 1000), static_cast<long>((count * 7) % 10000));
        lines.append(line, static_cast<std::size_t>(length));
        ++count;
        if (lines.size() > (1u << 20)) {
            source.append(lines);
            lines.clear();
        }
    }
    source.append(lines);
    lines = {};
    const auto result = convert("akt", source);
    ASSERT_EQ(0, result.exit_code) << result.standard_error;
    const std::string output = list();
    EXPECT_EQ(count + 2, static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n')));
    EXPECT_EQ(0u, output.find("  \r\n  \r\n  580841  2252858\r\n  580842.001  2252859\r\n"));
}

TEST_F(HugeInput, ASingleLineOfFiftyMegabytes)
{
    // One vertex and 50 MB of words after it, without a line end.
    SourceFile words(work.file("words.txt"));
    words.append("X=1.5 Y=2.5 Z=0.0");
    words.append_repeated(" в точке слой", 50'000'000);
    auto result = convert("akt", words);
    ASSERT_EQ(0, result.exit_code) << result.standard_error;
    EXPECT_EQ("  \r\n  \r\n  2.5  1.5\r\n", list());

    // 50 MB of digits: a number far longer than a token.
    SourceFile digits(work.file("digits.txt"));
    digits.append("X=");
    digits.append_repeated("7", 50'000'000);
    digits.append("\r\n");
    result = convert("akt", digits);
    EXPECT_EQ(1, result.exit_code);
    EXPECT_NE(std::string::npos, result.standard_error.find("Invalid input: a number longer than 255 characters\nline 1: X=777"));
}

}  // namespace
}  // namespace kelmora
