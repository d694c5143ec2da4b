// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's private folders under the user's temporary folder.

#include <string>
#include <string_view>

namespace kelmora::platform {

// The user's folder for temporary files: $TMPDIR or /tmp on POSIX, the folder
// GetTempPath2W or GetTempPathW names on Windows; without a separator at the
// end. Empty when the system names none.
std::string temporary_folder();

// Creates a new folder named `prefix` and six random characters in `base`,
// open to this user only. Returns its path, empty when it cannot be made.
std::string create_private_folder(const std::string& base, std::string_view prefix);

// Whether `path` is still such a folder: a real folder (no link), and on POSIX
// owned by this user and closed to everyone else.
bool is_private_folder(const std::string& path);

// Deletes the files in the folder and then the folder; failures are ignored.
void remove_folder_with_files(const std::string& path) noexcept;

// Joins a folder and a file name.
std::string path_in_folder(const std::string& folder, std::string_view name);

}  // namespace kelmora::platform
