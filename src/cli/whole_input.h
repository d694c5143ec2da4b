// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole input at once, for the conversions in passes.

#include <cstdio>
#include <string>

namespace kelmora::cli {

// The bytes of a file, or of a stream such as standard input. Throws
// PaneFileError "Unable to open file "<path>"", with the system's reason as
// its detail.
std::string read_all(const std::string& path);
std::string read_all(std::FILE* stream, const std::string& name);

}  // namespace kelmora::cli
