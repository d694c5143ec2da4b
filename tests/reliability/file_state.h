// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a test compares to prove a file or link was left alone: its kind,
// bytes, link target, inode and modification time.

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace kelmora::testing {

// A test takes one snapshot with state_of before an operation and one after, and compares them
// with ==; PrintTo words a mismatch for GoogleTest. Fields that do not apply keep their defaults,
// so two missing paths compare equal.
struct FileState {
    bool exists = false;
    bool is_link = false;
    std::string link_target;
    std::string bytes;
    ino_t inode = 0;
    long modified_ns = 0;
    mode_t mode = 0;

    friend bool operator==(const FileState&, const FileState&) = default;
    friend void PrintTo(const FileState& state, std::ostream* out)
    {
        if (!state.exists)
            *out << "missing";
        else if (state.is_link)
            *out << "link to " << state.link_target;
        else
            *out << "inode " << state.inode << ", mode " << std::oct << state.mode << std::dec << ", modified "
                 << state.modified_ns << ", bytes \"" << state.bytes << "\"";
    }
};

inline FileState state_of(const std::string& path)
{
    FileState state;
    struct stat info {};
    // lstat describes a link itself, not its target; any failure, not only a missing path, gives
    // the default state.
    if (::lstat(path.c_str(), &info) != 0)
        return state;
    state.exists = true;
    state.is_link = S_ISLNK(info.st_mode);
    state.inode = info.st_ino;
    state.mode = info.st_mode;
    // 2 s and 5 ns give 2000000005.
    state.modified_ns = info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec;
    if (state.is_link) {
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        // readlink adds no terminating NUL, so the length sets the end; a failure's -1 gives an
        // empty target.
        state.link_target.assign(target, length > 0 ? static_cast<std::size_t>(length) : 0);
    } else if (S_ISREG(info.st_mode)) {
        // Other kinds keep empty bytes; opening a pipe could block.
        state.bytes = read_bytes(path);
    }
    return state;
}

}  // namespace kelmora::testing
