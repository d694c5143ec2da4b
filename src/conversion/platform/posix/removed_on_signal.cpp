// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/posix/removed_on_signal.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace kelmora::platform {
namespace {

// The handler may only read what it finds complete: a slot's name is written
// before the slot is marked ready, and the slot is marked free before its name
// may change.
enum SlotState : int { slot_free, slot_filling, slot_ready };

struct Slot {
    std::atomic<int> state {slot_free};
    KeptEntry entry = KeptEntry::file;
    char name[4096];
};

constexpr int slot_count = 16;
Slot slots[slot_count];

constexpr int handled_count = static_cast<int>(std::size(ending_signals));
struct sigaction previous_actions[handled_count];
bool installed[handled_count];

std::mutex install_mutex;
int kept_names = 0;

// Only calls that a signal handler may make: opendir and readdir allocate,
// so the entries are read with getdents64 into the handler's own buffer.
void remove_folder_with_files_now(const char* path)
{
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(dirent64) char entries[4096];
    ssize_t size;
    while ((size = ::getdents64(folder, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::close(folder);
    ::rmdir(path);
}

extern "C" void remove_kept_names(int signal_number, siginfo_t* info, void* context)
{
    for (Slot& slot : slots) {
        if (slot.state.load() != slot_ready)
            continue;
        if (slot.entry == KeptEntry::folder_with_files)
            remove_folder_with_files_now(slot.name);
        else
            ::unlink(slot.name);
    }
    for (int i = 0; i < handled_count; ++i) {
        if (ending_signals[i] != signal_number)
            continue;
        const struct sigaction& before = previous_actions[i];
        if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
            before.sa_sigaction(signal_number, info, context);
            return;
        }
        if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal_number);
            return;
        }
    }
    // The signal is blocked while its handler runs: raised again with the
    // default action, it ends the program once this handler returns.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void install_handlers()
{
    for (int i = 0; i < handled_count; ++i) {
        struct sigaction current {};
        ::sigaction(ending_signals[i], nullptr, &current);
        installed[i] = current.sa_handler != SIG_IGN;
        if (!installed[i])
            continue;
        previous_actions[i] = current;
        struct sigaction action {};
        action.sa_sigaction = remove_kept_names;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigfillset(&action.sa_mask);
        ::sigaction(ending_signals[i], &action, nullptr);
    }
}

void restore_handlers()
{
    for (int i = 0; i < handled_count; ++i) {
        if (!installed[i])
            continue;
        struct sigaction current {};
        ::sigaction(ending_signals[i], nullptr, &current);
        // A handler installed since then stays.
        if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == remove_kept_names)
            ::sigaction(ending_signals[i], &previous_actions[i], nullptr);
        installed[i] = false;
    }
}

}  // namespace

int remove_on_signal(const std::string& path, KeptEntry entry)
{
    if (path.size() >= sizeof slots[0].name)
        return -1;
    const std::lock_guard lock(install_mutex);
    for (int ticket = 0; ticket < slot_count; ++ticket) {
        int expected = slot_free;
        if (!slots[ticket].state.compare_exchange_strong(expected, slot_filling))
            continue;
        slots[ticket].entry = entry;
        std::memcpy(slots[ticket].name, path.c_str(), path.size() + 1);
        slots[ticket].state.store(slot_ready);
        if (kept_names++ == 0)
            install_handlers();
        return ticket;
    }
    return -1;
}

void keep_after_signal(int ticket)
{
    if (ticket < 0 || ticket >= slot_count)
        return;
    const std::lock_guard lock(install_mutex);
    slots[ticket].state.store(slot_free);
    if (--kept_names == 0)
        restore_handlers();
}

}  // namespace kelmora::platform
