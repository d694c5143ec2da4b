// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pane-file errors, made only here: their messages, and the system's
// reason of a failed call as their detail (empty when `error` is empty), the
// one place where a system error becomes the words that kelmora-convert
// prints after a message.

#include "conversion/errors/io_error.h"

#include <string>
#include <system_error>

namespace kelmora {

// "Unable to create file "<path>"", detail "<reason>".
PaneFileError unable_to_create(const std::string& path, std::error_code error);
// "Stream write error", detail "<reason> (<file>)".
PaneFileError stream_write_error(const std::string& file, std::error_code error);
// "Unable to create file "<name>"", detail "<reason> (<folder>)": a file the
// program names itself, in a folder it was given.
PaneFileError unable_to_create_in(const std::string& name, const std::string& folder, std::error_code error);
// "Unable to open file "<path>"", detail "<reason>".
PaneFileError unable_to_open(const std::string& path, std::error_code error);
// The I/O code of a failed call on a scratch or text file (system_error_codes.h),
// detail "<reason> (<file>)"; for an open or a delete, the code tells a
// missing file from a missing folder.
IoError file_io_error(const std::string& file, std::error_code error);
IoError path_io_error(const std::string& path, std::error_code error);
// "File "<path>" was written and replaced, but the system did not confirm
// that it is on disk (a power cut may still lose it)", and the window's
// words for it in Russian; detail "<reason>".
UnconfirmedSaveError unconfirmed_on_disk(const std::string& path, std::error_code error);

}  // namespace kelmora
