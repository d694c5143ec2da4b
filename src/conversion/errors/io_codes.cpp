// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/errors/io_codes.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kelmora {
namespace {

// A code has one message: the rows rise, so no code comes twice.
constexpr bool codes_rise()
{
    // Looks for a neighbouring pair that doesn't rise and gets the end when there is none. Because
    // of >=, codes 5, 5 fail just as 6, 5 do.
    return std::adjacent_find(std::begin(io_code_messages), std::end(io_code_messages),
                              [](const IoCodeMessage& row, const IoCodeMessage& next) {
                                  return row.code >= next.code;
                              }) == std::end(io_code_messages);
}

// A repeated or misplaced row in io_codes.def stops the build here.
static_assert(codes_rise());

const IoCodeMessage* find_io_code(int code)
{
    const auto* row = std::find_if(std::begin(io_code_messages), std::end(io_code_messages),
                                   [code](const IoCodeMessage& entry) { return entry.code == code; });
    // Null stands for a code without a row, and both callers test for it.
    return row == std::end(io_code_messages) ? nullptr : row;
}

}  // namespace

bool io_code_has_message(int code)
{
    return find_io_code(code) != nullptr;
}

std::string io_error_message(int code)
{
    if (const IoCodeMessage* row = find_io_code(code))
        return std::string(row->message);
    char text[64];
    // Pads to three digits, so 7 gives 007, while 1234 is printed whole. The 25 characters before
    // the number leave ample room in the buffer.
    std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", code);
    return text;
}

}  // namespace kelmora
