// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/streaming_conversion.h"

#include "conversion/streaming/block_reader.h"
#include "conversion/streaming/job_converter.h"
#include "conversion/streaming/list_writer.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kelmora {
namespace streaming {
namespace {

StreamedList convert_on_calling_thread(ListKind kind, ByteSource& source, ByteSink& sink,
                                       const StreamingOptions& options)
{
    BlockReader reader(source, options);
    ListWriter writer(kind, sink);
    Job job;
    while (reader.next(job)) {
        convert_job(kind, job);
        if (writer.needs_conversion_after_other_command(job))
            convert_job(kind, job, true);
        writer.take(job);
    }
    return writer.finish(reader.end_of_file_mark());
}

// A reading thread fills jobs, the workers convert them, and the calling
// thread writes them in order; at most `slots` jobs are under way at a time:
// one being read, one per worker, one done and waiting, one being written.
class Pipeline {
public:
    Pipeline(ListKind kind, ByteSource& source, const StreamingOptions& options)
        : kind_(kind), source_(source), reader_(source, options), slots_(options.workers + 3), done_(slots_, nullptr)
    {
        for (std::size_t i = 0; i < slots_; ++i) {
            jobs_.push_back(std::make_unique<Job>());
            free_.push_back(jobs_.back().get());
        }
        threads_.reserve(options.workers + 1);
        // The workers first: when the reading thread then cannot start,
        // nothing has been read yet and the calling thread can do it all.
        while (workers_ < options.workers && start(options, [this] { work(); }))
            ++workers_;
        reading_ = start(options, [this] { read(); });
    }

    ~Pipeline() { stop(); }

    // False when the reading thread could not start; the pipeline then does nothing.
    bool reading() const { return reading_; }

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    StreamedList write(ByteSink& sink)
    {
        ListWriter writer(kind_, sink);
        for (std::uint64_t next = 0;; ++next) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                job_done_.wait(lock, [&] {
                    job = workers_ == 0 ? (waiting_.empty() ? nullptr : waiting_.front()) : done_[next % slots_];
                    return (job != nullptr && job->index == next) || (reading_done_ && next == submitted_)
                           || work_error_;
                });
                if (work_error_)
                    std::rethrow_exception(work_error_);
                if (job == nullptr || job->index != next)
                    break;
                if (workers_ == 0)
                    waiting_.pop_front();
                else
                    done_[next % slots_] = nullptr;
            }
            if (workers_ == 0)
                convert_job(kind_, *job);
            // The workers take every job as standing in LIST's output.
            if (writer.needs_conversion_after_other_command(*job))
                convert_job(kind_, *job, true);
            writer.take(*job);
            {
                const std::lock_guard lock(mutex_);
                free_.push_back(job);
            }
            slot_free_.notify_one();
        }
        if (read_error_)
            std::rethrow_exception(read_error_);
        return writer.finish(reader_.end_of_file_mark());
    }

private:
    // False when the system has no room for another thread.
    bool start(const StreamingOptions& options, std::function<void()> body)
    {
        try {
            threads_.push_back(options.start_thread ? options.start_thread(std::move(body)) : std::thread(std::move(body)));
            return true;
        } catch (const std::system_error&) {
            return false;
        } catch (...) {
            stop();
            throw;
        }
    }

    void stop() noexcept
    {
        bool read_waits = false;
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            read_waits = reading_ && !reading_done_;
        }
        slot_free_.notify_all();
        job_waiting_.notify_all();
        job_done_.notify_all();
        // The reading thread may wait in the source for bytes that never come.
        // Only then: a pipeline whose reading thread did not start leaves the
        // source to the calling thread.
        if (read_waits)
            source_.cancel();
        for (auto& thread : threads_) {
            if (thread.joinable())
                thread.join();
        }
    }

    void read()
    {
        try {
            for (;;) {
                Job* job = nullptr;
                {
                    std::unique_lock lock(mutex_);
                    slot_free_.wait(lock, [&] { return stopping_ || !free_.empty(); });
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
                // Without workers the calling thread converts the jobs itself.
                (workers_ == 0 ? job_done_ : job_waiting_).notify_one();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            read_error_ = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            reading_done_ = true;
        }
        job_waiting_.notify_all();
        job_done_.notify_one();
    }

    void work()
    {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                job_waiting_.wait(lock, [&] { return stopping_ || !waiting_.empty() || reading_done_; });
                if (stopping_ || waiting_.empty())
                    return;
                job = waiting_.front();
                waiting_.pop_front();
            }
            try {
                convert_job(kind_, *job);
            } catch (...) {
                // Out of memory, say: the writer reports it at once.
                {
                    const std::lock_guard lock(mutex_);
                    if (!work_error_)
                        work_error_ = std::current_exception();
                }
                job_done_.notify_one();
                return;
            }
            {
                const std::lock_guard lock(mutex_);
                done_[job->index % slots_] = job;
            }
            job_done_.notify_one();
        }
    }

    ListKind kind_;
    ByteSource& source_;
    BlockReader reader_;
    const std::size_t slots_;
    std::vector<std::unique_ptr<Job>> jobs_;
    std::mutex mutex_;
    std::condition_variable slot_free_;    // the reading thread waits for a free job
    std::condition_variable job_waiting_;  // the workers wait for a job to convert
    std::condition_variable job_done_;     // the calling thread waits for the next job in order
    std::vector<Job*> free_;
    std::deque<Job*> waiting_;
    std::vector<Job*> done_;
    std::uint64_t submitted_ = 0;
    bool reading_done_ = false;
    bool stopping_ = false;
    std::exception_ptr read_error_;
    std::exception_ptr work_error_;
    std::size_t workers_ = 0;
    bool reading_ = false;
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
    {
        streaming::Pipeline pipeline(kind, source, options);
        if (pipeline.reading())
            return pipeline.write(sink);
    }
    return streaming::convert_on_calling_thread(kind, source, sink, options);
}

std::string convert_streaming(ListKind kind, std::string_view source, const StreamingOptions& options)
{
    streaming::TextSource text_source(source);
    streaming::TextSink sink;
    const StreamedList list = convert_streaming(kind, text_source, sink, options);
    return list.count_line + sink.text;
}

}  // namespace kelmora
