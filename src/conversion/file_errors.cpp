// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_errors.h"

namespace kelmora {
namespace {

std::string reason(platform::SystemError error)
{
    return error == 0 ? std::string() : platform::system_error_text(error);
}

}  // namespace

PaneFileError unable_to_create(const std::string& path, platform::SystemError error)
{
    return PaneFileError::unable_to_create(path, reason(error));
}

PaneFileError stream_write_error(const std::string& file, platform::SystemError error)
{
    return PaneFileError::stream_write_error(error == 0 ? std::string() : reason(error) + " (" + file + ")");
}

PaneFileError unable_to_open(const std::string& path, platform::SystemError error)
{
    return PaneFileError::unable_to_open(path, reason(error));
}

}  // namespace kelmora
