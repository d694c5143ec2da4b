// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a Windows program as a console user or a script would: a UTF-16
// command line, and pipes for its standard input, output and error.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmora::testing {

struct ProcessOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` (UTF-8 path) with the arguments (UTF-8), writes `input` to its
// standard input and collects what it writes. `environment` adds or replaces
// variables of this process's environment for the child.
ProcessOutcome run_process(const std::string& program, const std::vector<std::string>& arguments,
                           std::string_view input = {},
                           const std::vector<std::pair<std::string, std::string>>& environment = {});

// The command line that hands these arguments to a program unchanged.
std::wstring command_line_of(const std::vector<std::wstring>& arguments);

}  // namespace kelmora::testing
