// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/files/saved_file.h"

#include "conversion/errors/file_errors.h"

namespace kelmora {

// Hands the bytes to the platform's replacement and turns the status that comes back into a plain
// return or an exception. The second function needs only a status and a path, so it also serves a
// caller that did the replacement itself.
void save_file(const std::string& path, std::string_view bytes, platform::PipeWithoutReader without_reader)
{
    throw_unless_replaced(platform::replace_file(path, bytes, without_reader), path);
}

void throw_unless_replaced(const platform::ReplaceStatus& status, const std::string& path)
{
    switch (status.result) {
    case platform::ReplaceResult::replaced: return;
    case platform::ReplaceResult::cannot_create: throw unable_to_create(path, status.error);
    case platform::ReplaceResult::write_failed: throw stream_write_error(path, status.error);
    // Unlike after the two failures above, the old content is already gone here, so a caller must
    // not treat the save as undone.
    case platform::ReplaceResult::replaced_unconfirmed: throw unconfirmed_on_disk(path, status.error);
    }
}

}  // namespace kelmora
