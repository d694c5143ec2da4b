// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of an output's file, written and copied on, with the pane-file
// errors that name the file.

#include "conversion/platform/file.h"
#include "conversion/streaming/streaming_io.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora::cli {

// Throws PaneFileError "Stream write error".
void write_to_file(platform::File& file, const std::string& name, std::string_view bytes);

// The file's bytes from `offset` to its end, to the sink. Throws PaneFileError
// "Stream write error" when the file cannot be read.
void copy_file_to(ByteSink& sink, platform::File& file, const std::string& name, std::uint64_t offset);

}  // namespace kelmora::cli
