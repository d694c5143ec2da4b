// SPDX-License-Identifier: GPL-3.0-or-later
#include "piped_program.h"

#include "temp_folder.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Spawns a program with its standard input on a pipe and its output and errors in files, so that a
// test can feed it, signal it and collect its result. While child_ is above 0 the child has not
// been reaped, and signalling, polling and cleanup go by that. The files are read back only once
// wait() has reaped the child. A program that reads to the end of its input needs close_input()
// before wait().
extern char** environ;

namespace kelmora::testing {

PipedProgram::PipedProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& temp_folder, const std::string& out_file, const std::string& err_file)
    : out_file_(out_file), err_file_(err_file)
{
    // A write after the program has ended fails instead of ending the tests.
    std::signal(SIGPIPE, SIG_IGN);
    // Both ends close on exec; the child keeps only the copy made as its standard input. With the
    // write end inherited too, it would never see the end of its input.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    input_ = ends[1];

    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // These pointers lead into texts, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::string tmpdir = "TMPDIR=" + temp_folder;
    std::vector<char*> envp{tmpdir.data()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("TMPDIR="))
            envp.push_back(*variable);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // Ignored signals stay ignored across exec, so these are reset. SIGPIPE is not in the set and
    // stays ignored in the child.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int ending : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, ending);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    if (::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0)
        child_ = child;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
}

PipedProgram::~PipedProgram()
{
    close_input();
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
}

bool PipedProgram::write(std::string_view bytes)
{
    // A pipe may take only part: after 65536 of 100000 bytes, the loop goes on with 34464.
    while (!bytes.empty()) {
        const ssize_t done = ::write(input_, bytes.data(), bytes.size());
        if (done < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

void PipedProgram::close_input()
{
    if (input_ >= 0)
        ::close(input_);
    // Makes a second call, such as the destructor's, harmless.
    input_ = -1;
}

void PipedProgram::send(int signal)
{
    if (child_ > 0)
        ::kill(child_, signal);
}

bool PipedProgram::has_ended() const
{
    siginfo_t info {};
    // WNOWAIT leaves the child to be reaped later; si_pid stays 0 while it runs.
    return child_ <= 0 || (::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0);
}

PipedOutcome PipedProgram::wait()
{
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate also covers a child that ended before this wait began.
        if (!changed.wait_for(lock, std::chrono::minutes(1), [&] { return ended; }))
            ::kill(child_, SIGKILL);
    });
    int raw = 0;
    const pid_t waited = ::waitpid(child_, &raw, 0);
    {
        const std::lock_guard lock(mutex);
        ended = true;
    }
    changed.notify_all();
    watchdog.join();
    // The number may now be reused, so the destructor must not signal it.
    child_ = -1;
    if (waited < 0)
        return {};
    // Exit code 3 gives status 3 and signal 0; death by SIGINT gives -1 and 2.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, WIFSIGNALED(raw) ? WTERMSIG(raw) : 0, read_bytes(out_file_),
            read_bytes(err_file_)};
}

}  // namespace kelmora::testing
