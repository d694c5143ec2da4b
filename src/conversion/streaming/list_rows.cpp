// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_rows.h"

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

struct Value {
    double number;
    bool short_token;  // at most 15 significant digits
};

std::optional<Value> read_token(std::string_view token)
{
    const auto number = parse_number_token(token);
    if (!number)
        return std::nullopt;
    return Value{*number, significant_digits(token) <= 15};
}

double read_back_from_general(Value value, int times)
{
    if (value.short_token)
        return value.number;
    double number = value.number;
    for (int i = 0; i < times; ++i)
        number = through_general_format(number);
    return number;
}

void append_mapcad_value(std::string& out, Value value)
{
    append_general_format(out, through_fixed_format(read_back_from_general(value, 2)));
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
        out.append(row_number_width, ' ');
        out += "  ";
        append_fixed_format(out, read_back_from_general(y, 1), 12, 3);
        out += "  ";
        append_fixed_format(out, read_back_from_general(x, 1), 12, 3);
        out += "  ";
        append_fixed_format(out, read_back_from_general(z, 1), 8, 3);
        break;
    case ListKind::spreadsheet:
        out.append(row_number_width, ' ');
        out += " ; ";
        append_fixed_format(out, read_back_from_general(y, 2), 12, 3);
        out += " ; ";
        append_fixed_format(out, read_back_from_general(x, 2), 12, 3);
        out += " ; ";
        append_fixed_format(out, read_back_from_general(z, 2), 8, 3);
        break;
    }
    out += "\r\n";
    return true;
}

void write_row_number(char* at, std::uint64_t number)
{
    for (std::size_t i = row_number_width; i-- > 0;) {
        at[i] = number == 0 && i + 1 < row_number_width ? ' ' : static_cast<char>('0' + number % 10);
        number /= 10;
    }
}

}  // namespace kelmora::streaming
