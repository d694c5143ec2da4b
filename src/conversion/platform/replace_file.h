// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file only once its new content is complete.

#include <string>
#include <string_view>

namespace kelmora::platform {

enum class ReplaceResult {
    replaced,
    cannot_create,  // the file may not be written, or no new file can be made beside it
    write_failed,   // the new content did not reach the disk (a full disk)
};

// Writes the bytes to a new file beside `path`, sends them through to the disk
// and then puts the new file in the old one's place in one step, so that a
// failure never leaves a partial or truncated file there. A file that may not
// be written (read-only, or held open by another program) is refused, as
// writing it in place would be. On POSIX a path that is a symbolic link is
// followed: the file it points to is replaced and the link stays; the new file
// gets the old one's permissions, or those of a new file.
ReplaceResult replace_file(const std::string& path, std::string_view bytes);

}  // namespace kelmora::platform
