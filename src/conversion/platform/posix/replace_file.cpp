// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

#include "platform/posix/errno_error.h"
#include "platform/posix/extended_attributes.h"
#include "platform/posix/removed_on_signal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelmora::platform {
namespace {

std::atomic<bool> named_new_files_only {false};

// The file a path names after following its symbolic links, so that saving
// through a link writes the file it points to and keeps the link.
std::string link_target(const std::string& path)
{
    std::filesystem::path target = path;
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(target); ++hop) {
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside `path` that no file has yet, most likely.
std::string name_beside(const std::string& path)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&path));
        for (unsigned char& byte : random)
            byte = static_cast<unsigned char>(seed >> (&byte - random));
    }
    std::string name = path + ".";
    for (const unsigned char byte : random)
        name += letters[byte % (sizeof letters - 1)];
    return name;
}

// Blocks the signals that remove named new files while one is being named,
// so that none comes between its creation and its registration.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal_number);
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// Gives the nameless file its name. Through /proc where it is mounted, else
// by AT_EMPTY_PATH, which needs privileges.
std::error_code link_nameless(int descriptor, const std::string& name)
{
    const std::string by_proc = "/proc/self/fd/" + std::to_string(descriptor);
    if (::linkat(AT_FDCWD, by_proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    if (errno != ENOENT)
        return last_errno_error();
    if (::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) != 0)
        return last_errno_error();
    return {};
}

// The folder's entries reach the disk, so that the rename does too. A folder
// this user may not read cannot be opened to be synchronised, and a file
// system that cannot synchronise folders says EINVAL; neither is the save's fault.
std::error_code sync_folder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES ? std::error_code() : last_errno_error();
    std::error_code error;
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        error = last_errno_error();
    ::close(descriptor);
    return error;
}

mode_t mode_of_new_file()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool lacks_nameless_files(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

void use_named_new_files_only(bool named_only)
{
    named_new_files_only = named_only;
}

ReplaceStatus FileReplacement::begin(const std::string& requested_path, PipeWithoutReader without_reader)
{
    struct stat existing {};
    // A pipe or a device takes the bytes itself; its links, such as
    // /dev/stdout, are the system's to follow.
    if (::stat(requested_path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        // Without a reader, opening a pipe that does not wait fails with ENXIO.
        const int waiting = without_reader == PipeWithoutReader::refuse ? O_NONBLOCK : 0;
        int descriptor;
        do {
            descriptor = ::open(requested_path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | waiting);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
            return {ReplaceResult::cannot_create, last_errno_error()};
        path_ = requested_path;
        content_.adopt(descriptor);
        in_place_ = true;
        return {};
    }

    path_ = link_target(requested_path);
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return {ReplaceResult::cannot_create, errno_error(EISDIR)};
    // Renaming would replace a file that may not be written, such as a
    // read-only one; like writing it in place, refuse.
    if (exists && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
        return {ReplaceResult::cannot_create, last_errno_error()};
    // Set-user-ID and set-group-ID are never carried over to new content.
    const mode_t mode = exists ? existing.st_mode & 0777 : mode_of_new_file();

    int descriptor = -1;
    if (!named_new_files_only) {
        descriptor = ::open(folder_of(path_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (descriptor < 0 && !lacks_nameless_files(errno))
            return {ReplaceResult::cannot_create, last_errno_error()};
    }
    if (descriptor < 0) {
        const SignalsHeld held;
        std::string new_path = path_ + ".XXXXXX";
        descriptor = ::mkostemp(new_path.data(), O_CLOEXEC);
        if (descriptor < 0)
            return {ReplaceResult::cannot_create, last_errno_error()};
        new_path_ = std::move(new_path);
        signal_ticket_ = remove_on_signal(new_path_);
    }
    content_.adopt(descriptor);
    // The owner first: a change of owner may clear mode bits. Only root may
    // give a file away; others can at most keep its group.
    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid);
    }
    ::fchmod(descriptor, mode);
    if (exists)
        copy_extended_attributes(path_, descriptor);
    return {};
}

ReplaceStatus FileReplacement::put_in_place()
{

    if (new_path_.empty()) {
        const int descriptor = static_cast<int>(content_.native_handle());
        // Where no file has the name yet, the new file takes it at once.
        std::error_code error = link_nameless(descriptor, path_);
        if (error == std::errc::file_exists) {
            const SignalsHeld held;
            for (int attempt = 0; attempt < 100 && error == std::errc::file_exists; ++attempt) {
                new_path_ = name_beside(path_);
                error = link_nameless(descriptor, new_path_);
            }
            if (!error)
                signal_ticket_ = remove_on_signal(new_path_);
            else
                new_path_.clear();
        }
        if (error)
            return {ReplaceResult::cannot_create, error};
    }
    if (const auto error = content_.close())
        return {ReplaceResult::write_failed, error};
    if (!new_path_.empty() && ::rename(new_path_.c_str(), path_.c_str()) != 0)
        return {ReplaceResult::cannot_create, last_errno_error()};
    committed_ = true;
    if (const auto error = sync_folder(folder_of(path_)))
        return {ReplaceResult::write_failed, error};
    return {};
}

FileReplacement::~FileReplacement()
{
    content_.close_quietly();
    if (!committed_ && !new_path_.empty())
        remove_file(new_path_);
    keep_after_signal(signal_ticket_);
}

}  // namespace kelmora::platform
