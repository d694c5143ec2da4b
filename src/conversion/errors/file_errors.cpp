// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/errors/file_errors.h"

#include "conversion/errors/system_error_codes.h"
#include "conversion/platform/system_error.h"

namespace kelmora {
namespace {

// Builds the errors for failed file operations from a message or an I/O code, with the system's
// reason as the detail. An unset error code leaves the detail empty.
std::string reason(std::error_code error)
{
    return error ? platform::system_error_text(error) : std::string();
}

std::string reason_with_name(std::error_code error, const std::string& name)
{
    // Tested before joining, or an unset error would give a detail of just the name in brackets.
    return error ? reason(error) + " (" + name + ")" : std::string();
}

std::string unable_to_create_message(const std::string& name)
{
    return "Unable to create file \"" + name + "\"";
}

}  // namespace

PaneFileError unable_to_create(const std::string& path, std::error_code error)
{
    return PaneFileError(unable_to_create_message(path), reason(error));
}

PaneFileError unable_to_create_in(const std::string& name, const std::string& folder, std::error_code error)
{
    // The message holds only the name, so the folder goes into the detail, as in "Permission
    // denied (/tmp)".
    return PaneFileError(unable_to_create_message(name), reason_with_name(error, folder));
}

IoError file_io_error(const std::string& file, std::error_code error)
{
    return IoError(io_code_from_system_error(error)).with_detail(reason_with_name(error, file));
}

IoError path_io_error(const std::string& path, std::error_code error)
{
    // The path helps to choose the code here, unlike in file_io_error(), because a system can
    // report a missing file and a missing folder with the same error.
    return IoError(io_code_for_path_failure(error, path)).with_detail(reason_with_name(error, path));
}

PaneFileError stream_write_error(const std::string& file, std::error_code error)
{
    // The message names no file, so the detail has to.
    return PaneFileError("Stream write error", reason_with_name(error, file));
}

PaneFileError unable_to_open(const std::string& path, std::error_code error)
{
    return PaneFileError("Unable to open file \"" + path + "\"", reason(error));
}

UnconfirmedSaveError unconfirmed_on_disk(const std::string& path, std::error_code error)
{
    // The order matters, as both texts are strings: the first becomes what(), the second
    // window_message(). A swap would compile and show each reader the other language.
    return UnconfirmedSaveError(
        "File \"" + path + "\" was written and replaced, but the system did not confirm that it is on disk"
            " (a power cut may still lose it)",
        "Файл «" + path + "» записан и заменён, но система не подтвердила, что он сохранён на диске:"
            " при отключении питания он может пропасть",
        reason(error));
}

}  // namespace kelmora
