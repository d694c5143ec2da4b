// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a list to a file of the user's: the window's saves and
// kelmora-convert's outputs, all through platform::replace_file.

#include "conversion/errors/io_error.h"
#include "conversion/platform/replace_file.h"

#include <string>
#include <string_view>

namespace kelmora {

// Replaces the file by the bytes once they are all on disk; a pipe or device
// is written directly (see platform::replace_file for a pipe without reader).
// Throws PaneFileError "Unable to create file "<path>"" or "Stream write
// error", with the system's reason as detail; the file then keeps its old
// content. Throws UnconfirmedSaveError when the file was replaced but the
// system did not confirm that it is on disk.
void save_file(const std::string& path, std::string_view bytes,
               platform::PipeWithoutReader without_reader = platform::PipeWithoutReader::wait);

// The error of a replacement of `path` that failed or is not confirmed on
// disk; nothing when it was replaced.
void throw_unless_replaced(const platform::ReplaceStatus& status, const std::string& path);

}  // namespace kelmora
