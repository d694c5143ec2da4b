// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/replacement_file.h"

#include "cli/file_blocks.h"
#include "conversion/errors/file_errors.h"
#include "conversion/files/saved_file.h"

namespace kelmora::cli {

// Puts output into a replacement of the file at the path and turns a reported failure into an
// exception that names that path. The constructor has to begin the replacement before content() is
// written to, and commit() comes last, after the final write or copy.
ReplacementFile::ReplacementFile(const std::string& path) : path_(path)
{
    throw_unless_replaced(replacement_.begin(path), path_);
}

void ReplacementFile::write(std::string_view bytes)
{
    write_to_file(replacement_.content(), path_, bytes);
}

void ReplacementFile::write_at(std::uint64_t offset, std::string_view bytes)
{
    if (const auto error = replacement_.content().write_at(offset, bytes.data(), bytes.size()))
        throw stream_write_error(path_, error);
}

void ReplacementFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_file_to(sink, replacement_.content(), path_, offset);
}

void ReplacementFile::commit()
{
    throw_unless_replaced(replacement_.commit(), path_);
}

}  // namespace kelmora::cli
