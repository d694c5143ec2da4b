// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversions in one pass over the source, for large sources: the bytes
// are read in blocks, split at line ends, converted on several threads and
// written in source order, with memory bounded by the block size whatever the
// size of the source. Gives the same bytes as the pass conversions, or stops
// with the same error at the same source line.
//
// The count line of the counted lists comes first in the list but is known
// only at the end: the conversion writes the rows and returns the count line
// for the caller to put in front of them.

#include "io_error.h"
#include "list_rows.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace kelmora {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to `size` bytes, at least one unless at the end of the source;
    // may return what has come so far rather than wait for `size`. Throws on a
    // failure.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Called from another thread when the conversion stops early: a read that
    // waits for more bytes, as on a pipe kept open, then ends as at the end of
    // the source, and so do later ones. Sources that never wait need nothing.
    virtual void cancel() noexcept {}
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Memory stays below (workers + 3) blocks of source and their rows (up to
// nine times the bytes of a block of rows of three one-digit numbers), plus a
// line up to the long-line limit.
struct StreamingOptions {
    // Threads converting blocks; 0 converts on the calling thread alone.
    std::size_t workers = default_workers();
    std::size_t block_size = 128 * 1024;
    // A line longer than this is read through on the reading thread, so that
    // no line is ever held whole.
    std::size_t long_line = 1024 * 1024;
    // Starts each thread; empty for std::thread. A thread that cannot start
    // (std::system_error) leaves its work to the threads that did, at least
    // the calling thread. Tests put a starter here that fails on purpose.
    std::function<std::thread(std::function<void()>)> start_thread = {};

    // Every core, up to 8: more would wait on the one reading and writing thread.
    static std::size_t default_workers();
};

struct StreamedList {
    std::string count_line;  // empty for the MapCad list and the clipboard text
    std::uint64_t vertices = 0;
};

// Reads the source to its end (or its byte 26) and writes the list's rows to
// the sink; the sink is called on the calling thread only, the source on one
// thread. On an error the sink may have received part of the list: the
// caller discards it. Throws IoError "Invalid input" naming the source line
// (IoError::source_line), or what the source or the sink throws.
StreamedList convert_streaming(ListKind kind, ByteSource& source, ByteSink& sink, const StreamingOptions& options = {});

// The whole list of a source text, count line included.
std::string convert_streaming(ListKind kind, std::string_view source, const StreamingOptions& options = {});

}  // namespace kelmora
