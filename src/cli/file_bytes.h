// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole input and replacing an output file only when it is complete,
// at once or as a stream.

#include "platform/file.h"
#include "platform/replace_file.h"
#include "streaming_conversion.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora::cli {

// The bytes of a file, or of a stream such as standard input.
// Throws PaneFileError "Unable to open file "<path>"".
std::string read_all(const std::string& path);
std::string read_all(std::FILE* stream, const std::string& name);

// Writes the bytes to a new file beside `path` and puts it in `path`'s place
// (platform::replace_file), so that a failure never leaves a partial or
// truncated file there. A path that is a symbolic link is followed: the file
// it points to is replaced and the link stays.
// Throws PaneFileError "Unable to create file "<path>"" or "Stream write error".
void replace_file(const std::string& path, std::string_view bytes);

// Throws PaneFileError "Stream write error" when the stream takes fewer bytes.
void write_all(std::FILE* stream, std::string_view bytes);

// A file read in blocks, or standard input when no path is given.
// Throws PaneFileError "Unable to open file "<path>"" ("-" for standard input).
class InputBytes : public ByteSource {
public:
    explicit InputBytes(const std::optional<std::string>& path);
    std::size_t read(char* buffer, std::size_t size) override;

private:
    platform::File file_;  // not open for standard input
    std::string name_;
};

// A file written beside `path` and renamed over it by commit(), as
// replace_file does; removed unless committed. Throws PaneFileError
// "Unable to create file "<path>"" or "Stream write error".
class ReplacementFile : public ByteSink {
public:
    explicit ReplacementFile(const std::string& path);

    void write(std::string_view bytes) override;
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
