// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratch_folder.h"

#include "io_error.h"
#include "platform/folders.h"

namespace kelmora {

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
        folder_ = platform::create_private_folder(base_, "kelmora-");
        if (folder_.empty())
            throw PaneFileError::unable_to_create(std::string(name));
    }
    return platform::path_in_folder(folder_, name);
}

void ScratchFolder::remove() noexcept
{
    if (folder_.empty() || !folder_is_ours())
        return;
    platform::remove_folder_with_files(folder_);
    folder_.clear();
}

}  // namespace kelmora
