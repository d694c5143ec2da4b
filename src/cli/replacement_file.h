// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output file of a streaming conversion, which replaces the old one only
// when it is complete.

#include "conversion/platform/replace_file.h"
#include "conversion/streaming/streaming_io.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora::cli {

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

}  // namespace kelmora::cli
