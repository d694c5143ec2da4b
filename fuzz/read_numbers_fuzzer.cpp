// SPDX-License-Identifier: GPL-3.0-or-later
// Reading numbers, integers and lines from arbitrary bytes: a TextFile and
// the plain reading model must agree on every result and every error, also
// where a token or a line crosses the edge of the file's read buffer. Each
// token that reads as a number must read the same on the exact path, and lie
// within one unit in the last place of the C library's nearest double.

#include "conversion/files/text_file.h"
#include "conversion/numbers/number_token.h"
#include "fuzz_support.h"
#include "reading_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

using namespace kelmora;
using namespace kelmora::fuzzing;

namespace {

// Runs a TextFile on disk and a ReadingModel in memory over the same bytes and compares them as
// they go. The front of the input is used up first, for the filler, its distance from the edge and
// a script; the rest becomes the content. The content's tokens are checked on their own, numbers
// against the exact parser and strtod, integers against a grammar written here. Then the script
// drives both readers through the same operations, each starting where the one before it stopped.
constexpr std::size_t read_buffer_edge = 64 * 1024;

// The numeric values matter: script bytes are cast to this type, and the run without a script uses
// 3 and 2 for read_number and skip_line. Another order changes what those numbers and stored
// inputs do.
enum class Operation : std::uint8_t {
    at_end,
    read_line,
    skip_line,
    read_number,
    read_number_same_line,
    read_integer,
    no_token_before_line_end,
};
// Must equal the number of enumerators: a smaller count would leave the last ones unused, a larger
// one would cast to values that no case handles.
constexpr std::uint8_t operation_count = 7;

// The grammar of integer tokens, written out independently of the reader.
std::optional<std::int32_t> reference_integer(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    int base = 10;
    // The sign comes before the prefix and only one prefix is taken off, so "-$10" is -16, while
    // "$-10" and "$x1" fail at the character after the "$".
    for (const auto& [prefix, prefix_base] : {std::pair<std::string_view, int>{"0x", 16}, {"0X", 16}, {"$", 16},
                                              {"x", 16}, {"X", 16}, {"%", 2}, {"&", 8}}) {
        if (token.starts_with(prefix)) {
            base = prefix_base;
            token.remove_prefix(prefix.size());
            break;
        }
    }
    // A sign or a prefix without digits, such as "-" or "0x", is no integer.
    if (token.empty())
        return std::nullopt;
    __int128 value = 0;
    for (const char c : token) {
        const std::string_view digits = "0123456789abcdef";
        const auto lower = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
        const auto digit = digits.find(lower);
        if (digit == std::string_view::npos || static_cast<int>(digit) >= base)
            return std::nullopt;
        value = value * base + static_cast<int>(digit);
        // Stops long before a token of 255 digits could overflow 128 bits. The bound of 2^40 lies
        // above both ranges tested below, so it rejects nothing that they would accept.
        if (value > (__int128{1} << 40))
            return std::nullopt;
    }
    if (base == 10) {
        if (negative)
            value = -value;
        // Tested after the sign is applied, so that "-2147483648" is accepted and "2147483648" is
        // not.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    // The other bases may fill all 32 bits, and the top bit then becomes the sign: "$FFFFFFFF"
    // gives -1.
    if (value > 0xFFFFFFFF)
        return std::nullopt;
    auto bits = static_cast<std::uint32_t>(value);
    // Negated modulo 2^32, so "-$FFFFFFFF" gives 1 instead of a range error.
    if (negative)
        bits = 0U - bits;
    return static_cast<std::int32_t>(bits);
}

void check_number_token(std::string_view token)
{
    const auto value = parse_number_token(token);
    const auto exact = detail::parse_number_token_exact(token);
    check(value.has_value() == exact.has_value(), "the fast and exact paths accept the same tokens");
    if (!value)
        return;
    check(same_bits(*value, *exact), "the fast and exact paths give the same double");
    check(!std::isnan(*value), "a number token never reads as not-a-number");
    // strtod needs a terminating zero, which a view into the middle of the content does not have.
    const std::string text(token);
    const double nearest = std::strtod(text.c_str(), nullptr);
    // Near the top of the range one side may round to infinity and the other to the largest
    // double. No distance can be measured there, so it is enough that both are at least the
    // largest double.
    if (std::isinf(*value) || std::isinf(nearest)) {
        check(std::fabs(*value) >= std::numeric_limits<double>::max() &&
                  std::fabs(nearest) >= std::numeric_limits<double>::max(),
              "a token reads as an infinity only next to the largest double");
        return;
    }
    check(std::signbit(*value) == std::signbit(nearest), "a token keeps its sign");
    // nextafter steps from the nearest double towards the value read, so it arrives there only if
    // the two are neighbours.
    check(*value == nearest || std::nextafter(nearest, *value) == *value,
          "a token reads within one unit in the last place of its nearest double");
}

void check_integer_token(std::string_view token)
{
    const auto value = parse_integer_token(token);
    const auto reference = reference_integer(token);
    check(value == reference, "integer tokens follow their grammar and range");
}

std::string_view token_at(std::string_view bytes, std::size_t start)
{
    std::size_t end = start;
    // The same limits as the model's take_token: a run of 300 bytes gives its first 255. A start
    // on whitespace gives an empty token.
    while (end < bytes.size() && end - start < 255 && static_cast<unsigned char>(bytes[end]) > 32)
        ++end;
    return bytes.substr(start, end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const int filler = provider.ConsumeIntegralInRange<int>(0, 7);
    // With spaces as filler, a distance of 3 puts the first three content bytes before the edge
    // and the fourth behind it. The long line's LF moves the content one byte further.
    const std::size_t before_edge = provider.ConsumeIntegralInRange<std::size_t>(0, 300);
    const auto script = provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange<std::size_t>(0, 32));
    std::string bytes;
    // Most inputs stand alone; some are moved to just before the edge of the
    // read buffer behind a run of spaces or one long line.
    if (filler == 1)
        bytes.assign(read_buffer_edge - before_edge, ' ');
    else if (filler == 2)
        bytes.assign(read_buffer_edge - before_edge, 'x') += '\n';
    const std::size_t content_start = bytes.size();
    bytes += provider.ConsumeRemainingBytesAsString();
    // Taken only after the content is appended, because appending may move the string's storage.
    const std::string_view content = std::string_view(bytes).substr(content_start);

    for (std::size_t start = 0; start < content.size(); ++start) {
        // Tokens start at the first byte or after whitespace, so the tail of a long run is not
        // tested as a token of its own. Two spaces in a row also test the empty token.
        if (start == 0 || static_cast<unsigned char>(content[start - 1]) <= 32) {
            const std::string_view token = token_at(content, start);
            check_number_token(token);
            check_integer_token(token);
        }
    }

    const std::string path = private_folder().file("numbers.txt");
    write_file(path, bytes);
    TextFile file(path);
    file.open_for_reading();
    // The model keeps a view of these bytes, so they must stay unchanged until the loop is done.
    ReadingModel model(bytes);
    std::string line;

    // Each step that moves on passes at least one token or line of the content,
    // and the filler in front takes two; a bound from the whole file would
    // repeat a read of a 64 KiB line thousands of times.
    const std::size_t step_limit = 2 * content.size() + 64;
    for (std::size_t step = 0; step < step_limit; ++step) {
        const bool at_end = model.at_end();
        check(file.at_end() == at_end, "the end-of-file test agrees");
        // At the end of the file the loop still finishes the script's first round, so that
        // operations at the end are compared too.
        if (at_end && step >= script.size())
            break;
        // A short script repeats: with 3 bytes, step 4 uses byte 1. Without a script, even steps
        // read a number and odd steps skip a line.
        const auto operation = script.empty()
            ? static_cast<Operation>(step % 2 == 0 ? 3 : 2)
            : static_cast<Operation>(script[step % script.size()] % operation_count);
        switch (operation) {
        case Operation::at_end:
            break;
        case Operation::read_line:
            file.read_line(line);
            check(line == model.read_line(), "reading a line agrees");
            break;
        // Skipping returns nothing to compare; a difference in position can only show in the
        // checks of later steps.
        case Operation::skip_line:
            file.skip_line();
            model.skip_line();
            break;
        case Operation::read_number:
        case Operation::read_number_same_line: {
            const auto search = operation == Operation::read_number ? TokenSearch::across_lines : TokenSearch::same_line;
            // The model reads first, so its verdict is known whether the file returns a value or
            // throws. The loop goes on after an error, so later steps also test the position that
            // a failed read leaves.
            const auto expected = model.read_number(search);
            try {
                const double value = file.read_number(search);
                check(expected.error == 0, "a number that the rules reject is not read");
                check(same_bits(value, expected.value), "reading a number agrees");
            } catch (const IoError& error) {
                check(error.code() == io_code::invalid_input, "reading a number fails only with Invalid input");
                check(expected.error == io_code::invalid_input, "a number that the rules accept is read");
            }
            break;
        }
        case Operation::no_token_before_line_end:
            check(file.no_token_before_line_end() == model.no_token_before_line_end(), "the test for a token before the line end agrees");
            break;
        case Operation::read_integer: {
            const auto expected = model.read_integer();
            try {
                const std::int32_t value = file.read_integer();
                check(expected.error == 0, "an integer that the rules reject is not read");
                check(value == expected.value, "reading an integer agrees");
            } catch (const IoError& error) {
                check(error.code() == io_code::invalid_input, "reading an integer fails only with Invalid input");
                check(expected.error == io_code::invalid_input, "an integer that the rules accept is read");
            }
            break;
        }
        }
    }
    file.close();
    return 0;
}
