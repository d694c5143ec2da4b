// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command-line program needs from the system: its arguments, its
// standard streams as plain bytes, and messages a console can show.

#include <string>
#include <string_view>
#include <vector>

namespace kelmora::platform {

// Sets up the process for a program that converts large inputs between its
// standard streams and files, before it opens anything: a closed standard
// input, output or error is opened on the null device, so that none of the
// program's own files takes its number (standard input then reads as empty;
// writing to the other two fails as when they were closed); standard input
// and output carry bytes unchanged (Windows would otherwise turn every LF into
// CR LF); a file size limit makes a write fail instead of ending the program.
// Windows opens files as handles, which never take the C library's numbers 0
// to 2: there a missing standard input reads as empty.
void prepare_command_line_process();

// For the passes, which free and allocate pane-sized buffers again and again:
// on glibc freed memory stays in the heap, which saves the kernel clearing
// fresh pages each time. Elsewhere nothing changes.
void keep_freed_memory_for_reuse();

// The arguments after the program name, as UTF-8: argv on POSIX, the UTF-16
// command line on Windows.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Writes UTF-8 text to standard error: as UTF-16 to a Windows console, so
// that it shows every letter, and as the bytes themselves everywhere else.
void write_to_standard_error(std::string_view text);

}  // namespace kelmora::platform
