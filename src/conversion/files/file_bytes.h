// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole file's bytes, read through the platform layer.

#include <cstdint>
#include <optional>
#include <string>

namespace kelmora {

// The file's bytes; nothing when it holds more than `most` bytes, of which
// no more are read then. Throws PaneFileError "Unable to open file "<path>"",
// with the system's reason as its detail (a folder is refused as access
// denied); the file is closed again either way.
std::optional<std::string> read_file_bytes(const std::string& path, std::uint64_t most = UINT64_MAX);

}  // namespace kelmora
