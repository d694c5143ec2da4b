// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stream_sink.h"

#include "cli/c_stream_error.h"
#include "conversion/errors/file_errors.h"

namespace kelmora::cli {

// Passes bytes to a C stream and throws when it takes fewer or can't be flushed. Since stdio may
// buffer, a full disk can show up as late as flush(), so write_all() ends with it.
void StreamSink::write(std::string_view bytes)
{
    // Cleared so that an errno left by an earlier call isn't taken for this one's reason.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        throw stream_write_error("standard output", last_stream_error());
}

void StreamSink::flush()
{
    errno = 0;
    if (std::fflush(stream_) != 0)
        throw stream_write_error("standard output", last_stream_error());
}

void write_all(std::FILE* stream, std::string_view bytes)
{
    StreamSink sink(stream);
    sink.write(bytes);
    sink.flush();
}

}  // namespace kelmora::cli
