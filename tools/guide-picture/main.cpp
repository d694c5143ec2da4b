// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the guide picture and the application icon:
//   kelmora-guide-artwork <guide resources folder> <icons folder> <windows icon file>
// writes guide.jpg into the guide's resources folder, kelmora-<size>.png into
// the icons folder and all icon sizes into the .ico file.

#include "guide_screen.h"
#include "ico_file.h"
#include "icon_art.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

bool writeJpeg(const QImage& picture, const QString& path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(false); // baseline, which every reader takes
    writer.setOptimizedWrite(false);
    return writer.write(picture.convertToFormat(QImage::Format_RGB32));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelmora-guide-artwork <guide resources folder> <icons folder> <windows icon file>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QDir iconFolder(QString::fromLocal8Bit(argv[2]));
    const QString icoPath = QString::fromLocal8Bit(argv[3]);
    if (!iconFolder.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }

    bool written = writeJpeg(drawGuideScreen(), resources.filePath("guide.jpg"));
    QList<QImage> icons;
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        icons.append(drawApplicationIcon(side));
        written = icons.back().save(iconFolder.filePath(QStringLiteral("kelmora-%1.png").arg(side)), "PNG")
            && written;
    }
    written = writeIcoFile(icoPath, icons) && written;
    if (!written) {
        std::fprintf(stderr, "could not write every file\n");
        return 1;
    }
    return 0;
}
