// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

namespace kelmora::platform {

ReplaceResult replace_file(const std::string& path, std::string_view bytes)
{
    FileReplacement replacement;
    if (const ReplaceResult begun = replacement.begin(path); begun != ReplaceResult::replaced)
        return begun;
    if (replacement.content().write(bytes.data(), bytes.size()) != 0)
        return ReplaceResult::write_failed;
    return replacement.commit();
}

FileReplacement::~FileReplacement()
{
    content_.close_quietly();
    if (!committed_ && !new_path_.empty())
        remove_file(new_path_);
}

}  // namespace kelmora::platform
