// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program whose standard input is a pipe the test writes into and keeps
// open as long as it likes, as a slow producer in a shell pipeline does.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kelmora::testing {

struct PipedOutcome {
    int status = -1;  // -1 when it was killed by a signal
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

class PipedProgram {
public:
    // Runs `program` with TMPDIR set; its output and errors go to the files
    // named. SIGINT, SIGTERM and SIGHUP reach it with their default action, as
    // from an interactive shell, even where the tests run with them ignored.
    PipedProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& temp_folder,
                 const std::string& out_file, const std::string& err_file);
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    bool started() const { return child_ > 0; }
    // False once the program no longer reads.
    bool write(std::string_view bytes);
    void close_input();
    // Sends the program a signal.
    void send(int signal);
    // Whether the program has ended; wait() still tells how.
    bool has_ended() const;
    // Waits for the program to end, with the pipe as it is. A program still
    // running after a minute is killed: a hang then fails the test instead
    // of stopping the run.
    PipedOutcome wait();

private:
    pid_t child_ = -1;
    int input_ = -1;
    std::string out_file_;
    std::string err_file_;
};

}  // namespace kelmora::testing
