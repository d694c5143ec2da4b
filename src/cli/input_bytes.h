// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The source of a streaming conversion: a file or standard input, decoded
// (text_decoder.h).

#include "cli/source_kind.h"
#include "conversion/platform/file.h"
#include "conversion/platform/standard_input.h"
#include "conversion/streaming/decoding_source.h"
#include "conversion/streaming/streaming_io.h"

#include <optional>
#include <string>

namespace kelmora::cli {

// A file read in blocks, or standard input when no path is given, read as
// its bytes arrive; the text decoded as it comes. Throws PaneFileError
// "Unable to open file "<path>"" ("-" for standard input), with the system's
// reason as its detail, and IoError "Invalid input" for text that cannot be
// decoded.
class InputBytes : public ByteSource {
public:
    explicit InputBytes(const std::optional<std::string>& path);
    std::size_t read(char* buffer, std::size_t size) override;
    void cancel() noexcept override { decoded_.cancel(); }
    // What the text read so far holds.
    SourceKind source_kind_so_far() const;

private:
    class Bytes : public ByteSource {
    public:
        explicit Bytes(const std::optional<std::string>& path);
        std::size_t read(char* buffer, std::size_t size) override;
        void cancel() noexcept override { standard_input_.cancel(); }

    private:
        platform::File file_;  // not open for standard input
        platform::StandardInput standard_input_;
        std::string name_;
    };

    Bytes bytes_;
    DecodingSource decoded_{bytes_};
    bool read_any_ = false;
    bool blank_lines_so_far_ = true;
};

}  // namespace kelmora::cli
