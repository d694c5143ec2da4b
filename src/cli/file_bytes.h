// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole input and replacing an output file only when it is complete.

#include <cstdio>
#include <string>
#include <string_view>

namespace kelmora::cli {

// The bytes of a file, or of a stream such as standard input.
// Throws PaneFileError "Unable to open file "<path>"".
std::string read_all(const std::string& path);
std::string read_all(std::FILE* stream, const std::string& name);

// Writes the bytes to a new file beside `path` and puts it in `path`'s place
// (platform::replace_file), so that a failure never leaves a partial or
// truncated file there. A path that is a symbolic link is followed: the file
// it points to is replaced and the link stays.
// Throws PaneFileError "Unable to create file "<path>"" or "Stream write error".
void replace_file(const std::string& path, std::string_view bytes);

// Throws PaneFileError "Stream write error" when the stream takes fewer bytes.
void write_all(std::FILE* stream, std::string_view bytes);

}  // namespace kelmora::cli
