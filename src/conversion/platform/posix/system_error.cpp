// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include "io_error.h"
#include "platform/file.h"

#include <cerrno>
#include <system_error>

namespace kelmora::platform {
namespace {

std::string parent_folder(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

}  // namespace

int io_code_from_system_error(SystemError error)
{
    // Device-level failures get the code of a general device failure (Windows
    // error 31 + 131), so that no errno collides with a code that has a
    // message of its own.
    constexpr int general_failure = 162;
    switch (error) {
    case ENOENT: return io_code::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return io_code::invalid_filename;
    case EMFILE:
    case ENFILE: return io_code::too_many_open_files;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY: return io_code::access_denied;
    case EBADF: return io_code::invalid_file_handle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return io_code::disk_full;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESRCH:
    case EINTR:
    case ENOTBLK: return general_failure;
    default: break;
    }
    if ((error >= 100 && error <= 106) || error == 15)
        return general_failure;
    return error;
}

std::string system_error_text(SystemError error)
{
    return std::generic_category().message(error);
}

int io_code_for_path_failure(SystemError error, const std::string& path)
{
    if (error == ENOENT && !folder_exists(parent_folder(path)))
        return io_code::invalid_filename;
    return io_code_from_system_error(error);
}

}  // namespace kelmora::platform
