// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_rows.h"

#include "line_ends.h"
#include "number_format.h"
#include "number_token.h"

#include <array>
#include <optional>

namespace kelmora::streaming {
namespace {

// The count of significant digits of a number token, leading and trailing
// zeros not counted.
std::size_t significant_digits(std::string_view token)
{
    std::size_t first = token.npos;
    std::size_t last = 0;
    std::size_t digits = 0;
    std::size_t first_count = 0;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c < '0' || c > '9')
            continue;
        ++digits;
        if (c != '0') {
            if (first == token.npos) {
                first = i;
                first_count = digits;
            }
            last = digits;
        }
    }
    return first == token.npos ? 0 : last - first_count + 1;
}

// A value written in the general format and read back. The general format
// gives back the digits of a token of at most 15 significant digits, so such
// a token's value comes back unchanged.
double through_general_format(double value)
{
    thread_local std::string text;
    text.clear();
    append_general_format(text, value);
    return *parse_number_token(text);
}

double through_fixed_format(double value)
{
    thread_local std::string text;
    text.clear();
    append_fixed_format(text, value, 0, 3);
    return *parse_number_token(std::string_view(text).substr(text.find_first_not_of(' ')));
}

// A value rounded to three decimals, halves up, sign kept: what the fixed
// format with three decimals writes.
struct Thousandths {
    bool negative;
    std::uint64_t integer;
    unsigned fraction;
};

// The rounding of the fixed format done on the token's digits. The double
// read from a token of at most 15 significant digits lies so close to the
// token's value that both round alike, unless the digits after the third
// decimal are exactly a half: then the double's side decides, and nullopt
// sends the value the exact way, as it does any other token.
std::optional<Thousandths> thousandths_of(std::string_view token)
{
    constexpr std::uint64_t integer_limit = 1'000'000'000'000;
    const char* at = token.data();
    const char* const end = at + token.size();
    Thousandths value{false, 0, 0};
    if (at != end && *at == '-') {
        value.negative = true;
        ++at;
    }
    while (at != end && *at == '0')
        ++at;
    const char* const integer_start = at;
    while (at != end && *at >= '0' && *at <= '9')
        value.integer = value.integer * 10 + static_cast<unsigned>(*at++ - '0');
    const std::size_t integer_digits = static_cast<std::size_t>(at - integer_start);
    bool any_digit = integer_digits > 0 || (integer_start != token.data() + (value.negative ? 1 : 0));
    const char* fraction_start = at;
    const char* fraction_end = at;
    if (at != end && *at == '.') {
        fraction_start = ++at;
        while (at != end && *at >= '0' && *at <= '9')
            ++at;
        fraction_end = at;
        any_digit = any_digit || fraction_end != fraction_start;
    }
    if (at != end || !any_digit || integer_digits > 12)
        return std::nullopt;
    // Significant digits: those of the integer part, then the fraction's up
    // to its last non-zero digit (after the leading zeros when the integer part is 0).
    const char* last = fraction_end;
    while (last != fraction_start && last[-1] == '0')
        --last;
    const char* first = fraction_start;
    if (integer_digits == 0) {
        while (first != last && *first == '0')
            ++first;
    }
    if (integer_digits + static_cast<std::size_t>(last - first) > 15)
        return std::nullopt;
    const std::size_t decimals = static_cast<std::size_t>(fraction_end - fraction_start);
    for (std::size_t i = 0; i < 3; ++i)
        value.fraction = value.fraction * 10 + (i < decimals ? static_cast<unsigned>(fraction_start[i] - '0') : 0U);
    if (decimals > 3) {
        const char next = fraction_start[3];
        if (next == '5' && last == fraction_start + 4)
            return std::nullopt;
        if (next >= '5' && ++value.fraction == 1000) {
            value.fraction = 0;
            ++value.integer;
        }
    }
    if (value.integer >= integer_limit)
        return std::nullopt;
    return value;
}

void append_thousandths(std::string& out, const Thousandths& value, bool trailing_zeros)
{
    char text[24];
    char* at = text + sizeof text;
    unsigned fraction = value.fraction;
    int decimals = 3;
    if (!trailing_zeros) {
        while (decimals > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
    }
    for (int i = 0; i < decimals; ++i) {
        *--at = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals > 0)
        *--at = '.';
    std::uint64_t integer = value.integer;
    do {
        *--at = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    if (value.negative)
        *--at = '-';
    out.append(at, static_cast<std::size_t>(text + sizeof text - at));
}

// The fixed format with three decimals.
void append_fixed3(std::string& out, const Thousandths& value, int width)
{
    const std::size_t start = out.size();
    append_thousandths(out, value, true);
    const std::size_t length = out.size() - start;
    if (length < static_cast<std::size_t>(width))
        out.insert(start, static_cast<std::size_t>(width) - length, ' ');
}

struct Value {
    std::optional<Thousandths> rounded;
    double number;
    bool short_token;  // at most 15 significant digits
};

std::optional<Value> read_token(std::string_view token)
{
    if (const auto rounded = thousandths_of(token))
        return Value{rounded, 0.0, true};
    const auto number = parse_number_token(token);
    if (!number)
        return std::nullopt;
    return Value{std::nullopt, *number, significant_digits(token) <= 15};
}

double read_back_from_general(const Value& value, int times)
{
    if (value.short_token)
        return value.number;
    double number = value.number;
    for (int i = 0; i < times; ++i)
        number = through_general_format(number);
    return number;
}

void append_fixed_value(std::string& out, const Value& value, int width, int times_through_general)
{
    if (value.rounded)
        append_fixed3(out, *value.rounded, width);
    else
        append_fixed_format(out, read_back_from_general(value, times_through_general), width, 3);
}

// The general format of a value of at most 15 significant digits gives back its
// digits, without the trailing zeros of its decimals.
void append_mapcad_value(std::string& out, const Value& value)
{
    if (value.rounded) {
        append_thousandths(out, *value.rounded, false);
        return;
    }
    append_general_format(out, through_fixed_format(read_back_from_general(value, 2)));
}

// Room for the row's number, then Y (12.3), X (12.3) and Z (8.3), each after
// the separator. The separator's length is known when compiled, so that its
// copies stay a few stores in this hot loop.
template <std::size_t SeparatorSize>
void append_counted_row(std::string& out, const char (&separator)[SeparatorSize], int read_backs, const Value& y,
                        const Value& x, const Value& z)
{
    constexpr std::size_t length = SeparatorSize - 1;
    out.append(count_width, ' ');
    out.append(separator, length);
    append_fixed_value(out, y, 12, read_backs);
    out.append(separator, length);
    append_fixed_value(out, x, 12, read_backs);
    out.append(separator, length);
    append_fixed_value(out, z, 8, read_backs);
}

}  // namespace

bool append_row(ListKind kind, const LineScanner& line, std::string& out)
{
    std::array<Value, tokens_per_row> values{};
    for (std::size_t i = 0; i < tokens_per_row; ++i) {
        const auto value = read_token(line.token(i));
        if (!value)
            return false;
        values[i] = *value;
    }
    const Value& x = values[0];
    const Value& y = values[1];
    const Value& z = values[2];
    switch (kind) {
    case ListKind::mapcad:
    case ListKind::clipboard:
        out += "  ";
        append_mapcad_value(out, y);
        out += "  ";
        append_mapcad_value(out, x);
        break;
    case ListKind::numbered_text:
        append_counted_row(out, "  ", 1, y, x, z);
        break;
    case ListKind::spreadsheet:
        append_counted_row(out, " ; ", 2, y, x, z);
        break;
    }
    out += written_line_end;
    return true;
}

void write_row_number(char* at, std::uint64_t number)
{
    for (std::size_t i = count_width; i-- > 0;) {
        at[i] = number == 0 && i + 1 < count_width ? ' ' : static_cast<char>('0' + number % 10);
        number /= 10;
    }
}

}  // namespace kelmora::streaming
