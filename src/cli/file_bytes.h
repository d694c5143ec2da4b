// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole input and replacing an output file only when it is complete,
// at once or as a stream.

#include "platform/file.h"
#include "platform/replace_file.h"
#include "platform/standard_input.h"
#include "streaming_conversion.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora::cli {

// Errors are PaneFileErrors with the system's reason as their detail.

// The bytes of a file, or of a stream such as standard input.
// Throws PaneFileError "Unable to open file "<path>"".
std::string read_all(const std::string& path);
std::string read_all(std::FILE* stream, const std::string& name);

// Throws PaneFileError "Stream write error" when standard output takes fewer bytes.
void write_all(std::FILE* stream, std::string_view bytes);

// Whether the bytes are blank lines only: blanks (spaces and tabs) and line
// ends, or nothing.
bool holds_only_blank_lines(std::string_view bytes);

enum class SourceKind { empty, blank_lines, with_text };

// What a source holds: no byte, only blank lines, or more.
SourceKind source_kind(std::string_view source);

// A file read in blocks, or standard input when no path is given, read as
// its bytes arrive. Throws PaneFileError "Unable to open file "<path>"" ("-"
// for standard input).
class InputBytes : public ByteSource {
public:
    explicit InputBytes(const std::optional<std::string>& path);
    std::size_t read(char* buffer, std::size_t size) override;
    void cancel() noexcept override { standard_input_.cancel(); }
    // What the bytes read so far hold.
    SourceKind source_kind_so_far() const;

private:
    platform::File file_;  // not open for standard input
    platform::StandardInput standard_input_;
    std::string name_;
    bool read_any_ = false;
    bool blank_lines_so_far_ = true;
};

// A file written beside `path` and renamed over it by commit(), as
// save_file does; removed unless committed. Throws PaneFileError
// "Unable to create file "<path>"" or "Stream write error".
class ReplacementFile : public ByteSink {
public:
    explicit ReplacementFile(const std::string& path);

    void write(std::string_view bytes) override;
    // A pipe or device is written directly, and only by write().
    bool writes_in_place() const { return replacement_.writes_in_place(); }
    void write_at(std::uint64_t offset, std::string_view bytes);
    // The bytes from `offset` to the end, to another sink.
    void copy_to(ByteSink& sink, std::uint64_t offset);
    void commit();

private:
    std::string path_;
    platform::FileReplacement replacement_;
};

// A nameless file in the user's temporary folder, gone when closed.
class SpoolFile : public ByteSink {
public:
    SpoolFile();

    void write(std::string_view bytes) override;
    void copy_to(ByteSink& sink, std::uint64_t offset);

private:
    std::string name_;  // for messages: the folder and the file's pattern
    platform::File file_;
};

// Standard output, or another stream, as a sink.
class StreamSink : public ByteSink {
public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    void write(std::string_view bytes) override;
    void flush();

private:
    std::FILE* stream_;
};

}  // namespace kelmora::cli
