// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/spool_file.h"

#include "cli/file_blocks.h"
#include "conversion/errors/file_errors.h"
#include "conversion/platform/folders.h"

namespace kelmora::cli {

// Keeps written bytes in a nameless temporary file until copy_to() passes them, from an offset on,
// to another sink.
SpoolFile::SpoolFile()
    : name_(platform::path_in_folder(platform::temporary_folder(), std::string(platform::scratch_name_prefix) + "XXXXXX"))
{
    // The file has no name to report, so errors here and in later writes and copies use name_.
    if (const auto error = file_.create_nameless(platform::temporary_folder()))
        throw unable_to_create(name_, error);
}

void SpoolFile::write(std::string_view bytes)
{
    write_to_file(file_, name_, bytes);
}

void SpoolFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_file_to(sink, file_, name_, offset);
}

}  // namespace kelmora::cli
