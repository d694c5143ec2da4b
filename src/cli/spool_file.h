// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the rows of a streaming conversion wait until it is complete.

#include "conversion/platform/file.h"
#include "conversion/streaming/streaming_io.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora::cli {

// A nameless file in the user's temporary folder, gone when closed. Throws
// PaneFileError "Unable to create file "<folder>/<pattern>"" or "Stream write
// error".
class SpoolFile : public ByteSink {
public:
    SpoolFile();

    void write(std::string_view bytes) override;
    void copy_to(ByteSink& sink, std::uint64_t offset);

private:
    std::string name_;  // for messages: the folder and the file's pattern
    platform::File file_;
};

}  // namespace kelmora::cli
