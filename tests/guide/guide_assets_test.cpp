// SPDX-License-Identifier: GPL-3.0-or-later
// The committed guide picture and application icon, as the program and the
// Windows build take them.

#include "window_common/app_icon.h"

#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

// Checks the committed pictures byte by byte as well as through Qt's image classes. readAll()
// gives the raw bytes; findStartOfFrame() picks the frame header out of the JPEG, and the
// directory of the .ico file is read at fixed little-endian offsets. Both icon tests share
// iconSides, whose order has to match the order of the entries in the .ico file.
class GuideAssetsTest : public QObject {
    Q_OBJECT
private slots:
    void guidePictureIsABaselineColourJpeg();
    void applicationIconHasEverySize();
    void windowsIconFileHoldsEverySize();
};

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does not check bounds: the caller makes sure that two bytes exist from this offset on.
quint16 bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// The first start-of-frame segment of a JPEG file: its marker byte and payload.
struct StartOfFrame {
    // Stays 0 when no frame is found, which fails the comparison with 0xC0.
    quint8 marker = 0;
    QByteArray payload;
};

StartOfFrame findStartOfFrame(const QByteArray& jpeg)
{
    qsizetype at = 2; // after the start-of-image marker
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        // The length counts its own two bytes but not the two of the marker: with 16 read for the
        // segment at offset 2, the payload is 14 bytes from offset 6 and the next marker is at 20.
        const quint16 length = bigEndian16(jpeg, at + 2);
        // C4, C8 and CC lie in the range but start no frame.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC;
        if (startOfFrame)
            return {marker, jpeg.mid(at + 4, length - 2)};
        at += 2 + length;
    }
    return {};
}

const QList<int> iconSides{16, 32, 48, 64, 128, 256};

} // namespace

void GuideAssetsTest::guidePictureIsABaselineColourJpeg()
{
    const QString path = QStringLiteral(":/guide/guide.jpg");
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(1000, 636));

    const QByteArray jpeg = readAll(path);
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const StartOfFrame frame = findStartOfFrame(jpeg);
    QCOMPARE(frame.marker, quint8(0xC0)); // baseline, not progressive or extended
    QVERIFY(frame.payload.size() >= 6);
    QCOMPARE(quint8(frame.payload[0]), quint8(8)); // bits per component
    // The frame header holds the height before the width.
    QCOMPARE(bigEndian16(frame.payload, 1), quint16(636));
    QCOMPARE(bigEndian16(frame.payload, 3), quint16(1000));
    QCOMPARE(quint8(frame.payload[5]), quint8(3)); // colour components
}

void GuideAssetsTest::applicationIconHasEverySize()
{
    const QIcon icon = applicationIcon();
    for (const int side : iconSides) {
        // Asked first because pixmap() can scale a missing size down from a larger one.
        QVERIFY2(icon.availableSizes().contains(QSize(side, side)), qPrintable(QString::number(side)));
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the rounded corner is see-through
    }
}

void GuideAssetsTest::windowsIconFileHoldsEverySize()
{
    const QByteArray ico = readAll(QStringLiteral(KELMORA_SOURCE_DIR "/packaging/windows/kelmora.ico"));
    QVERIFY(ico.size() > 6);
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto dword = [&](qsizetype at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    QCOMPARE(word(0), quint16(0));
    QCOMPARE(word(2), quint16(1)); // icon, not cursor
    QCOMPARE(word(4), quint16(iconSides.size()));
    for (qsizetype i = 0; i < iconSides.size(); ++i) {
        // A 6-byte header, then 16 bytes an entry: the entry with index 2 starts at 38.
        const qsizetype entry = 6 + 16 * i;
        QCOMPARE(word(entry + 6), quint16(32)); // bits per pixel
        const QByteArray data = ico.mid(dword(entry + 12), dword(entry + 8));
        const QImage image = QImage::fromData(data);
        QCOMPARE(image.size(), QSize(iconSides[i], iconSides[i]));
        // One byte cannot hold 256, so the format stores that side as 0.
        const int storedSide = quint8(ico[entry]) == 0 ? 256 : quint8(ico[entry]);
        QCOMPARE(storedSide, iconSides[i]);
    }
}

QTEST_MAIN(GuideAssetsTest)
#include "guide_assets_test.moc"
