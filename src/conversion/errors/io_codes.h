// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run-time error codes of the text-file, number and pane operations and
// their messages, in one table: io_codes.def. Any code outside the table has
// the message "Unknown Run-Time error : %3.3d" ("Unknown Run-Time error : 007").

#include <string>
#include <string_view>

namespace kelmora {

namespace io_code {
#define IO_CODE(name, code, message) inline constexpr int name = code;
#include "conversion/errors/io_codes.def"
}  // namespace io_code

struct IoCodeMessage {
    int code;
    std::string_view message;
};

inline constexpr IoCodeMessage io_code_messages[] = {
#define IO_CODE(name, code, message) {code, message},
#include "conversion/errors/io_codes.def"
};

// Whether the code has a message of its own in the table.
bool io_code_has_message(int code);

// The code's message from the table, or "Unknown Run-Time error : 150".
std::string io_error_message(int code);

}  // namespace kelmora
