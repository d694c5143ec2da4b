// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane_text.h"

#include "io_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora {
namespace {

// Keeps a pane's text as lines and moves it to and from files through POSIX descriptors. Loading
// reads the whole file, then brings its line ends to CRLF before the pane takes it; writing puts
// the bytes out as they stand. CRLF, a lone CR and a lone LF each end one line in the counting and
// deleting code. The descriptor wrapper closes on every exit, thrown errors included, and cannot
// be copied, so no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int value) : value_(value) {}
    ~Descriptor()
    {
        if (value_ >= 0)
            ::close(value_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value_; }
    int release()
    {
        const int value = value_;
        value_ = -1;
        return value;
    }

private:
    int value_;
};

int open_retrying(const std::string& path, int flags)
{
    int descriptor;
    do {
        // The mode 0666 counts only when O_CREAT makes the file, and the process's umask narrows
        // it.
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// Text without any line end passes too. A lone CR or a lone LF fails, as does a CR as the last
// byte.
bool has_only_crlf_line_ends(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return false;
        if (text[i] == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n')
                return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

bool PaneText::ends_with_line_end() const
{
    return !text_.empty() && (text_.back() == '\n' || text_.back() == '\r');
}

// An unterminated last line is ended first, so adding "b" to "a" gives "a\r\nb\r\n" and not
// "ab\r\n".
void PaneText::add_line(std::string_view line)
{
    if (!text_.empty() && !ends_with_line_end())
        text_ += "\r\n";
    text_.append(line);
    text_ += "\r\n";
}

// An unterminated last line counts as well: "a\r\nb" gives 1 at the CR, whose LF is skipped, and 1
// for "b", so 2. Empty text has 0 lines.
std::size_t PaneText::line_count() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++count;
        } else if (text_[i] == '\r') {
            ++count;
            if (i + 1 < text_.size() && text_[i + 1] == '\n')
                ++i;
        }
    }
    if (!text_.empty() && !ends_with_line_end())
        ++count;
    return count;
}

// Removes the line together with its line end. An index past the last line leaves the text
// unchanged.
void PaneText::delete_line(std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t line = 0; line < index; ++line) {
        const auto end = text_.find_first_of("\r\n", start);
        if (end == std::string::npos)
            return;
        start = end + ((text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1);
    }
    if (start >= text_.size())
        return;
    auto end = text_.find_first_of("\r\n", start);
    if (end == std::string::npos)
        end = text_.size();
    else
        end += (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1;
    text_.erase(start, end - start);
}

void write_pane_to_file(const PaneText& pane, const std::string& path)
{
    Descriptor file(open_retrying(path, O_WRONLY | O_CREAT | O_TRUNC));
    if (file.get() < 0)
        throw PaneFileError::unable_to_create(path);
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode))
        throw PaneFileError::unable_to_create(path);
    const std::string& text = pane.text();
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(file.get(), text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, as the loop would otherwise repeat
        // without progress.
        if (written <= 0)
            throw PaneFileError::stream_write_error();
        done += static_cast<std::size_t>(written);
    }
    // The descriptor is released before closing, so the destructor does not close it again. The
    // result is checked because close can report a write error that came late.
    if (::close(file.release()) != 0 && errno != EINTR)
        throw PaneFileError::stream_write_error();
}

std::string with_crlf_line_ends(std::string_view text)
{
    std::string result;
    // Only a guess at the room for added CRs, 3200 bytes reserving 3300; the string still grows
    // when there are more lines.
    result.reserve(text.size() + text.size() / 32);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            result.append(text.substr(i));
            break;
        }
        result.append(text.substr(i, end - i));
        result += "\r\n";
        i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return result;
}

void load_pane_from_file(PaneText& pane, const std::string& path)
{
    Descriptor file(open_retrying(path, O_RDONLY));
    if (file.get() < 0)
        throw PaneFileError::unable_to_open(path);
    struct stat info {};
    // POSIX lets a folder be opened for reading, so it has to be refused here.
    if (::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw PaneFileError::unable_to_open(path);
    // Read straight into the text, growing it should the file have grown.
    std::string bytes(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A read into no room returns 0 and would pass for the end of the file, so a full buffer
        // grows first. The extra byte in its first size lets a file of 100 bytes meet its end
        // without growing, and keeps doubling from starting at 0.
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw PaneFileError::unable_to_open(path);
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    if (has_only_crlf_line_ends(bytes))
        pane.set_text(std::move(bytes));
    else
        pane.set_text(with_crlf_line_ends(bytes));
}

}  // namespace kelmora
