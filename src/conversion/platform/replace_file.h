// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file only once its new content is complete.

#include "platform/file.h"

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

// The same in steps, for content written as it is made: begin() checks the
// file and creates the new file beside it, content() is that new file, open
// for writing and reading, and commit() sends it to the disk and puts it in
// place. Unless committed, the new file is removed.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    ReplaceResult begin(const std::string& path);
    File& content() { return content_; }
    ReplaceResult commit();

private:
    std::string path_;  // the file replaced, after its links on POSIX
    std::string new_path_;
    File content_;
    bool committed_ = false;
};

}  // namespace kelmora::platform
