// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pane-file errors of a failed system call, with the system's reason as
// their detail: the one place where a system error becomes the words that
// kelmora-convert prints after a message.

#include "io_error.h"
#include "platform/system_error.h"

#include <string>

namespace kelmora {

// "Unable to create file "<path>"", detail "<reason>".
PaneFileError unable_to_create(const std::string& path, platform::SystemError error);
// "Stream write error", detail "<reason> (<file>)".
PaneFileError stream_write_error(const std::string& file, platform::SystemError error);
// "Unable to open file "<path>"", detail "<reason>".
PaneFileError unable_to_open(const std::string& path, platform::SystemError error);

}  // namespace kelmora
