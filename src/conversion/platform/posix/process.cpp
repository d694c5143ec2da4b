// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <csignal>
#include <cstdio>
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

void prepare_command_line_process()
{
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
