// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_folder.h"

#include "io_error.h"
#include "platform/folders.h"

namespace kelmora {
namespace {

// Gives out paths in a private folder that is made when the first one is asked for, locked while
// in use, and deleted with its files by remove() or the destructor. The prefix must be the same
// for making a folder and for clearing abandoned ones, or those would not be found.
constexpr std::string_view folder_prefix = "kelmora-";

}  // namespace

ScratchFolder::ScratchFolder(std::string base) : base_(std::move(base))
{
    if (base_.empty())
        base_ = platform::temporary_folder();
}

ScratchFolder::~ScratchFolder()
{
    remove();
}

bool ScratchFolder::folder_is_ours() const
{
    return platform::is_private_folder(folder_);
}

std::string ScratchFolder::file(std::string_view name)
{
    if (!folder_is_ours()) {
        lock_.release();
        folder_ = base_.empty() ? std::string() : platform::create_private_folder(base_, folder_prefix);
        if (folder_.empty())
            throw PaneFileError::unable_to_create(std::string(name));
        lock_ = platform::FolderLock(folder_);
    }
    return platform::path_in_folder(folder_, name);
}

void ScratchFolder::remove() noexcept
{
    // Unlocked first: Windows deletes no file that is open without delete sharing.
    lock_.release();
    // A folder that fails the check is left on disk and folder_ keeps its name, so the next file()
    // checks it again.
    if (folder_.empty() || !folder_is_ours())
        return;
    platform::remove_folder_with_files(folder_);
    folder_.clear();
}

void ScratchFolder::remove_abandoned(std::string base) noexcept
{
    if (base.empty())
        base = platform::temporary_folder();
    if (!base.empty())
        platform::remove_abandoned_private_folders(base, folder_prefix);
}

}  // namespace kelmora
