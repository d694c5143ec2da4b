// SPDX-License-Identifier: GPL-3.0-or-later
#include "ico_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

namespace {

// Writes an icon file as a header, one table entry per image and then the PNG data in the same
// order. All images are encoded first, because each entry states its data's length and offset.
constexpr int headerBytes = 6;
constexpr int entryBytes = 16;

// Sizes are stored in one byte each, with 0 standing for 256.
quint8 sideByte(int side) { return side >= 256 ? 0 : static_cast<quint8>(side); }

} // namespace

bool writeIcoFile(const QString& path, const QList<QImage>& images)
{
    QList<QByteArray> pngs;
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding returns before the file is opened, so an existing icon stays
        // untouched.
        if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return false;
        pngs.append(png);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // Data begins after the whole table: six images give 6 + 6 * 16 = 102.
    quint32 offset = headerBytes + entryBytes * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        out << sideByte(images[i].width()) << sideByte(images[i].height()) << quint8(0) << quint8(0);
        out << quint16(1) << quint16(32) << quint32(pngs[i].size()) << offset;
        offset += pngs[i].size();
    }
    for (const QByteArray& png : pngs)
        out.writeRawData(png.constData(), static_cast<int>(png.size()));
    return out.status() == QDataStream::Ok && file.flush();
}
