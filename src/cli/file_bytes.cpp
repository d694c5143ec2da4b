// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include "file_errors.h"
#include "line_ends.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "saved_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kelmora::cli {
namespace {

// The error a failed call of the C library's streams left in errno.
std::error_code stream_error()
{
    return {errno, std::generic_category()};
}

}  // namespace

std::string read_all(std::FILE* stream, const std::string& name)
{
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t count = std::fread(chunk, 1, sizeof chunk, stream);
        bytes.append(chunk, count);
        // fread returns less than it was asked for only at the end of the stream or on an error,
        // so a short count ends the loop and ferror tells the two apart. An input of exactly 65536
        // bytes takes a second round that reads 0.
        if (count < sizeof chunk) {
            if (std::ferror(stream))
                throw unable_to_open(name, stream_error());
            return bytes;
        }
    }
}

std::string read_all(const std::string& path)
{
    platform::File file;
    if (const auto error = file.open(path, platform::FileAccess::read, platform::FileSharing::others_read))
        throw unable_to_open(path, error);
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        std::size_t count = 0;
        if (const auto error = file.read(chunk, sizeof chunk, count))
            throw unable_to_open(path, error);
        // Unlike the fread loop above, a short count does not end this one: only a count of zero
        // is taken as the end of the file.
        if (count == 0)
            return bytes;
        bytes.append(chunk, count);
    }
}

void write_all(std::FILE* stream, std::string_view bytes)
{
    StreamSink sink(stream);
    sink.write(bytes);
    // fwrite may leave bytes in the stream's buffer, so a full device can show only at the flush;
    // without it that failure would not be thrown from here.
    sink.flush();
}

namespace {

void copy_from(platform::File& file, const std::string& name, std::uint64_t offset, ByteSink& sink)
{
    std::vector<char> block(256 * 1024);
    for (;;) {
        std::size_t count = 0;
        if (const auto error = file.read_at(offset, block.data(), block.size(), count))
            throw stream_write_error(name, error);
        if (count == 0)
            return;
        sink.write(std::string_view(block.data(), count));
        // Moves on by what was read: 300000 bytes from offset 0 can come as 262144, then 37856,
        // then 0, which ends the copy.
        offset += count;
    }
}

void write_to(platform::File& file, const std::string& name, std::string_view bytes)
{
    if (const auto error = file.write(bytes.data(), bytes.size()))
        throw stream_write_error(name, error);
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path) : path_(path)
{
    // A failed begin() becomes an exception, so a constructed object has a replacement that can be
    // written to.
    throw_unless_replaced(replacement_.begin(path), path_);
}

void ReplacementFile::write(std::string_view bytes)
{
    write_to(replacement_.content(), path_, bytes);
}

// Overwrites bytes and inserts none: a caller that fills room kept at the front must give exactly
// as many bytes as it kept, or rows are overwritten or part of the room stays.
void ReplacementFile::write_at(std::uint64_t offset, std::string_view bytes)
{
    if (const auto error = replacement_.content().write_at(offset, bytes.data(), bytes.size()))
        throw stream_write_error(path_, error);
}

void ReplacementFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_from(replacement_.content(), path_, offset, sink);
}

void ReplacementFile::commit()
{
    throw_unless_replaced(replacement_.commit(), path_);
}

InputBytes::InputBytes(const std::optional<std::string>& path) : name_(path.value_or("-"))
{
    // Without a path file_ stays closed, which is how read() knows to turn to standard input.
    if (!path)
        return;
    if (const auto error = file_.open(*path, platform::FileAccess::read, platform::FileSharing::others_read))
        throw unable_to_open(name_, error);
}

std::size_t InputBytes::read(char* buffer, std::size_t size)
{
    std::size_t count = 0;
    const auto error = file_.is_open() ? file_.read(buffer, size, count) : standard_input_.read(buffer, size, count);
    if (error)
        throw unable_to_open(name_, error);
    read_any_ = read_any_ || count != 0;
    // Once false, this stays false: a single other character settles it for the whole input. The
    // last read, with a count of 0, changes neither flag, because no bytes count as blank.
    blank_lines_so_far_ = blank_lines_so_far_ && holds_only_blank_lines(std::string_view(buffer, count));
    return count;
}

SourceKind InputBytes::source_kind_so_far() const
{
    // Must be asked first: blank_lines_so_far_ starts as true, so an input without a byte would
    // otherwise be reported as blank lines.
    if (!read_any_)
        return SourceKind::empty;
    return blank_lines_so_far_ ? SourceKind::blank_lines : SourceKind::with_text;
}

SpoolFile::SpoolFile()
    : name_(platform::path_in_folder(platform::temporary_folder(), std::string(platform::scratch_name_prefix) + "XXXXXX"))
{
    if (const auto error = file_.create_nameless(platform::temporary_folder()))
        throw unable_to_create(name_, error);
}

void SpoolFile::write(std::string_view bytes)
{
    write_to(file_, name_, bytes);
}

void SpoolFile::copy_to(ByteSink& sink, std::uint64_t offset)
{
    copy_from(file_, name_, offset, sink);
}

void StreamSink::write(std::string_view bytes)
{
    // The C standard does not promise that a short fwrite sets errno; cleared first, it cannot
    // hand on the stale reason of some earlier call.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        throw stream_write_error("standard output", stream_error());
}

void StreamSink::flush()
{
    errno = 0;
    if (std::fflush(stream_) != 0)
        throw stream_write_error("standard output", stream_error());
}

bool holds_only_blank_lines(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return is_space_or_tab(c) || is_line_end(c); });
}

SourceKind source_kind(std::string_view source)
{
    // An empty source also passes holds_only_blank_lines(), since all_of is true for an empty
    // range, so it has to be told apart before.
    if (source.empty())
        return SourceKind::empty;
    return holds_only_blank_lines(source) ? SourceKind::blank_lines : SourceKind::with_text;
}

}  // namespace kelmora::cli
