// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmora::testing {
namespace {

// Used as the group id as well.
constexpr uid_t nobody = 65534;

// In the child: applies the limits; false when they cannot be applied.
bool apply_limits(const ChildLimits& limits)
{
    if (limits.file_size_limit) {
        // An ignored signal stays ignored across execv, so a started program also gets EFBIG
        // instead of being killed.
        if (!limits.keep_size_signal)
            std::signal(SIGXFSZ, SIG_IGN);
        // Reads the present limits first, so that only the soft limit changes and the hard one
        // stays as it was.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(*limits.file_size_limit);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    if (limits.address_space_limit) {
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = static_cast<rlim_t>(*limits.address_space_limit);
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return false;
    }
    if (limits.open_file_limit) {
        const rlimit limit{static_cast<rlim_t>(*limits.open_file_limit), static_cast<rlim_t>(*limits.open_file_limit)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return false;
    }
    if (limits.as_ordinary_user) {
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return false;
    }
    return true;
}

std::string read_all_from(int descriptor)
{
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero is the end of the data and a negative count an error; both return what has been
        // read so far.
        if (count <= 0)
            return text;
        text.append(chunk, static_cast<std::size_t>(count));
    }
}

// A write may take only part of the text: if the first takes 4096 of 5000 bytes, the next starts
// at 4096 and asks for 904. A failed write ends the loop without a report to the caller.
void write_all_to(int descriptor, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count <= 0)
            return;
        done += static_cast<std::size_t>(count);
    }
}

// A normal exit sets only exit_code and a fatal signal sets only signal; the other keeps its
// default.
struct Ended {
    int exit_code = -1;
    int signal = 0;
    long peak_memory_kb = 0;
};

Ended wait_for(pid_t child)
{
    int status = 0;
    rusage usage{};
    // wait4 also returns the resource use of this one child, from which the peak memory is taken.
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("wait4 failed");
    }
    Ended ended;
    ended.peak_memory_kb = usage.ru_maxrss;
    if (WIFEXITED(status))
        ended.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        ended.signal = WTERMSIG(status);
    return ended;
}

}  // namespace

// The body runs on the child's copy of memory, so what it changes in variables is lost; only its
// returned text comes back, through a pipe.
ChildResult run_in_child(const ChildLimits& limits, const std::function<std::string()>& body)
{
    int report_pipe[2];
    if (::pipe(report_pipe) != 0)
        throw std::runtime_error("pipe failed");
    // Buffered output would otherwise be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(report_pipe[0]);
        if (!apply_limits(limits))
            ::_exit(could_not_drop_privileges);
        std::string report;
        // No exception may leave this block, or the child would go on running the caller's code as
        // a second test process.
        try {
            report = body();
        } catch (const std::exception& error) {
            report = std::string("exception: ") + error.what();
        } catch (...) {
            report = "exception of an unknown type";
        }
        write_all_to(report_pipe[1], report);
        ::close(report_pipe[1]);
        ::_exit(0);
    }
    ::close(report_pipe[1]);
    ChildResult result;
    // Reading comes before waiting: a report larger than the pipe's buffer blocks the child until
    // someone reads it. The read ends only because the parent has closed its own write end.
    result.report = read_all_from(report_pipe[0]);
    ::close(report_pipe[0]);
    const Ended ended = wait_for(child);
    result.exit_code = ended.exit_code;
    result.signal = ended.signal;
    result.peak_memory_kb = ended.peak_memory_kb;
    return result;
}

// Output goes to temporary files, not pipes, so the program can fill both streams without a reader
// and the parent can simply wait for it.
ProgramResult run_program(const std::string& program, const ProgramRun& run)
{
    // mkstemp writes the real name over the X's, so these must be writable arrays; unlink uses the
    // names later.
    char output_pattern[] = "/tmp/kelmora-child-output-XXXXXX";
    char error_pattern[] = "/tmp/kelmora-child-error-XXXXXX";
    const int output = ::mkstemp(output_pattern);
    const int error = ::mkstemp(error_pattern);
    if (output < 0 || error < 0)
        throw std::runtime_error("cannot make the child's output files");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Opened before the folder change, so a relative input path counts from the caller's
        // folder.
        const int input = ::open(run.standard_input.empty() ? "/dev/null" : run.standard_input.c_str(), O_RDONLY);
        if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(error, 2) < 0)
            ::_exit(could_not_start);
        if (!run.current_folder.empty() && ::chdir(run.current_folder.c_str()) != 0)
            ::_exit(could_not_start);
        if (run.temp_folder)
            ::setenv("TMPDIR", run.temp_folder->c_str(), 1);
        // Applied late, so that opening the input and changing folder still happen with the
        // parent's rights.
        if (!apply_limits(run.limits))
            ::_exit(could_not_drop_privileges);
        // Holds borrowed pointers, program name first and a null pointer last, as execv requires.
        // execv returns only on failure.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& argument : run.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(could_not_start);
    }
    const Ended ended = wait_for(child);
    ProgramResult result;
    result.exit_code = ended.exit_code;
    result.signal = ended.signal;
    result.peak_memory_kb = ended.peak_memory_kb;
    ::lseek(output, 0, SEEK_SET);
    ::lseek(error, 0, SEEK_SET);
    // The child wrote through the same open file and moved the shared offset, hence the rewind
    // before reading.
    result.standard_output = read_all_from(output);
    result.standard_error = read_all_from(error);
    ::close(output);
    ::close(error);
    ::unlink(output_pattern);
    ::unlink(error_pattern);
    return result;
}

void lift_file_size_limit()
{
    // Covers soft and hard limit; raising a lowered hard limit takes privileges.
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
}

bool can_run_as_ordinary_user()
{
    // The effective user counts, since it decides whether apply_limits may change groups and user.
    return ::geteuid() == 0;
}

}  // namespace kelmora::testing
