// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scanner.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kelmora::streaming {
namespace {

// Picks the number tokens out of a line without holding the line. Bytes are filtered through the
// table, then gathered into tokens, with the state kept between calls so that a line, or even a
// token, may arrive in pieces. Call reset() before each new line; once the row is complete the
// rest of the line is passed over.
constexpr std::array<std::uint8_t, 256> kept_bytes = [] {
    std::array<std::uint8_t, 256> table{};
    for (const char c : std::string_view(" -.0123456789"))
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

}  // namespace

void LineScanner::reset()
{
    any_byte_ = false;
    in_token_ = false;
    complete_ = false;
    count_ = 0;
    lengths_ = {};
}

const char* LineScanner::scan(const char* begin, const char* end)
{
    const char* stop = begin;
    while (stop != end && !is_line_end(*stop))
        ++stop;
    take(begin, stop);
    return stop;
}

void LineScanner::take(const char* at, const char* end)
{
    if (at != end)
        any_byte_ = true;
    char kept[4096];
    while (at != end && !complete_) {
        const auto count = std::min(sizeof kept, static_cast<std::size_t>(end - at));
        std::size_t kept_count = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Every byte is written, but the place moves on only past a kept one, so the next byte
            // overwrites a dropped one: "X=1.5" leaves "1.5".
            kept[kept_count] = at[i];
            kept_count += kept_bytes[static_cast<unsigned char>(at[i])];
        }
        at += count;
        take_kept(kept, kept + kept_count);
    }
}

// Bytes of the filtered line: spaces and the bytes of number tokens.
void LineScanner::take_kept(const char* at, const char* end)
{
    while (at != end && !complete_) {
        if (*at == ' ') {
            ++at;
            if (in_token_) {
                in_token_ = false;
                complete_ = count_ == tokens_per_row;
            }
            continue;
        }
        if (!in_token_) {
            in_token_ = true;
            ++count_;
        }
        const std::size_t index = count_ - 1;
        const std::size_t room = max_token_length - lengths_[index];
        const char* const limit = static_cast<std::size_t>(end - at) > room ? at + room : end;
        const char* const run_end = std::find(at, limit, ' ');
        std::copy(at, run_end, tokens_[index].data() + lengths_[index]);
        lengths_[index] += static_cast<std::size_t>(run_end - at);
        at = run_end;
        // A full token ends without a space, and a byte that follows at once begins the next
        // token.
        if (lengths_[index] == max_token_length) {
            in_token_ = false;
            complete_ = count_ == tokens_per_row;
        }
    }
}

LineScanner::Kind LineScanner::kind() const
{
    // Blank means no bytes at all; a line of spaces alone is without_numbers. Tokens are counted
    // at their first byte, so the last needs no space after it.
    if (!any_byte_)
        return Kind::blank;
    if (count_ == 0)
        return Kind::without_numbers;
    return count_ < tokens_per_row ? Kind::short_row : Kind::row;
}

}  // namespace kelmora::streaming
