// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/input_bytes.h"

#include "conversion/errors/file_errors.h"

namespace kelmora::cli {

// Feeds a conversion with decoded text. Bytes reads the raw bytes from the file, or from standard
// input when no file is open, and InputBytes draws them through the decoder, noting on the way
// whether more than blank lines came.
InputBytes::Bytes::Bytes(const std::optional<std::string>& path) : name_(path.value_or("-"))
{
    if (!path)
        return;
    if (const auto error = file_.open(*path, platform::FileAccess::read, platform::FileSharing::others_read))
        throw unable_to_open(name_, error);
}

std::size_t InputBytes::Bytes::read(char* buffer, std::size_t size)
{
    std::size_t count = 0;
    const auto error = file_.is_open() ? file_.read(buffer, size, count) : standard_input_.read(buffer, size, count);
    if (error)
        throw unable_to_open(name_, error);
    return count;
}

InputBytes::InputBytes(const std::optional<std::string>& path) : bytes_(path) {}

std::size_t InputBytes::read(char* buffer, std::size_t size)
{
    const std::size_t count = decoded_.read(buffer, size);
    // Both flags follow the decoded text, not the raw bytes.
    read_any_ = read_any_ || count != 0;
    blank_lines_so_far_ = blank_lines_so_far_ && holds_only_blank_lines(std::string_view(buffer, count));
    return count;
}

SourceKind InputBytes::source_kind_so_far() const
{
    // Comes first because the blank-lines flag starts as true and would also fit a source that
    // gave nothing.
    if (!read_any_)
        return SourceKind::empty;
    return blank_lines_so_far_ ? SourceKind::blank_lines : SourceKind::with_text;
}

}  // namespace kelmora::cli
