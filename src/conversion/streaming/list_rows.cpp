// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/list_rows.h"

#include "conversion/lists/list_layout.h"
#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_text.h"
#include "conversion/numbers/number_token.h"
#include "conversion/numbers/token_rounding.h"
#include "conversion/text/line_ends.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kelmora::streaming {
namespace {

double through_general_format(double value)
{
    thread_local std::string text;
    text.clear();
    append_general_format(text, value);
    return *parse_number_token(text);
}

double through_fixed_format(double value, const ListColumn& column)
{
    thread_local std::string text;
    text.clear();
    append_fixed_format(text, value, 0, column.decimals);
    // The exponent form of a huge value starts with a space.
    return *parse_number_token(std::string_view(text).substr(text.find_first_not_of(' ')));
}

// A token's value: rounded on its digits where the fast path takes it, read
// into a double otherwise.
struct Value {
    std::optional<RoundedToken> rounded;
    double number = 0.0;
    bool given_back_by_general_format = true;
};

// The decimals of a coordinate that no column shows: its token is only
// checked to be a number.
constexpr int not_shown = -2;

// `decimals` -1: the value is taken the routines' way. The line scanner's
// tokens have room past them to be read a word at a time.
bool read_token(std::string_view token, int decimals, Value& value)
{
    const auto text = scan_number_text<TokenRoom::word_past_end>(token);
    if (!text)
        return false;
    if (decimals == not_shown)
        return true;
    value.rounded = decimals >= 0 ? round_token(*text, decimals) : std::nullopt;
    if (value.rounded)
        return true;
    value.number = number_text_value(*text);
    // A token of at most 15 bytes has at most 15 digits.
    value.given_back_by_general_format = token.size() <= 15 || significant_digit_count(*text) <= 15;
    // Where the token's digits cannot decide (a half, an exponent), the value
    // read back from the general format is the one read, and the fixed
    // format's own rounding of it gives the digits; bounded as the rounding on
    // the digits is, so that the general format writes them as they are.
    if (decimals >= 0 && value.given_back_by_general_format) {
        value.rounded = fixed_decimal(value.number, decimals);
        if (value.rounded && value.rounded->integer >= rounded_integer_end(decimals))
            value.rounded.reset();
    }
    return true;
}

double read_back_from_general(const Value& value, int times)
{
    if (value.given_back_by_general_format)
        return value.number;
    double number = value.number;
    for (int i = 0; i < times; ++i)
        number = through_general_format(number);
    return number;
}

// A row's bytes, gathered before they go to the output in one piece: its
// separators and values are a few bytes each.
class RowBytes {
public:
    explicit RowBytes(std::string& out) : out_(out) {}

    [[gnu::always_inline]] void append(std::string_view bytes)
    {
        char* at = room_for(bytes.size());
        if (at == nullptr) {
            out_.append(bytes);
            return;
        }
        for (const char byte : bytes)
            *at++ = byte;
    }

    [[gnu::always_inline]] void append(std::size_t count, char byte)
    {
        char* at = room_for(count);
        if (at == nullptr) {
            out_.append(count, byte);
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            *at++ = byte;
    }

    // The fixed format's text of a rounded value in `width` characters; the
    // room taken has a word more, for its digits are written a word at a time.
    [[gnu::always_inline]] void append(const RoundedToken& value, int width)
    {
        char* const at = room_for(std::max(static_cast<std::size_t>(std::max(width, 0)), max_rounded_text_length)
                                  + detail::word_past_fixed_text);
        if (at == nullptr) {
            append_rounded_fixed(out_, value, width);
            return;
        }
        size_ = static_cast<std::size_t>(write_rounded_fixed_with_word_room(at, value, width) - bytes_.data());
    }

    void flush()
    {
        out_.append(bytes_.data(), size_);
        size_ = 0;
    }

private:
    // Room for `count` more bytes, or nullptr when they would not fit even
    // after a flush.
    [[gnu::always_inline]] char* room_for(std::size_t count)
    {
        if (count > bytes_.size() - size_) {
            flush();
            if (count > bytes_.size())
                return nullptr;
        }
        char* const at = bytes_.data() + size_;
        size_ += count;
        return at;
    }

    std::string& out_;
    std::array<char, 192> bytes_;
    std::size_t size_ = 0;
    static_assert(max_rounded_text_length + detail::word_past_fixed_text <= 192);
};

// What the passes make of a value: read back from the general format, then
// rounded in the fixed format, and for some lists written once more in the
// general format.
void append_value(RowBytes& out, const ListDescription& list, const ListColumn& column, const Value& value)
{
    if (written_in_general_format_after_rounding(list)) {
        if (value.rounded) {
            out.append(without_trailing_zeros(*value.rounded), 0);
            return;
        }
        thread_local std::string text;
        text.clear();
        append_general_format(text, through_fixed_format(read_back_from_general(value, general_round_trips_before_rounding(list)), column));
        out.append(text);
        return;
    }
    if (value.rounded) {
        out.append(*value.rounded, column.width);
        return;
    }
    thread_local std::string text;
    text.clear();
    append_fixed_format(text, read_back_from_general(value, general_round_trips_before_rounding(list)), column.width, column.decimals);
    out.append(text);
}

// The decimals of the column that shows each coordinate, by kind, or -1
// where the rounding on the token's digits cannot give the list's text, or
// not_shown.
using CoordinateDecimals = std::array<int, tokens_per_row>;

const CoordinateDecimals& decimals_by_coordinate(ListKind kind)
{
    static const std::array<CoordinateDecimals, std::tuple_size_v<decltype(list_kinds)>> table = [] {
        std::array<CoordinateDecimals, std::tuple_size_v<decltype(list_kinds)>> decimals{};
        for (CoordinateDecimals& by_coordinate : decimals)
            by_coordinate.fill(not_shown);
        for (const ListDescription& list : list_kinds) {
            for (const ListColumn& column : list.columns) {
                const bool fast = column.decimals <= max_rounded_token_decimals
                                  && (!written_in_general_format_after_rounding(list) || column.decimals <= max_general_decimals);
                decimals[static_cast<std::size_t>(list.kind)][static_cast<std::size_t>(column.shows)] =
                    fast ? column.decimals : -1;
            }
        }
        return decimals;
    }();
    return table[static_cast<std::size_t>(kind)];
}

}  // namespace

bool append_row(ListKind kind, const LineScanner& line, std::string& out)
{
    const CoordinateDecimals& decimals = decimals_by_coordinate(kind);
    std::array<Value, tokens_per_row> values;
    for (std::size_t i = 0; i < tokens_per_row; ++i) {
        if (!read_token(line.token(i), decimals[i], values[i]))
            return false;
    }
    const ListDescription& list = description_of(kind);
    RowBytes row(out);
    if (list.counted)
        row.append(count_width, ' ');
    lay_out_columns(row, list, [&](RowBytes& bytes, const ListColumn& column) {
        append_value(bytes, list, column, values[static_cast<std::size_t>(column.shows)]);
    });
    row.append(written_line_end);
    row.flush();
    return true;
}

}  // namespace kelmora::streaming
