// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened by name, and deleting one. Paths are UTF-8; Windows gets them
// as UTF-16, so any name a user can type works.
//
// Sharing says what other programs may do while the file is open here: read
// it (text files, loading a pane) or nothing at all (writing a pane to a
// file). Windows enforces it through the share mode; POSIX has no share modes,
// there it is a statement of intent only.

#include "conversion/platform/system_error.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelmora::platform {

enum class FileAccess { read, write };
enum class FileSharing { others_read, none };

class File {
public:
    File() = default;
    ~File() { close_quietly(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading, or creates or empties one for
    // writing. A folder is refused as access denied (I/O code 5).
    std::error_code open(const std::string& path, FileAccess access, FileSharing sharing);
    bool is_open() const { return handle_ != invalid_handle; }

    // Reads up to `size` bytes; `count` is 0 at the end of the file.
    std::error_code read(char* data, std::size_t size, std::size_t& count);
    // Writes all the bytes. When the system takes none of them the error is
    // that of a full disk. A descriptor that does not block is waited for,
    // until a request to end the program comes (EINTR).
    std::error_code write(const char* data, std::size_t size);
    // Reads or writes at a position from the start, as a list's count line is
    // filled in after its rows. The position of plain reads and writes is
    // left undefined.
    std::error_code read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t& count);
    std::error_code write_at(std::uint64_t offset, const char* data, std::size_t size);
    // Sends what was written through to the disk.
    std::error_code flush_to_disk();
    // The file's size now, 0 when the system cannot tell.
    std::uint64_t size() const;

    // Creates a file without a name in `folder`, open for writing and reading
    // by this program alone; it is gone once closed, also when the program
    // ends without closing it.
    std::error_code create_nameless(const std::string& folder);

    std::error_code close();
    void close_quietly() noexcept;

    // For the platform layer's own files: takes over an open descriptor or
    // HANDLE.
    void adopt(std::intptr_t native_handle)
    {
        close_quietly();
        handle_ = native_handle;
    }
    std::intptr_t native_handle() const { return handle_; }

private:
    static constexpr std::intptr_t invalid_handle = -1;
    std::intptr_t handle_ = invalid_handle;  // a descriptor or a HANDLE
};

// Whether the path names a folder (a link to one is not followed).
bool is_folder(const std::string& path);
// Whether a folder of that name exists, also at the end of links.
bool folder_exists(const std::string& path);
// Whether the path names something other than a file or a folder: a pipe, a
// device or a socket, which opening may wait on. Asked without opening it.
bool is_special_file(const std::string& path);

// Deletes the file of that name.
std::error_code remove_file(const std::string& path);

}  // namespace kelmora::platform
