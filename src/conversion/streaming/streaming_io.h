// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the conversion in one pass reads from and writes to, how it runs and
// what it returns besides the rows: shared by its entry (streaming_conversion.h)
// and its parts, which need no more of the entry.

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

}  // namespace kelmora
