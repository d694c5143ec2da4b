// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/replace_file.h"

namespace kelmora::platform {

ReplaceStatus replace_file(const std::string& path, std::string_view bytes)
{
    FileReplacement replacement;
    if (const ReplaceStatus begun = replacement.begin(path); begun.result != ReplaceResult::replaced)
        return begun;
    if (const SystemError error = replacement.content().write(bytes.data(), bytes.size()); error != 0)
        return {ReplaceResult::write_failed, error};
    return replacement.commit();
}

ReplaceStatus FileReplacement::commit()
{
    if (in_place_) {
        committed_ = true;
        if (const SystemError error = content_.close(); error != 0)
            return {ReplaceResult::write_failed, error};
        return {};
    }
    if (const SystemError error = content_.flush_to_disk(); error != 0)
        return {ReplaceResult::write_failed, error};
    return put_in_place();
}

}  // namespace kelmora::platform
