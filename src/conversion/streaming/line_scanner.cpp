// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scanner.h"

#include <cstdint>

namespace kelmora::streaming {
namespace {

enum ByteClass : std::uint8_t { dropped, space, token_byte, line_end };

constexpr std::array<std::uint8_t, 256> byte_classes = [] {
    std::array<std::uint8_t, 256> table{};
    table[' '] = space;
    table['-'] = token_byte;
    table['.'] = token_byte;
    for (char c = '0'; c <= '9'; ++c)
        table[static_cast<unsigned char>(c)] = token_byte;
    table['\r'] = line_end;
    table['\n'] = line_end;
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

const char* LineScanner::scan(const char* at, const char* end)
{
    if (at != end && !is_line_end(*at))
        any_byte_ = true;
    while (at != end) {
        const std::uint8_t byte_class = byte_classes[static_cast<unsigned char>(*at)];
        if (byte_class == line_end)
            return at;
        ++at;
        if (complete_ || byte_class == dropped)
            continue;
        if (byte_class == space) {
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
        tokens_[index][lengths_[index]++] = at[-1];
        if (lengths_[index] == max_token_length) {
            in_token_ = false;
            complete_ = count_ == tokens_per_row;
        }
    }
    return at;
}

LineScanner::Kind LineScanner::kind() const
{
    if (!any_byte_)
        return Kind::blank;
    if (count_ == 0)
        return Kind::without_numbers;
    return count_ < tokens_per_row ? Kind::short_row : Kind::row;
}

}  // namespace kelmora::streaming
