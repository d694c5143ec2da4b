// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file only once its new content is complete: the one way both
// programs write a list to a file of the user's.

#include "conversion/platform/file.h"
#include "conversion/platform/folder_lock.h"
#include "conversion/platform/folders.h"
#include "conversion/platform/system_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora::platform {

enum class ReplaceResult {
    replaced,
    cannot_create,  // the file may not be written, or no new file can be made beside it
    write_failed,   // the new content did not reach the disk (a full disk)
    // The new file is in the old one's place, but the system did not confirm
    // that it reached the disk (on POSIX its folder, on Windows the file
    // itself, which is flushed once it has the name): a power cut may still
    // undo the replacement.
    replaced_unconfirmed,
};

// What opening a pipe that no program reads yet does: wait for a reader, as a
// shell redirection does, or fail at once with the system's reason (ENXIO), so
// that a window is never held by a pipe nobody reads.
enum class PipeWithoutReader { wait, refuse };

// A result with the system's reason for a failure or for the missing
// confirmation (none when replaced).
struct ReplaceStatus {
    ReplaceResult result = ReplaceResult::replaced;
    std::error_code error;

    bool operator==(ReplaceResult other) const { return result == other; }
};

// Writes the bytes to a new file beside `path`, sends them through to the disk
// and then puts the new file in the old one's place in one step, so that a
// failure, or the program being killed, never leaves a partial or truncated
// file there, nor the new file beside it. The folder is then sent to the disk
// too, so that the replacement survives a power cut; when the system does not
// confirm that, the result is replaced_unconfirmed.
//
// A file that may not be written (read-only, or held open by another program)
// is refused, as writing it in place would be. A path that is a symbolic link
// is followed: the file it points to is replaced and the link stays. The new
// file keeps the old one's owner, group and permissions, without set-user-ID
// and set-group-ID, or gets those of a new file; on Windows it keeps the old
// one's attributes. Its extended attributes and POSIX ACL come along where the
// file system has them (never file capabilities, as never set-user-ID), and
// on Windows its security descriptor.
//
// A path that names something other than a file, such as a pipe or a device
// (/dev/stdout, NUL), is written directly, as a shell redirection would. With
// PipeWithoutReader::refuse a pipe is opened without waiting, and a write that
// must wait for its reader gives up when the program is asked to end
// (TerminationRequests), with EINTR.
ReplaceStatus replace_file(const std::string& path, std::string_view bytes,
                           PipeWithoutReader without_reader = PipeWithoutReader::wait);

// The same in steps, for content written as it is made: begin() checks the
// file and creates the new file beside it, content() is that new file, open
// for writing and reading, and commit() sends it to the disk and puts it in
// place. Unless committed, the new file is removed.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    ReplaceStatus begin(const std::string& path, PipeWithoutReader without_reader = PipeWithoutReader::wait);
    File& content() { return content_; }
    // True when the path is a pipe or a device, written directly: content()
    // then takes plain writes only, and what was written stays written.
    bool writes_in_place() const { return in_place_; }
    ReplaceStatus commit();

private:
    // The platform's side of commit(): puts the new file, on the disk
    // already, in the old one's place.
    ReplaceStatus put_in_place();

    std::string path_;  // the file replaced, after its links on POSIX
    std::string new_path_;  // the new file's name while it has one
    File content_;
    bool in_place_ = false;
    bool committed_ = false;
    int signal_ticket_ = -1;   // POSIX: the new file's name is removed on SIGINT, SIGTERM or SIGHUP
    unsigned attributes_ = 0;  // Windows: the old file's attributes to keep
};

// Many files replaced in one folder, all of them or none, as kelmora-convert
// writes one list per polyline. add() writes a file whole under a name of its
// own in a private folder inside the folder (named and locked like the
// scratch folders, so that a run that finds it without a live owner removes
// it) and closes it: no file stays open, however many there are. commit()
// sends them all to the disk in one sync of the file system (Windows, which
// has none without privileges, flushes each before closing it), gives each
// its name with the requests
// to end the program held back until all have theirs (SIGINT, SIGTERM and
// SIGHUP; on Windows the console's events), and then sends the folder to the
// disk once. Whatever was not committed is removed, on POSIX also by those
// requests before the renaming starts; a run that is killed (or on Windows
// ended by such a request) leaves it to the next.
//
// Unlike replace_file, a name that is a symbolic link (on Windows any reparse
// point, such as a junction) is replaced by a plain file: the link itself,
// never what it points to, so that nothing is written outside the folder. A
// plain file keeps its owner, permissions, attributes and ACL as with
// replace_file. A pipe or a device of that name is written directly and last,
// once every file has its name, waiting for a pipe's reader as a shell would.
class FolderReplacement {
public:
    explicit FolderReplacement(std::string folder) : folder_(std::move(folder)) {}
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // `name` is a plain file name, without a folder.
    ReplaceStatus add(const std::string& name, std::string_view bytes);

    struct CommitStatus {
        ReplaceStatus status;
        std::string path;  // the file that failed, or the folder whose sync was not confirmed
    };
    // The signals are held on the calling thread only: no other thread of
    // the program may be running then.
    CommitStatus commit();

private:
    struct Entry {
        std::string name;
        std::string in_place_bytes;  // a pipe's or a device's list, kept until the end
        bool in_place = false;
        bool replaces_folder_link = false;  // Windows: a junction is removed before the rename
    };

    // The platform's side: opens the folder and makes the private folder in it.
    ReplaceStatus prepare();
    std::string new_file_name(std::size_t index) const { return std::to_string(index); }
    CommitStatus write_in_place();
    void release_folders() noexcept;

    std::string folder_;
    std::intptr_t folder_handle_ = -1;   // POSIX: the folder's descriptor
    std::intptr_t private_handle_ = -1;  // POSIX: the private folder's descriptor
    bool folder_syncable_ = false;       // POSIX: the folder could be opened to be synchronised
    unsigned new_file_mode_ = 0;         // POSIX: a new file's permissions after the umask
    FolderRemovedOnSignal private_folder_;
    FolderLock lock_;
    std::vector<Entry> entries_;
};

// For tests: called once the first file of a FolderReplacement has its name,
// while the requests to end the program are still held back.
void call_after_first_folder_rename(void (*hook)());

// For tests of systems without nameless files: makes the POSIX side use a
// named new file, as it does where the file system has no O_TMPFILE.
void use_named_new_files_only(bool named_only);

}  // namespace kelmora::platform
