// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's private folder for the conversions' scratch files.
//
// Created open to this user only under the user's temporary folder when
// a conversion first needs it, made again when it has disappeared, and removed
// with its files when the object is destroyed. The conversions never touch a
// file of the user's, even one with a scratch file's name. While it exists the
// folder holds a lock of this process's, so that a later run can tell a folder
// left behind by a killed program from one in use (remove_abandoned).

#include "conversion/platform/folder_lock.h"
#include "conversion/platform/folders.h"

#include <string>
#include <string_view>

namespace kelmora {

namespace scratch_name {
inline constexpr std::string_view mapcad = "AutoCAD.akt";
inline constexpr std::string_view numbered_text = "AutoCAD_Coords.txt";
inline constexpr std::string_view spreadsheet = "AutoCAD_Coords.csv";
inline constexpr std::string_view rounded_list = "Vsp.txt";
}  // namespace scratch_name

class ScratchFolder {
public:
    // What SIGINT, SIGTERM and SIGHUP do to the folder. The window ends its
    // event loop on them and then removes the folder as when it is closed; a
    // program without an event loop (kelmora-convert) has them remove the
    // folder with its files before they end it.
    enum class OnEndingSignal { left_to_the_program, removed };

    // base: the folder to create the private folder in; empty for the user's
    // temporary folder ($TMPDIR or /tmp, on Windows the folder GetTempPath2W
    // or GetTempPathW names).
    explicit ScratchFolder(std::string base = {}, OnEndingSignal on_ending_signal = OnEndingSignal::left_to_the_program);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a scratch file; creates the folder when it does not exist.
    // Throws PaneFileError "Unable to create file "<name>"" when it cannot,
    // with the system's reason and the base folder as its detail.
    std::string file(std::string_view name);

    // The folder's path, empty while it has not been created.
    const std::string& folder() const { return folder_; }

    // Removes the folder and everything in it.
    void remove() noexcept;

    // Removes the private folders in `base` (empty: the user's temporary
    // folder) that programs which no longer run left behind.
    static void remove_abandoned(std::string base = {}) noexcept;

private:
    bool folder_is_ours() const;
    void create_folder(std::string_view scratch_file);

    std::string base_;
    OnEndingSignal on_ending_signal_;
    std::string folder_;
    platform::FolderLock lock_;
    platform::FolderRemovedOnSignal removed_on_signal_;  // holds the folder only with OnEndingSignal::removed
};

}  // namespace kelmora
