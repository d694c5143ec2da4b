// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_errors.h"

#include "platform/system_error.h"

namespace kelmora {
namespace {

// Turns the error code of a failed system call into a pane-file error: the message says what
// failed, and the detail holds the system's own words, with the folder or file in brackets where
// the message does not name it.
std::string reason(std::error_code error)
{
    return error ? platform::system_error_text(error) : std::string();
}

}  // namespace

PaneFileError unable_to_create(const std::string& path, std::error_code error)
{
    return PaneFileError::unable_to_create(path, reason(error));
}

PaneFileError unable_to_create_in(const std::string& name, const std::string& folder, std::error_code error)
{
    // Without an error the folder is left out too, so the detail is never just " (/tmp)".
    return PaneFileError::unable_to_create(name, error ? reason(error) + " (" + folder + ")" : std::string());
}

PaneFileError stream_write_error(const std::string& file, std::error_code error)
{
    return PaneFileError::stream_write_error(error ? reason(error) + " (" + file + ")" : std::string());
}

PaneFileError unable_to_open(const std::string& path, std::error_code error)
{
    return PaneFileError::unable_to_open(path, reason(error));
}

}  // namespace kelmora
