// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened into the source pane: its bytes read through the core and
// decoded as kelmora-convert decodes its input (text_decoder.h).

#include <QString>
#include <cstdint>
#include <string>

// More than the window takes: its panes hold their text whole, and a text
// this long is kelmora-convert's job.
inline constexpr std::uint64_t largestSourceFile = 256ULL * 1024 * 1024;

struct SourceFile {
    std::string text;  // UTF-8, its line ends as in the file
    QString refusal;   // why the window does not take it, in Russian; empty when it does
};

// The file's decoded text, or the refusal of a folder, a file that cannot be
// read (with the system's reason), one larger than largestSourceFile, or text
// that cannot be decoded (naming its line). The file is closed again either way.
SourceFile readSourceFile(const QString& path);

// The refusals of drops that are not one file.
QString severalFilesRefusal();
QString notAFileRefusal(const QString& address);
