// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/file.h"

#include "conversion/platform/folders.h"
#include "conversion/platform/posix/errno_error.h"
#include "conversion/platform/posix/writable_wait.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora::platform {
namespace {

// A write into a pipe whose reader has gone raises SIGPIPE, which would end
// the program before it could say why and keep its data: for the write the
// signal is held back, and the one it raised is taken, so that the write
// fails with EPIPE alone (a signal pending before stays pending).
class BrokenPipeAsError {
public:
    BrokenPipeAsError()
    {
        ::sigemptyset(&sigpipe_);
        ::sigaddset(&sigpipe_, SIGPIPE);
        sigset_t pending;
        ::sigpending(&pending);
        pending_before_ = ::sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &sigpipe_, &previous_);
    }
    ~BrokenPipeAsError()
    {
        const int saved_errno = errno;
        if (broken_ && !pending_before_) {
            const timespec no_wait{};
            while (::sigtimedwait(&sigpipe_, nullptr, &no_wait) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = saved_errno;
    }
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

    void note(int error) { broken_ = broken_ || error == EPIPE; }

private:
    sigset_t sigpipe_;
    sigset_t previous_;
    bool pending_before_ = false;
    bool broken_ = false;
};

// A write may take fewer bytes than asked or be interrupted; goes on until all
// `size` bytes are written. write_some(done) writes from byte `done` on. A
// descriptor that does not block (a pipe opened without waiting for its
// reader) is waited for here.
template <typename WriteSome>
std::error_code write_fully(int descriptor, std::size_t size, WriteSome write_some)
{
    BrokenPipeAsError broken_pipe;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write_some(done);
        if (written < 0) {
            broken_pipe.note(errno);
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (const auto error = wait_until_writable(descriptor))
                    return error;
                continue;
            }
            return last_errno_error();
        }
        if (written == 0)
            return errno_error(ENOSPC);
        done += static_cast<std::size_t>(written);
    }
    return {};
}

}  // namespace

std::error_code File::open(const std::string& path, FileAccess access, FileSharing)
{
    close_quietly();
    const int flags = access == FileAccess::read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return last_errno_error();
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return errno_error(EISDIR);
    }
    handle_ = descriptor;
    return {};
}

std::error_code File::read(char* data, std::size_t size, std::size_t& count)
{
    count = 0;
    for (;;) {
        const ssize_t done = ::read(static_cast<int>(handle_), data, size);
        if (done >= 0) {
            count = static_cast<std::size_t>(done);
            return {};
        }
        if (errno != EINTR)
            return last_errno_error();
    }
}

std::error_code File::write(const char* data, std::size_t size)
{
    const int descriptor = static_cast<int>(handle_);
    return write_fully(descriptor, size, [&](std::size_t done) { return ::write(descriptor, data + done, size - done); });
}

std::error_code File::read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t& count)
{
    count = 0;
    for (;;) {
        const ssize_t done = ::pread(static_cast<int>(handle_), data, size, static_cast<off_t>(offset));
        if (done >= 0) {
            count = static_cast<std::size_t>(done);
            return {};
        }
        if (errno != EINTR)
            return last_errno_error();
    }
}

std::error_code File::write_at(std::uint64_t offset, const char* data, std::size_t size)
{
    const int descriptor = static_cast<int>(handle_);
    return write_fully(descriptor, size, [&](std::size_t done) {
        return ::pwrite(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
    });
}

std::error_code File::create_nameless(const std::string& folder)
{
    close_quietly();
    std::string pattern = folder + "/" + std::string(scratch_name_prefix) + "XXXXXX";
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return last_errno_error();
    ::unlink(pattern.c_str());
    handle_ = descriptor;
    return {};
}

std::error_code File::flush_to_disk()
{
    // Pipes and special files cannot be synchronised; there is nothing to send.
    if (::fsync(static_cast<int>(handle_)) != 0 && errno != EINVAL)
        return last_errno_error();
    return {};
}

std::uint64_t File::size() const
{
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

std::error_code File::close()
{
    const int descriptor = static_cast<int>(handle_);
    handle_ = invalid_handle;
    // After EINTR the descriptor is closed all the same on Linux.
    if (::close(descriptor) != 0 && errno != EINTR)
        return last_errno_error();
    return {};
}

void File::close_quietly() noexcept
{
    if (is_open())
        ::close(static_cast<int>(handle_));
    handle_ = invalid_handle;
}

bool is_folder(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool folder_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_special_file(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::error_code remove_file(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? std::error_code() : last_errno_error();
}

}  // namespace kelmora::platform
