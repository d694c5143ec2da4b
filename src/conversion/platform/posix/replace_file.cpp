// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/replace_file.h"

#include "conversion/platform/posix/errno_error.h"
#include "conversion/platform/posix/extended_attributes.h"
#include "conversion/platform/posix/removed_on_signal.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelmora::platform {
namespace {

std::atomic<bool> named_new_files_only {false};
std::atomic<void (*)()> after_first_folder_rename {nullptr};

// The standard descriptor or /dev/fd/N, /proc/self/fd/N that a name stands
// for; -1 for any other name.
int descriptor_named(std::string_view path)
{
    if (path == "/dev/stdin")
        return STDIN_FILENO;
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(folder) || path.size() == folder.size())
            continue;
        const std::string_view digits = path.substr(folder.size());
        int descriptor = -1;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
        if (failure == std::errc() && end == digits.data() + digits.size() && descriptor >= 0)
            return descriptor;
    }
    return -1;
}

// Where a path leads once its symbolic links are followed, so that saving
// through a link writes the file it points to and keeps the link; or the
// descriptor it names on the way, such as /dev/stdout.
struct LinkTarget {
    std::string path;
    int descriptor = -1;
    std::error_code error;  // a loop of links, a name too long, a file on the way
};

LinkTarget link_target(const std::string& requested_path)
{
    // As many links as the kernel follows in one path.
    constexpr int max_links = 40;
    std::string path = requested_path;
    for (int links = 0;; ++links) {
        if (const int descriptor = descriptor_named(path); descriptor >= 0)
            return {path, descriptor, {}};
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            // A new file, or the one a dangling link points to.
            return {path, -1, errno == ENOENT ? std::error_code() : last_errno_error()};
        }
        if (!S_ISLNK(info.st_mode))
            return {path, -1, {}};
        if (links == max_links)
            return {path, -1, errno_error(ELOOP)};
        char next[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), next, sizeof next);
        if (length < 0)
            return {path, -1, last_errno_error()};
        if (static_cast<std::size_t>(length) == sizeof next)
            return {path, -1, errno_error(ENAMETOOLONG)};
        const std::string target(next, static_cast<std::size_t>(length));
        const auto slash = path.find_last_of('/');
        path = target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
}

// A descriptor the program was given, to write at its offset and in its
// append mode as the shell opened it. One the program opened itself (marked
// close-on-exec) or one open for reading only is refused as a bad one.
std::error_code duplicate_given_descriptor(int descriptor, int& duplicate)
{
    const int descriptor_flags = ::fcntl(descriptor, F_GETFD);
    if (descriptor_flags < 0)
        return last_errno_error();
    const int status_flags = ::fcntl(descriptor, F_GETFL);
    if ((descriptor_flags & FD_CLOEXEC) != 0 || status_flags < 0 || (status_flags & O_ACCMODE) == O_RDONLY)
        return errno_error(EBADF);
    duplicate = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    return duplicate < 0 ? last_errno_error() : std::error_code();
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

// Gives the new file the old one's owner, group and extended attributes, and
// `mode`. The owner first: a change of owner may clear mode bits. Only root
// may give a file away; others can at most keep its group.
void keep_owner_and_permissions(int descriptor, const struct stat* existing, mode_t mode, const std::string& path)
{
    if (existing != nullptr && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
        if (::fchown(descriptor, existing->st_uid, existing->st_gid) != 0)
            (void)::fchown(descriptor, static_cast<uid_t>(-1), existing->st_gid);
    }
    ::fchmod(descriptor, mode);
    if (existing != nullptr)
        copy_extended_attributes(path, descriptor);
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

void call_after_first_folder_rename(void (*hook)())
{
    after_first_folder_rename = hook;
}

ReplaceStatus FileReplacement::begin(const std::string& requested_path, PipeWithoutReader without_reader)
{
    const LinkTarget target = link_target(requested_path);
    if (target.descriptor >= 0) {
        int descriptor = -1;
        if (const auto error = duplicate_given_descriptor(target.descriptor, descriptor))
            return {ReplaceResult::cannot_create, error};
        path_ = requested_path;
        content_.adopt(descriptor);
        in_place_ = true;
        return {};
    }
    struct stat existing {};
    // A pipe or a device takes the bytes itself; its links are the system's
    // to follow.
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
    if (target.error)
        return {ReplaceResult::cannot_create, target.error};

    path_ = target.path;
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return {ReplaceResult::cannot_create, last_errno_error()};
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
    keep_owner_and_permissions(descriptor, exists ? &existing : nullptr, mode, path_);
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
        return {ReplaceResult::replaced_unconfirmed, error};
    return {};
}

FileReplacement::~FileReplacement()
{
    content_.close_quietly();
    if (!committed_ && !new_path_.empty())
        remove_file(new_path_);
    keep_after_signal(signal_ticket_);
}

ReplaceStatus FolderReplacement::prepare()
{
    int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder this user may write but not read takes the files all the same;
    // only its sync is left out.
    folder_syncable_ = folder >= 0;
    if (folder < 0 && errno == EACCES)
        folder = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return {ReplaceResult::cannot_create, last_errno_error()};
    folder_handle_ = folder;
    remove_abandoned_private_folders(folder_, scratch_name_prefix);
    std::error_code error;
    private_folder_ = FolderRemovedOnSignal(folder_, scratch_name_prefix, error);
    if (private_folder_.path().empty())
        return {ReplaceResult::cannot_create, error};
    lock_ = FolderLock(private_folder_.path());
    const std::string private_name = private_folder_.path().substr(private_folder_.path().find_last_of('/') + 1);
    const int private_folder = ::openat(folder, private_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (private_folder < 0)
        return {ReplaceResult::cannot_create, last_errno_error()};
    private_handle_ = private_folder;
    new_file_mode_ = mode_of_new_file();
    return {};
}

ReplaceStatus FolderReplacement::add(const std::string& name, std::string_view bytes)
{
    if (private_handle_ < 0) {
        if (const ReplaceStatus prepared = prepare(); prepared.result != ReplaceResult::replaced) {
            release_folders();
            return prepared;
        }
    }
    const int folder = static_cast<int>(folder_handle_);
    struct stat existing {};
    // The entry itself: a link is not followed, but replaced.
    const bool exists = ::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return {ReplaceResult::cannot_create, last_errno_error()};
    if (exists && S_ISDIR(existing.st_mode))
        return {ReplaceResult::cannot_create, errno_error(EISDIR)};
    const bool kept = exists && S_ISREG(existing.st_mode);
    const bool in_place = exists && !kept && !S_ISLNK(existing.st_mode);
    // Renaming would replace a file that may not be written, such as a
    // read-only one; like writing it in place, refuse.
    if ((kept || in_place) && ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
        return {ReplaceResult::cannot_create, last_errno_error()};
    if (in_place) {
        entries_.push_back({name, std::string(bytes), true, false});
        return {};
    }

    const std::string new_name = new_file_name(entries_.size());
    int descriptor;
    do {
        descriptor = ::openat(static_cast<int>(private_handle_), new_name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return {ReplaceResult::cannot_create, last_errno_error()};
    File content;
    content.adopt(descriptor);
    // Set-user-ID and set-group-ID are never carried over to new content.
    const mode_t mode = kept ? existing.st_mode & 0777 : static_cast<mode_t>(new_file_mode_);
    keep_owner_and_permissions(descriptor, kept ? &existing : nullptr, mode, path_in_folder(folder_, name));
    if (const auto error = content.write(bytes.data(), bytes.size()))
        return {ReplaceResult::write_failed, error};
    if (const auto error = content.close())
        return {ReplaceResult::write_failed, error};
    entries_.push_back({name, {}, false, false});
    return {};
}

FolderReplacement::CommitStatus FolderReplacement::commit()
{
    if (private_handle_ < 0)
        return {};
    const int folder = static_cast<int>(folder_handle_);
    const int private_folder = static_cast<int>(private_handle_);
    // Every new file reaches the disk in one sync of its file system, which
    // costs about what one file's sync does.
    if (::syncfs(private_folder) != 0)
        return {{ReplaceResult::write_failed, last_errno_error()}, folder_};
    CommitStatus status;
    {
        const SignalsHeld held;
        bool first = true;
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            const Entry& entry = entries_[index];
            if (entry.in_place)
                continue;
            if (::renameat(private_folder, new_file_name(index).c_str(), folder, entry.name.c_str()) != 0) {
                status = {{ReplaceResult::cannot_create, last_errno_error()}, path_in_folder(folder_, entry.name)};
                break;
            }
            if (first) {
                first = false;
                if (const auto hook = after_first_folder_rename.load())
                    hook();
            }
        }
        // A file system that cannot synchronise folders says EINVAL.
        if (status.status.result == ReplaceResult::replaced && folder_syncable_ && ::fsync(folder) != 0 && errno != EINVAL)
            status = {{ReplaceResult::replaced_unconfirmed, last_errno_error()}, folder_};
    }
    if (status.status.result == ReplaceResult::cannot_create)
        return status;
    release_folders();
    const CommitStatus written = write_in_place();
    return written.status.result != ReplaceResult::replaced ? written : status;
}

FolderReplacement::CommitStatus FolderReplacement::write_in_place()
{
    for (const Entry& entry : entries_) {
        if (!entry.in_place)
            continue;
        const std::string path = path_in_folder(folder_, entry.name);
        int descriptor;
        do {
            descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0)
            return {{ReplaceResult::cannot_create, last_errno_error()}, path};
        File content;
        content.adopt(descriptor);
        if (const auto error = content.write(entry.in_place_bytes.data(), entry.in_place_bytes.size()))
            return {{ReplaceResult::write_failed, error}, path};
        if (const auto error = content.close())
            return {{ReplaceResult::write_failed, error}, path};
    }
    return {};
}

// The private folder goes with what is left in it: nothing once committed.
void FolderReplacement::release_folders() noexcept
{
    if (private_handle_ >= 0)
        ::close(static_cast<int>(private_handle_));
    if (folder_handle_ >= 0)
        ::close(static_cast<int>(folder_handle_));
    private_handle_ = -1;
    folder_handle_ = -1;
    // Unlocked first, as the scratch folder is.
    lock_.release();
    if (!private_folder_.path().empty())
        remove_folder_with_files(private_folder_.path());
    private_folder_ = {};
}

FolderReplacement::~FolderReplacement()
{
    release_folders();
}

}  // namespace kelmora::platform
