// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/replace_file.h"

namespace kelmora::platform {

// Takes a replacement through begin, write and commit in that order; a failure returns early and
// leaves the uncommitted new file for the destructor of the local FileReplacement to remove.
ReplaceStatus replace_file(const std::string& path, std::string_view bytes, PipeWithoutReader without_reader)
{
    FileReplacement replacement;
    if (const ReplaceStatus begun = replacement.begin(path, without_reader); begun.result != ReplaceResult::replaced)
        return begun;
    if (const auto error = replacement.content().write(bytes.data(), bytes.size()))
        return {ReplaceResult::write_failed, error};
    return replacement.commit();
}

ReplaceStatus FileReplacement::commit()
{
    if (in_place_) {
        // Set before closing, so a failed close still counts as committed: nothing written can be
        // taken back.
        committed_ = true;
        if (const auto error = content_.close())
            return {ReplaceResult::write_failed, error};
        return {};
    }
    if (const auto error = content_.flush_to_disk())
        return {ReplaceResult::write_failed, error};
    return put_in_place();
}

}  // namespace kelmora::platform
