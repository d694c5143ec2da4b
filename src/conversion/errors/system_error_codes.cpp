// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/errors/system_error_codes.h"

#include "conversion/errors/io_codes.h"
#include "conversion/platform/file.h"

#include <cerrno>

namespace kelmora {
namespace {

// Device-level failures get the code of a general device failure (Windows
// error 31 + 131), so that no errno collides with a code that has a message
// of its own.
constexpr int general_failure = 162;

int io_code_from_errno(int error)
{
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
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return io_code::disk_full;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESRCH:
    case EINTR:
#ifdef ENOTBLK
    case ENOTBLK:
#endif
        return general_failure;
    default: break;
    }
    if (io_code_has_message(error))
        return general_failure;
    return error;
}

int io_code_from_windows_number(int error)
{
    constexpr int write_protected = 19;  // ERROR_WRITE_PROTECT
    constexpr int device_failure = 31;   // ERROR_GEN_FAILURE
    if (error >= write_protected && error <= device_failure)
        return error + 131;
    return error;
}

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

int io_code_from_system_error(std::error_code error)
{
    if (error.category() == std::generic_category())
        return io_code_from_errno(error.value());
    return io_code_from_windows_number(error.value());
}

int io_code_for_path_failure(std::error_code error, const std::string& path)
{
    // Windows says ERROR_FILE_NOT_FOUND only when the file's folder is there,
    // and with it every folder before it: there the look-up always agrees.
    if (error.category() == std::generic_category() && error.value() == ENOENT
        && !platform::folder_exists(parent_folder(path)))
        return io_code::invalid_filename;
    return io_code_from_system_error(error);
}

}  // namespace kelmora
