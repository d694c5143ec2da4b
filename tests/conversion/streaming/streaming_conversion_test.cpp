// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming conversion against the pass conversions: the same bytes or
// the same error at the same source line, for every list, whatever the block
// size, the long-line limit and the number of threads.

#include "both_engines.h"
#include "sample_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace kelmora {
namespace {

using testing::EngineOutcome;
using testing::vertex_line;

using testing::all_lists;
using testing::name_of;

std::string repeated(std::string_view piece, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct Collected : ByteSink {
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

struct Source {
    const char* name;
    std::string text;
};

// Sources that run into every rule of the passes: the lines, the byte 26,
// the tokens, the number cycles, the formats.
std::vector<Source> sources()
{
    const std::string sample = testing::sample_source().text();
    const std::string vertex = vertex_line("2252858.7749", "580841.6513") + "\r\n";
    return {
        {"sample", sample},
        {"empty", ""},
        {"blank lines only", "\r\n\r\n\n\r"},
        {"words only", "Команда: _list\r\n"},
        {"user words only", "Итого: всего\r\n"},
        {"user words after the vertices", sample + "Итого:\r\n\r\n"},
        {"words after the vertices", sample + "Команда:\r\n\r\n"},
        {"spaces after the vertices", vertex + "   \r\n"},
        {"words between the vertices", vertex + "слой 0\r\nКоманда\r\n\r\n" + vertex},
        {"two numbers a line", "X=1 Y=2\r\nX=3 Y=4\r\n"},
        {"two numbers on the last line", vertex + "X=3 Y=4"},
        {"four numbers a line", "1 2 3 4\r\n5 6 7 8 9\r\n"},
        {"lone minus", vertex + "Площадь - 12\r\n"},
        {"run together by a tab", "X=1.5\tY=2.5 Z=0\r\n"},
        {"malformed third number", "1 2 3.4.5\r\n1 2 3\r\n"},
        {"decimal comma and exponent", "1,5 2 1.5E+03\r\n"},
        {"line ends of every kind", "1 2 3\r4 5 6\n7 8 9\n\r10 11 12\r\n"},
        {"no line end at the end", "1 2 3\r\n4 5 6"},
        {"CR at the end", "1 2 3\r"},
        {"byte 26 in a line", "1 2 3\r\n4 5 6\x1a 7 8 9\r\n"},
        {"byte 26 at a line start", "1 2 3\r\n\x1a 7\r\n"},
        {"byte 26 cuts a row short", "1 2 3\r\n4 5\x1a 6\r\n"},
        {"byte 26 with blanks after", "1 2 3\r\n\x1a  \r\n\x1a\t\n"},
        {"text long after byte 26", "1 2 3\x1a" + repeated(" \r\n", 500) + "x"},
        {"a token of 300 digits", repeated("7", 300) + " 1\r\n"},
        {"tokens of 255 digits", repeated("3", 255) + " " + repeated("1", 255) + "2 " + repeated("9", 600) + "\r\n"},
        {"long fractions", "0." + repeated("0", 250) + "1 -0." + repeated("9", 30) + " 1" + repeated("0", 40) + "\r\n"},
        {"sixteen and more digits", "2252858.77450000001 580338.00449999999 12345678901234567890\r\n"},
        {"halves", "0.0625 2252858.0625 580841.0005\r\n580841.0015 -0.0005 0.1235\r\n"},
        {"negative zero", "-0 -0.0000 -0.0001\r\n"},
        {"wide values", "-12345678.1234 100000000 12345\r\n1E15 123456789012345678 -99999.9999\r\n"},
        {"points and minus signs", "5. .5 -.5\r\n"},
        {"invalid UTF-8", "\xff\xfe X=1\xc3 Y=2 Z=\xe2\x82 3\r\n"},
        {"controls in a line", "1\x01 2\x7f 3\t4\r\n"},
        {"a long words line", vertex + repeated("в точке ", 200) + "\r\n" + vertex},
        {"a long row", "1 2 3" + repeated(" 4", 300) + "\r\n" + vertex},
        {"a long spaces line", repeated(" ", 700) + "\r\n" + vertex},
        {"a long short row", repeated(" ", 700) + "1 2" + repeated("слой", 100) + "\r\n"},
        {"a long line ending in CR", "1 2 3" + repeated(" ", 700) + "\r" + "\n4 5 6\r\n"},
        {"a long last line", vertex + repeated("-", 900)},
        {"a long line of stray UTF-8 bytes", vertex + repeated("\x80", 700) + " -\r\n"},
    };
}

TEST(StreamingConversion, GivesThePassConversionsBytesOrErrorAtTheSameLine)
{
    for (const auto& source : sources())
        testing::expect_both_engines_agree(source.name, source.text);
}

// A pipe hands on what its writer has written so far: reads of one to three
// bytes give the same list or error as reads that fill the block.
TEST(StreamingConversion, ShortReadsGiveTheSameOutcome)
{
    class Trickle : public ByteSource {
    public:
        explicit Trickle(std::string_view source) : source_(source) {}
        std::size_t read(char* buffer, std::size_t size) override
        {
            const std::size_t count = source_.copy(buffer, std::min(size, 1 + reads_++ % 3));
            source_.remove_prefix(count);
            return count;
        }

    private:
        std::string_view source_;
        std::size_t reads_ = 0;
    };
    for (const auto& source : sources()) {
        for (const ListKind kind : all_lists()) {
            for (const auto& options : testing::streaming_option_sets()) {
                SCOPED_TRACE(std::string(source.name) + ", " + name_of(kind) + ", block " +
                             std::to_string(options.block_size) + ", workers " + std::to_string(options.workers));
                const EngineOutcome trickled = testing::outcome_of([&] {
                    Trickle trickle(source.text);
                    Collected rows;
                    const StreamedList list = convert_streaming(kind, trickle, rows, options);
                    return list.count_line + rows.text;
                });
                EXPECT_EQ(testing::streaming_outcome(kind, source.text, options), trickled);
            }
        }
    }
}

// A line that fails stops the conversion while the source waits for more,
// as a pipe kept open does: the waiting read is called off, and the error
// comes without the source ever ending.
TEST(StreamingConversion, AnErrorCallsOffAReadThatWaits)
{
    class OpenPipe : public ByteSource {
    public:
        explicit OpenPipe(std::string_view written) : written_(written) {}
        std::size_t read(char* buffer, std::size_t size) override
        {
            if (!written_.empty()) {
                const std::size_t count = written_.copy(buffer, size);
                written_.remove_prefix(count);
                return count;
            }
            // The safety limit only keeps a broken pipeline from hanging the tests.
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::seconds(60), [&] { return cancelled_; });
            return 0;
        }
        void cancel() noexcept override
        {
            {
                const std::lock_guard lock(mutex_);
                cancelled_ = true;
            }
            changed_.notify_all();
        }
        bool cancelled()
        {
            const std::lock_guard lock(mutex_);
            return cancelled_;
        }

    private:
        std::string_view written_;
        std::mutex mutex_;
        std::condition_variable changed_;
        bool cancelled_ = false;
    };
    const std::string vertex = vertex_line("2252858.7749", "580841.6513") + "\r\n";
    const struct {
        const char* name;
        std::string written;
    } cases[] = {
        {"the first line", "X=1..2 Y=3 Z=4\r\n"},
        {"after vertices", vertex + vertex + "X=1..2 Y=3 Z=4\r\n"},
        {"a short row after vertices", vertex + "X=1 Y=2\r\n"},
    };
    for (const auto& c : cases) {
        for (const ListKind kind : all_lists()) {
            for (const std::size_t workers : {1, 3}) {
                SCOPED_TRACE(std::string(c.name) + ", " + name_of(kind) + ", workers " + std::to_string(workers));
                const EngineOutcome expected = testing::streaming_outcome(kind, c.written, {});
                ASSERT_EQ("Invalid input", expected.error);
                OpenPipe pipe(c.written);
                const EngineOutcome outcome = testing::outcome_of([&] {
                    Collected rows;
                    const StreamedList list = convert_streaming(kind, pipe, rows, {.workers = workers});
                    return list.count_line + rows.text;
                });
                EXPECT_EQ(expected, outcome);
                EXPECT_TRUE(pipe.cancelled());
            }
        }
    }
}

// Values next to a half at the third decimal, where the double's side and the
// nudge of the formats decide, with up to 19 significant digits: one source
// of many rows, so that every list rounds each of them as the passes do.
TEST(StreamingConversion, RoundsValuesNextToHalvesAsThePassesDo)
{
    const char* integers[] = {"", "0", "7", "580338", "2254310", "999999", "123456789012", "1234567890123"};
    const char* thousandths[] = {"000", "004", "499", "500", "995", "999"};
    const char* tails[] = {"", "4", "5", "6", "49", "50", "51", "5000", "4999999999", "5000000001", "50000000000001"};
    std::string source;
    for (const char* integer : integers) {
        for (const char* fraction : thousandths) {
            for (const char* tail : tails) {
                const std::string value = std::string(integer) + "." + fraction + tail;
                source += value + " -" + value + " " + value + "\r\n";
            }
        }
    }
    for (const ListKind kind : all_lists()) {
        SCOPED_TRACE(name_of(kind));
        ScratchFolder folder;
        const EngineOutcome expected = testing::pass_outcome(kind, source, folder);
        EXPECT_EQ("", expected.error);
        EXPECT_EQ(expected, testing::streaming_outcome(kind, source, {}));
    }
}

// The line named is the one to fix, numbered as the source holds its lines,
// with the reason it is no vertex's row.
TEST(StreamingConversion, BothEnginesNameTheLineToFix)
{
    const std::string vertex = vertex_line("2252858.7749", "580841.6513");
    // A text of rows without labels, which AutoCAD's output may not hold.
    const std::string row = "2252858.7749 580841.6513 0.0000";
    const struct {
        const char* name;
        std::string text;
        std::size_t line;
        std::string line_text;
        RowFault fault;
    } cases[] = {
        {"a short row after blank lines", row + "\r\n\r\n\r\n 1 2\r\n" + row + "\r\n", 4, "1 2",
         RowFault::fewer_numbers},
        {"a long row", row + "\r\n1 2 3 4\r\n", 2, "1 2 3 4", RowFault::more_numbers},
        {"a glued number", vertex + "\r\nx=2.2529E+06 Y=1 Z=0\r\n", 2, "x=2.2529E+06 Y=1 Z=0", RowFault::glued_number},
        {"a malformed token", row + "\n" + row + "\nИтого - 12\n", 3, "Итого - 12", RowFault::fewer_numbers},
        {"a token that is no number", row + "\n1..2 3 4\n", 2, "1..2 3 4", RowFault::unreadable_number},
        {"one number after the rows", row + "\r\nИтого: 5\r\n\r\n\r\n", 2, "Итого: 5", RowFault::fewer_numbers},
        {"LF CR is two line ends", "1 2 3\n\r1 2\r\n", 3, "1 2", RowFault::fewer_numbers},
        {"a line cut to 80 characters", "1 2 3\r\n" + repeated("слой ", 20) + "7 \r\n", 2,
         repeated("слой ", 16), RowFault::fewer_numbers},
        {"stray UTF-8 bytes cut at four a character", "1 2 3\r\n" + repeated("\x80", 400) + " 7\r\n", 2,
         repeated("\x80", 320), RowFault::fewer_numbers},
        {"text after a byte 26 in a line", "1 2 3\r\n4 5 6\x1a 7 8 9\r\n", 2, "\x1a 7 8 9",
         RowFault::text_after_end_of_file},
        {"text after a byte 26 at a line start", "1 2 3\r\n\x1a\r\n7 8 9\r\n", 2, "\x1a",
         RowFault::text_after_end_of_file},
        {"text after a byte 26 after a CR", "1 2 3\r\x1a\x1a  G", 2, "\x1a\x1a  G", RowFault::text_after_end_of_file},
        {"text after a byte 26 alone", "\x1a 1 2 3", 1, "\x1a 1 2 3", RowFault::text_after_end_of_file},
        {"a short row before a byte 26 stops first", "1 2\r\n\x1a x", 1, "1 2", RowFault::fewer_numbers},
        {"a line after 3,840 blanks", "1 2 3\r\n" + std::string(3840, ' ') + "7 x\r\n", 2, "7 x", RowFault::fewer_numbers},
        {"an empty source", "", 0, "", RowFault::no_vertex},
        {"blank lines only", "\r\n\r\n", 0, "", RowFault::no_vertex},
    };
    for (const auto& c : cases) {
        testing::expect_both_engines_agree(c.name, c.text, [&](const EngineOutcome& passes) {
            EXPECT_EQ("Invalid input", passes.error);
            EXPECT_EQ(c.line, passes.line);
            EXPECT_EQ(c.line_text, passes.line_text);
            EXPECT_EQ(c.fault, passes.fault);
        });
    }
}

// An error shows the line from its first character that is not a blank, and
// the column where that is; the text after a byte 26 from that byte.
TEST(StreamingConversion, BothEnginesShowTheLineFromItsTextWithItsColumn)
{
    const struct {
        const char* name;
        std::string text;
        std::string line_text;
        std::size_t column;
    } cases[] = {
        {"3,840 blanks", "1 2 3\r\n" + std::string(3840, ' ') + "7 x\r\n", "7 x", 3841},
        {"a tab and spaces", "1 2 3\r\n\t  1 2\r\n", "1 2", 4},
        {"no blanks", "1 2 3\r\n1 2\r\n", "1 2", 1},
        {"a byte 26 after letters", "1 2 3\r\n\xd0\x90\xd0\x91 4 5 6\x1a x\r\n", "\x1a x", 9},
        {"a byte 26 after 2,000 blanks", "1 2 3\r\n" + std::string(2000, ' ') + "4 5 6\x1ax", "\x1ax", 2006},
    };
    for (const auto& c : cases) {
        testing::expect_both_engines_agree(c.name, c.text, [&](const EngineOutcome& passes) {
            EXPECT_EQ(2u, passes.line);
            EXPECT_EQ(c.line_text, passes.line_text);
            EXPECT_EQ(c.column, passes.column);
        });
    }
}

// The count line comes back apart from the rows, for the caller to put first.
TEST(StreamingConversion, ReturnsTheCountLineApartFromTheRows)
{
    class Text : public ByteSource, public ByteSink {
    public:
        explicit Text(std::string_view source) : source_(source) {}
        std::size_t read(char* buffer, std::size_t size) override
        {
            const std::size_t count = source_.copy(buffer, size);
            source_.remove_prefix(count);
            return count;
        }
        void write(std::string_view bytes) override { written += bytes; }
        std::string written;

    private:
        std::string_view source_;
    };
    const std::string sample = testing::sample_source().text();
    Text text(sample);
    const StreamedList list = convert_streaming(ListKind::spreadsheet, text, text);
    EXPECT_EQ("       8\r\n", list.count_line);
    EXPECT_EQ(8u, list.vertices);
    EXPECT_EQ(convert_streaming(ListKind::spreadsheet, sample), list.count_line + text.written);
}

// A thread the system cannot start (no memory for its stack, a process limit)
// leaves its work to the others, at least to the calling thread. The threads
// start in this order: the workers, then the reading thread.
TEST(StreamingConversion, ThreadsThatCannotStartLeaveTheirWorkToTheOthers)
{
    const std::string sample = testing::sample_source().text();
    const std::string many_blocks = repeated(sample, 40);
    const std::string error_midway = repeated(sample, 20) + "X=1 Y=2\r\n" + repeated(sample, 20);
    constexpr std::size_t workers = 3;
    const struct {
        const char* name;
        std::vector<std::size_t> failing;
    } cases[] = {
        {"every thread starts", {}},
        {"one worker", {1}},
        {"the last worker", {2}},
        {"every worker", {0, 1, 2}},
        {"the reading thread", {3}},
        {"no thread at all", {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t started = 0;
        StreamingOptions options{.workers = workers, .block_size = 64, .long_line = 1000};
        options.start_thread = [&](std::function<void()> body) {
            const bool fails = std::ranges::find(c.failing, started++) != c.failing.end();
            if (fails)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        };
        for (const std::string* source : {&many_blocks, &error_midway}) {
            for (const ListKind kind : all_lists()) {
                SCOPED_TRACE(name_of(kind));
                started = 0;
                EXPECT_EQ(testing::streaming_outcome(kind, *source, {.workers = 0}),
                          testing::streaming_outcome(kind, *source, options));
            }
        }
    }
}

}  // namespace
}  // namespace kelmora
