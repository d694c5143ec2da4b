// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run-time error codes of the text-file, number and pane operations and
// their messages, in one table. Any code outside the table has the message
// "Unknown Run-Time error : %3.3d" ("Unknown Run-Time error : 007").

#include <string>
#include <string_view>

namespace kelmora {

namespace io_code {
inline constexpr int file_not_found = 2;
inline constexpr int invalid_filename = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int invalid_file_handle = 6;
inline constexpr int invalid_drive = 15;
inline constexpr int read_past_end_of_file = 100;
inline constexpr int disk_full = 101;
inline constexpr int file_not_assigned = 102;
inline constexpr int file_not_open = 103;
inline constexpr int not_open_for_input = 104;
inline constexpr int not_open_for_output = 105;
inline constexpr int invalid_input = 106;
}  // namespace io_code

struct IoCodeMessage {
    int code;
    std::string_view message;
};

inline constexpr IoCodeMessage io_code_messages[] = {
    {io_code::file_not_found, "File not found"},
    {io_code::invalid_filename, "Invalid filename"},
    {io_code::too_many_open_files, "Too many open files"},
    {io_code::access_denied, "Access denied"},
    {io_code::invalid_file_handle, "Invalid file handle"},
    {io_code::invalid_drive, "Invalid drive specified"},
    {io_code::read_past_end_of_file, "Read past end of file"},
    {io_code::disk_full, "Disk Full"},
    {io_code::file_not_assigned, "File not assigned"},
    {io_code::file_not_open, "File not open"},
    {io_code::not_open_for_input, "File not open for input"},
    {io_code::not_open_for_output, "File not open for output"},
    {io_code::invalid_input, "Invalid input"},
};

// Whether the code has a message of its own in the table.
bool io_code_has_message(int code);

// The code's message from the table, or "Unknown Run-Time error : 150".
std::string io_error_message(int code);

}  // namespace kelmora
