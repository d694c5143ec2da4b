// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/source_file.h"

#include "conversion/errors/io_error.h"
#include "conversion/files/file_bytes.h"
#include "conversion/platform/file.h"
#include "conversion/text/text_decoder.h"
#include "main/platform_file_name.h"

#include <QDir>

namespace {

// For messages only: the file itself is opened by the name that platformFileName gives. Separators
// become the system's own, so on Windows "C:/a.txt" is shown as «C:\a.txt».
QString shownName(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// An empty reason leaves the sentence alone, so that the box does not end in a blank paragraph.
QString withReason(const QString& sentence, const std::string& reason)
{
    return reason.empty() ? sentence : sentence + QStringLiteral("\n\n") + QString::fromStdString(reason);
}

}  // namespace

// Each refusal returns with an empty text, and an empty text alone proves nothing: callers must
// test refusal to know whether the file was taken.
SourceFile readSourceFile(const QString& path)
{
    const std::string name = platformFileName(path);
    // Folders and special files are turned away before the read, since reading a pipe that nobody
    // writes to could wait without end.
    if (kelmora::platform::folder_exists(name))
        return {{}, QStringLiteral("%1 — папка, а не файл. Откройте файл с текстом из AutoCAD.").arg(shownName(path))};
    if (kelmora::platform::is_special_file(name)) {
        return {{},
                QStringLiteral("%1 — не обычный файл, а канал, устройство или гнездо. Откройте файл с текстом из AutoCAD.")
                    .arg(shownName(path))};
    }
    std::optional<std::string> bytes;
    try {
        // The limit goes into the read, and a result without bytes is taken below as a file over
        // that limit; failures to read arrive as PaneFileError instead.
        bytes = kelmora::read_file_bytes(name, largestSourceFile);
    } catch (const kelmora::PaneFileError& error) {
        return {{}, withReason(QStringLiteral("Не удалось прочитать файл %1.").arg(shownName(path)), error.detail())};
    }
    if (!bytes) {
        return {{},
                QStringLiteral("Файл %1 больше %2 МБ: окно такой текст не вместит. Преобразуйте его программой "
                               "kelmora-convert.")
                    .arg(shownName(path))
                    .arg(largestSourceFile / (1024 * 1024))};
    }
    kelmora::DecodedText decoded = kelmora::decode_text(*bytes);
    if (decoded.fault) {
        // The text comes with its size, which is passed on rather than relying on a closing zero.
        const auto reason = kelmora::text_of(decoded.fault->kind).russian;
        return {{},
                QStringLiteral("Файл %1 не читается как текст.\n\nСтрока %2: %3")
                    .arg(shownName(path))
                    .arg(decoded.fault->line)
                    .arg(QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())))};
    }
    // Moved, not copied: the text can be very large.
    return {std::move(decoded.text), {}};
}

QString severalFilesRefusal()
{
    return QStringLiteral("Перетащите один файл: окно открывает файлы по одному.");
}

QString notAFileRefusal(const QString& address)
{
    // An address, not a path: its slashes stay as they are on every system.
    return QStringLiteral("«%1» — не файл на этом компьютере.").arg(address);
}
