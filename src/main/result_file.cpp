// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/result_file.h"

#include "conversion/files/saved_file.h"
#include "main/platform_file_name.h"

void saveResultFile(const kelmora::PaneText& pane, const QString& path)
{
    const std::string name = platformFileName(path);
    // The window must never hang in a pipe that no program reads.
    kelmora::save_file(name, pane.text(), kelmora::platform::PipeWithoutReader::refuse);
}
