// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders that SIGINT, SIGTERM and SIGHUP remove before the program
// ends, so that Ctrl+C, a timeout or a closed terminal leave no half-written
// file and no private folder with a copy of the data.

#include "conversion/platform/posix/ending_signals.h"

#include <csignal>
#include <string>

namespace kelmora::platform {

enum class KeptEntry { file, folder_with_files };

// Keeps the name until the returned ticket is dropped. While any name is kept,
// those signals remove every kept file, and every kept folder with the files
// in it, and then do what they did before: end the program, or run the
// handler the program had. A signal the program ignores stays ignored.
// Returns -1 when no more names can be kept.
int remove_on_signal(const std::string& path, KeptEntry entry = KeptEntry::file);
void keep_after_signal(int ticket);

// Blocks those signals on this thread while a file is created and its name
// kept, so that none comes between the two.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : ending_signals)
            sigaddset(&held, signal_number);
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace kelmora::platform
