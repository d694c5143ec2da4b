// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/files/scratch_folder.h"

#include "conversion/errors/file_errors.h"

namespace kelmora {

// Keeps one private folder on demand: file() checks it before giving out a path and creates a new
// one when the check fails, and remove(), also run by the destructor, deletes it. The path, the
// lock and the signal registration describe the same folder, so they are dropped and set together.
// The lock is let go before a folder is replaced or deleted and taken only once the new one
// exists.
ScratchFolder::ScratchFolder(std::string base, OnEndingSignal on_ending_signal)
    : base_(std::move(base)), on_ending_signal_(on_ending_signal)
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
    if (!folder_is_ours())
        create_folder(name);
    return platform::path_in_folder(folder_, name);
}

void ScratchFolder::create_folder(std::string_view scratch_file)
{
    lock_.release();
    // A folder of that name now is not the one the signals were to remove.
    removed_on_signal_ = {};
    // Cleared before anything below can throw, so that a failed creation leaves no stale path
    // behind.
    folder_.clear();
    // The base is still empty when the constructor found no temporary folder either; no system
    // call failed, so the error has no detail.
    if (base_.empty())
        throw unable_to_create(std::string(scratch_file), std::error_code());
    std::error_code error;
    if (on_ending_signal_ == OnEndingSignal::removed) {
        removed_on_signal_ = platform::FolderRemovedOnSignal(base_, platform::scratch_name_prefix, error);
        folder_ = removed_on_signal_.path();
    } else {
        folder_ = platform::create_private_folder(base_, platform::scratch_name_prefix, error);
    }
    // Both ways of creating the folder show failure by an empty path, with the reason in error.
    if (folder_.empty())
        throw unable_to_create_in(std::string(scratch_file), base_, error);
    lock_ = platform::FolderLock(folder_);
}

void ScratchFolder::remove() noexcept
{
    // Unlocked first: Windows deletes no file that is open without delete sharing.
    lock_.release();
    // A folder that no longer passes the check is left alone, since something else may now stand
    // under that name.
    if (!folder_.empty() && folder_is_ours()) {
        platform::remove_folder_with_files(folder_);
        folder_.clear();
    }
    removed_on_signal_ = {};
}

void ScratchFolder::remove_abandoned(std::string base) noexcept
{
    if (base.empty())
        base = platform::temporary_folder();
    if (!base.empty())
        platform::remove_abandoned_private_folders(base, platform::scratch_name_prefix);
}

}  // namespace kelmora
