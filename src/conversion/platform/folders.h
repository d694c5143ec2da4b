// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's private folders under the user's temporary folder.

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace kelmora::platform {

// The start of every name the program gives a file or folder of its own in a
// temporary folder, so that a user can tell whose they are.
inline constexpr std::string_view scratch_name_prefix = "kelmora-";

// The user's folder for temporary files: $TMPDIR or /tmp on POSIX, the folder
// GetTempPath2W or GetTempPathW names on Windows; without a separator at the
// end. Empty when the system names none.
std::string temporary_folder();

// Creates a new folder named `prefix` and six random characters in `base`,
// open to this user only. Returns its path, empty when it cannot be made,
// with the system's reason in `error`.
std::string create_private_folder(const std::string& base, std::string_view prefix, std::error_code& error);

inline std::string create_private_folder(const std::string& base, std::string_view prefix)
{
    std::error_code ignored;
    return create_private_folder(base, prefix, ignored);
}

// For a program that has no event loop to end first (kelmora-convert): a
// private folder that SIGINT, SIGTERM and SIGHUP remove with its files before
// they end the program, from the moment it exists until this object is
// destroyed, which leaves the folder as it is. On Windows only the folder: a
// console's Ctrl+C runs its handler on a thread of its own while the program
// goes on, and no file that the program holds open could be deleted then; the
// folder's lock ends with the program, and its next start removes it.
class FolderRemovedOnSignal {
public:
    FolderRemovedOnSignal() = default;
    // Creates it as create_private_folder does; path() is empty when it cannot be made.
    FolderRemovedOnSignal(const std::string& base, std::string_view prefix, std::error_code& error);
    ~FolderRemovedOnSignal();
    FolderRemovedOnSignal(FolderRemovedOnSignal&& other) noexcept { *this = std::move(other); }
    FolderRemovedOnSignal& operator=(FolderRemovedOnSignal&& other) noexcept
    {
        std::swap(path_, other.path_);
        std::swap(ticket_, other.ticket_);
        return *this;
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
    int ticket_ = -1;
};

// Whether `path` is still such a folder: a real folder (no link), and on POSIX
// owned by this user and closed to everyone else.
bool is_private_folder(const std::string& path);

// Deletes the files in the folder and then the folder; failures are ignored.
void remove_folder_with_files(const std::string& path) noexcept;

// Joins a folder and a file name.
std::string path_in_folder(const std::string& folder, std::string_view name);

// Whether the path ends with a folder separator: "/", and "\" on Windows.
bool ends_with_separator(std::string_view path);

}  // namespace kelmora::platform
