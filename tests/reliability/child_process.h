// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running code and programs in a forked child, where a fault can be staged
// without touching the test process: a file size limit (writes then fail with
// EFBIG, as on a full disk), the rights of an ordinary user, another current
// folder or TMPDIR.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmora::testing {

struct ChildLimits {
    // Largest file the child may write, in bytes; SIGXFSZ is ignored unless
    // keep_size_signal is set, so a write past it fails with EFBIG.
    std::optional<long> file_size_limit;
    bool keep_size_signal = false;
    // Run as the user and group 65534 (nobody); only possible as root.
    bool as_ordinary_user = false;
    // Largest address space, in bytes: allocations past it fail. Meaningless
    // under AddressSanitizer, which reserves terabytes at start.
    std::optional<long> address_space_limit;
    // Most files open at once, soft and hard limit alike: the child cannot
    // raise it.
    std::optional<long> open_file_limit;
};

inline ChildLimits file_size_limit(long bytes, bool keep_size_signal = false)
{
    ChildLimits limits;
    limits.file_size_limit = bytes;
    limits.keep_size_signal = keep_size_signal;
    return limits;
}

inline ChildLimits ordinary_user(bool drop_privileges = true)
{
    ChildLimits limits;
    limits.as_ordinary_user = drop_privileges;
    return limits;
}

inline ChildLimits address_space_limit(long bytes)
{
    ChildLimits limits;
    limits.address_space_limit = bytes;
    return limits;
}

inline ChildLimits open_file_limit(long files)
{
    ChildLimits limits;
    limits.open_file_limit = files;
    return limits;
}

#if defined(__SANITIZE_ADDRESS__)
#define KELMORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMORA_SANITIZED 1
#endif
#endif

// Whether this build runs under AddressSanitizer.
#ifdef KELMORA_SANITIZED
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

// In a child: lets it write files of any size again.
void lift_file_size_limit();

struct ChildResult {
    int exit_code = -1;      // -1 when the child was killed by a signal
    int signal = 0;
    std::string report;      // what the child's body returned
    long peak_memory_kb = 0; // the child's peak resident set size
};

// Runs body in a forked child under the limits; its returned text comes back
// as report. An exception from body becomes "exception: <what>".
ChildResult run_in_child(const ChildLimits& limits, const std::function<std::string()>& body);

struct ProgramRun {
    std::vector<std::string> arguments;  // without the program itself
    std::string current_folder;          // empty: the test's own
    std::optional<std::string> temp_folder;  // TMPDIR for the program
    std::string standard_input;          // a file; empty: /dev/null
    ChildLimits limits;
};

struct ProgramResult {
    int exit_code = -1;
    int signal = 0;
    std::string standard_output;
    std::string standard_error;
    long peak_memory_kb = 0;
};

// Exit codes of a child that could not start the program.
inline constexpr int could_not_drop_privileges = 125;
inline constexpr int could_not_start = 127;

ProgramResult run_program(const std::string& program, const ProgramRun& run);

// True when this process may run children as an ordinary user (it is root).
bool can_run_as_ordinary_user();

}  // namespace kelmora::testing
