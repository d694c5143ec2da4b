// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kelmora::platform {

void keep_freed_memory_for_reuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
}

namespace {

// A closed standard descriptor would be the number of the first file the
// program opens, which would then be read as its input or get its output. The
// null device takes each such number first: standard input reads as empty;
// standard output and error are open for reading only, so that writing to
// them still fails (EBADF) as it did while they were closed, and no list is
// lost in silence.
void open_closed_standard_descriptors()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, the lower ones being open by now.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != descriptor)
            ::close(opened);
    }
}

}  // namespace

void prepare_command_line_process()
{
    open_closed_standard_descriptors();
    // Past a file size limit a write then fails like one on a full disk and is
    // reported, instead of the signal ending the program before it can remove
    // its private folder and the temporary file beside the output.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> command_line_arguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

void write_to_standard_error(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace kelmora::platform
