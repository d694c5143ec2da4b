// SPDX-License-Identifier: GPL-3.0-or-later
#include "streaming_conversion.h"

#include "number_format.h"
#include "source_line.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelmora {
namespace streaming {
namespace {

constexpr char end_of_file_char = 26;
// Enough bytes for the first 80 characters of any line.
constexpr std::size_t kept_line_start = max_character_bytes * shown_line_characters;
constexpr std::uint64_t widest_patched_number = 99'999'999;

// A piece of the source that starts at a line start: whole lines (the last
// one may end with the source instead of a line end), or one line that the
// reader has already scanned. Then the rows made of it.
struct Job {
    std::uint64_t index = 0;
    std::string input;
    bool scanned_line = false;
    LineScanner line;
    std::string line_start;

    std::string output;
    std::vector<std::uint32_t> row_starts;
    std::uint64_t lines = 0;
    std::uint64_t rows = 0;
    bool ends_without_numbers = false;  // filtered lines without numbers after its last row
    std::uint64_t last_filtered_line = 0;
    std::string last_filtered_text;
    std::uint64_t error_line = 0;
    std::string error_text;
};

std::string shown(std::string_view line)
{
    return cut_to_characters(line, shown_line_characters);
}

class JobConverter {
public:
    JobConverter(ListKind kind, Job& job) : kind_(kind), job_(job) {}

    void run()
    {
        job_.output.clear();
        job_.row_starts.clear();
        job_.lines = job_.rows = job_.last_filtered_line = job_.error_line = 0;
        job_.ends_without_numbers = false;
        if (job_.scanned_line) {
            job_.lines = 1;
            take(job_.line, job_.line_start);
        } else {
            convert_lines();
        }
        job_.last_filtered_text = shown(last_filtered_);
    }

private:
    void convert_lines()
    {
        const char* at = job_.input.data();
        const char* const end = at + job_.input.size();
        // The next CR and LF, each searched again only once passed, so that
        // a source with one kind of line end is not searched to its end on
        // every line for the other kind.
        auto next = [end](const char* from, char c) {
            const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
            return found != nullptr ? static_cast<const char*>(found) : end;
        };
        const char* next_cr = next(at, '\r');
        const char* next_lf = next(at, '\n');
        while (at != end) {
            if (next_cr < at)
                next_cr = next(at, '\r');
            if (next_lf < at)
                next_lf = next(at, '\n');
            const char* const stop = std::min(next_cr, next_lf);
            scanner_.reset();
            scanner_.take(at, stop);
            ++job_.lines;
            if (!take(scanner_, {at, static_cast<std::size_t>(stop - at)}))
                return;
            at = stop;
            if (at != end)
                at += (*at == '\r' && at + 1 != end && at[1] == '\n') ? 2 : 1;
        }
    }

    // False when the line stops the conversion.
    bool take(const LineScanner& line, std::string_view text)
    {
        const LineScanner::Kind kind = line.kind();
        if (kind == LineScanner::Kind::blank)
            return true;
        job_.last_filtered_line = job_.lines;
        last_filtered_ = text;
        if (kind == LineScanner::Kind::without_numbers) {
            job_.ends_without_numbers = true;
            return true;
        }
        if (is_counted(kind_))
            job_.row_starts.push_back(static_cast<std::uint32_t>(job_.output.size()));
        if (kind == LineScanner::Kind::short_row || !append_row(kind_, line, job_.output)) {
            job_.error_line = job_.lines;
            job_.error_text = shown(text);
            return false;
        }
        ++job_.rows;
        job_.ends_without_numbers = false;
        return true;
    }

    ListKind kind_;
    Job& job_;
    LineScanner scanner_;
    std::string_view last_filtered_;
};

// Cuts the source into jobs at line ends.
class Reader {
public:
    Reader(ByteSource& source, const StreamingOptions& options) : source_(source), options_(options) {}

    // Fills the job with the next piece; false at the end of the source.
    bool next(Job& job)
    {
        job.scanned_line = false;
        job.input.assign(carry_);
        carry_.clear();
        for (;;) {
            if (at_end_)
                return !job.input.empty();
            read_block(job.input);
            if (at_end_)
                continue;
            if (const std::size_t split = split_point(job.input); split > 0) {
                carry_.assign(job.input, split);
                job.input.resize(split);
                return true;
            }
            if (job.input.size() > options_.long_line) {
                scan_long_line(job);
                return true;
            }
        }
    }

private:
    // Appends up to a block of the source, up to its byte 26.
    void read_block(std::string& buffer)
    {
        const std::size_t start = buffer.size();
        const std::size_t wanted = start + options_.block_size;
        buffer.resize(wanted);
        std::size_t filled = start;
        while (filled < wanted) {
            const std::size_t count = source_.read(buffer.data() + filled, wanted - filled);
            if (count == 0) {
                at_end_ = true;
                break;
            }
            filled += count;
        }
        buffer.resize(filled);
        if (const void* stop = std::memchr(buffer.data() + start, end_of_file_char, filled - start)) {
            buffer.resize(static_cast<std::size_t>(static_cast<const char*>(stop) - buffer.data()));
            at_end_ = true;
        }
    }

    // Just after the last line end that is surely whole (a CR at the very end
    // may still get its LF); 0 when there is none.
    static std::size_t split_point(const std::string& buffer)
    {
        for (std::size_t i = buffer.size(); i-- > 0;) {
            if (buffer[i] == '\n' || (buffer[i] == '\r' && i + 1 < buffer.size()))
                return i + 1;
        }
        return 0;
    }

    // The buffer holds the start of a line longer than the limit: read the
    // rest of it through the scanner, keeping only its first bytes.
    void scan_long_line(Job& job)
    {
        job.scanned_line = true;
        job.line.reset();
        job.line_start.clear();
        std::string& buffer = job.input;
        for (;;) {
            const char* const begin = buffer.data();
            const char* const end = begin + buffer.size();
            const char* const stop = job.line.scan(begin, end);
            const std::size_t room = kept_line_start - std::min(kept_line_start, job.line_start.size());
            job.line_start.append(begin, std::min(room, static_cast<std::size_t>(stop - begin)));
            if (stop != end) {
                std::size_t after = static_cast<std::size_t>(stop - begin) + 1;
                if (*stop == '\r' && after == buffer.size() && !at_end_) {
                    buffer.assign("\r");
                    read_block(buffer);
                    continue;
                }
                if (*stop == '\r' && after < buffer.size() && buffer[after] == '\n')
                    ++after;
                carry_.assign(buffer, after);
                break;
            }
            buffer.clear();
            if (at_end_)
                break;
            read_block(buffer);
        }
        buffer.clear();
    }

    ByteSource& source_;
    const StreamingOptions& options_;
    std::string carry_;
    bool at_end_ = false;
};

// Takes the converted jobs in source order and writes their rows.
class Writer {
public:
    Writer(ListKind kind, ByteSink& sink) : kind_(kind), sink_(sink)
    {
        if (kind_ == ListKind::mapcad)
            sink_.write("  \r\n  \r\n");
    }

    void take(Job& job)
    {
        if (job.error_line != 0) {
            throw IoError(io_code::invalid_input).at_source_line(lines_ + job.error_line, std::move(job.error_text));
        }
        if (is_counted(kind_))
            number_rows(job);
        sink_.write(job.output);
        if (job.last_filtered_line != 0) {
            last_filtered_line_ = lines_ + job.last_filtered_line;
            last_filtered_text_.swap(job.last_filtered_text);
        }
        ends_without_numbers_ = job.rows > 0 ? job.ends_without_numbers : ends_without_numbers_ || job.ends_without_numbers;
        lines_ += job.lines;
        rows_ += job.rows;
    }

    StreamedList finish()
    {
        // A cycle starts on the filtered lines without numbers after the last
        // row and finds no number; the MapCad list's second number pass does
        // the same on a source without any filtered line.
        if (ends_without_numbers_)
            throw IoError(io_code::invalid_input).at_source_line(last_filtered_line_, last_filtered_text_);
        if (!is_counted(kind_) && rows_ == 0)
            throw IoError(io_code::invalid_input).at_source_line(std::max<std::uint64_t>(lines_, 1), "");
        StreamedList list;
        list.vertices = rows_;
        if (is_counted(kind_))
            list.count_line = integer_format(static_cast<std::int64_t>(rows_), 8) + "\r\n";
        return list;
    }

private:
    void number_rows(Job& job)
    {
        std::uint64_t number = rows_;
        if (rows_ + job.rows <= widest_patched_number) {
            for (const std::uint32_t start : job.row_starts)
                write_row_number(job.output.data() + start, ++number);
            return;
        }
        std::string numbered;
        std::size_t copied = 0;
        for (const std::uint32_t start : job.row_starts) {
            numbered.append(job.output, copied, start - copied);
            numbered += integer_format(static_cast<std::int64_t>(++number), 8);
            copied = start + row_number_width;
        }
        numbered.append(job.output, copied);
        job.output.swap(numbered);
    }

    ListKind kind_;
    ByteSink& sink_;
    std::uint64_t lines_ = 0;
    std::uint64_t rows_ = 0;
    bool ends_without_numbers_ = false;
    std::uint64_t last_filtered_line_ = 0;
    std::string last_filtered_text_;
};

StreamedList convert_on_calling_thread(ListKind kind, ByteSource& source, ByteSink& sink,
                                       const StreamingOptions& options)
{
    Reader reader(source, options);
    Writer writer(kind, sink);
    Job job;
    while (reader.next(job)) {
        JobConverter(kind, job).run();
        writer.take(job);
    }
    return writer.finish();
}

// A reading thread fills jobs, the workers convert them, and the calling
// thread writes them in order; at most `slots` jobs are under way at a time:
// one being read, one per worker, one done and waiting, one being written.
class Pipeline {
public:
    Pipeline(ListKind kind, ByteSource& source, const StreamingOptions& options)
        : kind_(kind), reader_(source, options), slots_(options.workers + 3), done_(slots_, nullptr)
    {
        for (std::size_t i = 0; i < slots_; ++i) {
            jobs_.push_back(std::make_unique<Job>());
            free_.push_back(jobs_.back().get());
        }
        threads_.emplace_back([this] { read(); });
        for (std::size_t i = 0; i < options.workers; ++i)
            threads_.emplace_back([this] { work(); });
    }

    ~Pipeline()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (auto& thread : threads_)
            thread.join();
    }

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    StreamedList write(ByteSink& sink)
    {
        Writer writer(kind_, sink);
        for (std::uint64_t next = 0;; ++next) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    job = done_[next % slots_];
                    return (job != nullptr && job->index == next) || (reading_done_ && next == submitted_);
                });
                if (job == nullptr || job->index != next)
                    break;
                done_[next % slots_] = nullptr;
            }
            writer.take(*job);
            {
                const std::lock_guard lock(mutex_);
                free_.push_back(job);
            }
            changed_.notify_all();
        }
        if (read_error_)
            std::rethrow_exception(read_error_);
        return writer.finish();
    }

private:
    void read()
    {
        try {
            for (;;) {
                Job* job = nullptr;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return stopping_ || !free_.empty(); });
                    if (stopping_)
                        break;
                    job = free_.back();
                    free_.pop_back();
                }
                if (!reader_.next(*job)) {
                    const std::lock_guard lock(mutex_);
                    free_.push_back(job);
                    break;
                }
                {
                    const std::lock_guard lock(mutex_);
                    job->index = submitted_++;
                    waiting_.push_back(job);
                }
                changed_.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            read_error_ = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            reading_done_ = true;
        }
        changed_.notify_all();
    }

    void work()
    {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || !waiting_.empty() || reading_done_; });
                if (stopping_ || waiting_.empty())
                    return;
                job = waiting_.front();
                waiting_.pop_front();
            }
            JobConverter(kind_, *job).run();
            {
                const std::lock_guard lock(mutex_);
                done_[job->index % slots_] = job;
            }
            changed_.notify_all();
        }
    }

    ListKind kind_;
    Reader reader_;
    const std::size_t slots_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job*> free_;
    std::deque<Job*> waiting_;
    std::vector<Job*> done_;
    std::uint64_t submitted_ = 0;
    bool reading_done_ = false;
    bool stopping_ = false;
    std::exception_ptr read_error_;
    std::vector<std::thread> threads_;
};

class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min(size, text_.size());
        std::memcpy(buffer, text_.data(), count);
        text_.remove_prefix(count);
        return count;
    }

private:
    std::string_view text_;
};

class TextSink : public ByteSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

}  // namespace
}  // namespace streaming

std::size_t StreamingOptions::default_workers()
{
    constexpr unsigned most_workers = 8;
    return std::clamp(std::thread::hardware_concurrency(), 1U, most_workers);
}

StreamedList convert_streaming(ListKind kind, ByteSource& source, ByteSink& sink, const StreamingOptions& options)
{
    if (options.workers == 0)
        return streaming::convert_on_calling_thread(kind, source, sink, options);
    streaming::Pipeline pipeline(kind, source, options);
    return pipeline.write(sink);
}

std::string convert_streaming(ListKind kind, std::string_view source, const StreamingOptions& options)
{
    streaming::TextSource text_source(source);
    streaming::TextSink sink;
    const StreamedList list = convert_streaming(kind, text_source, sink, options);
    return list.count_line + sink.text;
}

}  // namespace kelmora
