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

// A program that runs until it is killed: its standard input is a pipe kept
// open, into which feed() writes; its output and errors go to NUL.
class StartedProcess {
public:
    StartedProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    void feed(std::string_view input);
    // Ends it at once, as the task manager does, and waits until it is gone.
    void kill();

private:
    void* process_ = nullptr;
    void* input_ = nullptr;
};

// The command line that hands these arguments to a program unchanged.
std::wstring command_line_of(const std::vector<std::wstring>& arguments);

}  // namespace kelmora::testing
