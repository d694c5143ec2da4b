// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: a private folder for its files, writing a
// file whole, and stopping loudly when a property does not hold.

#include "conversion/files/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace kelmora::fuzzing {

// One private folder for the whole fuzzing process, so that a run never
// writes into the current directory and leaves nothing behind.
inline ScratchFolder& private_folder()
{
    static ScratchFolder folder;
    return folder;
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

inline void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

inline void write_file(const std::string& path, std::string_view bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(descriptor >= 0, "the fuzz input file can be created");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        check(written > 0, "the fuzz input file can be written");
        done += static_cast<std::size_t>(written);
    }
    ::close(descriptor);
}

inline bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace kelmora::fuzzing
