// SPDX-License-Identifier: GPL-3.0-or-later
// The two rules of the guide window: how a picture is fitted into its picture
// control, and where the window goes over the main window.

#include "guide/guide_placement.h"
#include "guide/picture_control.h"
#include "guide/picture_fit.h"

#include <QTest>

// Checks the picture-fitting and window-placement calculations against worked tables, and the
// fitted size a second time through a real picture control. Each slot ending in _data fills named
// columns, and the slot of the same name without that ending fetches them row by row, so a
// column's name and type must agree in both. Placement is tested on plain rectangles, so no window
// manager can influence the result.
class GuideRulesTest : public QObject {
    Q_OBJECT
private slots:
    void pictureSizeInTheControl_data();
    void pictureSizeInTheControl();
    void pictureDrawnFromTopLeftCorner_data();
    void pictureDrawnFromTopLeftCorner();
    void centredOverMainWindow_data();
    void centredOverMainWindow();
};

namespace {
const QSize imageControl(806, 512);
}

void GuideRulesTest::pictureSizeInTheControl_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("guide picture fills the control") << QSize(1000, 636) << QSize(806, 512);
    QTest::newRow("same shape as the control") << QSize(403, 256) << QSize(806, 512);
    // The full width is tried first: 806 * 500 / 2000 = 201.5, cut to 201, which fits into the 512
    // rows.
    QTest::newRow("wider picture keeps the full width, height rounded down") << QSize(2000, 500) << QSize(806, 201);
    QTest::newRow("taller picture keeps the full height, width rounded down") << QSize(300, 900) << QSize(170, 512);
    // At full width this picture needs 513 rows, one more than there are, so the height leads
    // instead: 512 * 806 / 513 = 804.4, cut to 804.
    QTest::newRow("one row too tall falls back to the full height") << QSize(806, 513) << QSize(804, 512);
    QTest::newRow("smaller wide picture is enlarged") << QSize(100, 50) << QSize(806, 403);
    QTest::newRow("smaller tall picture is enlarged") << QSize(50, 80) << QSize(320, 512);
    QTest::newRow("huge picture does not overflow") << QSize(40000, 30000) << QSize(682, 512);
    QTest::newRow("empty picture draws nothing") << QSize(0, 0) << QSize(0, 0);
}

void GuideRulesTest::pictureSizeInTheControl()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, drawn);
    QCOMPARE(proportionalPictureSize(picture, imageControl), drawn);
}

void GuideRulesTest::pictureDrawnFromTopLeftCorner_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("wider") << QSize(2000, 500) << QSize(806, 201);
    QTest::newRow("taller") << QSize(300, 900) << QSize(170, 512);
    QTest::newRow("smaller") << QSize(100, 50) << QSize(806, 403);
}

void GuideRulesTest::pictureDrawnFromTopLeftCorner()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, drawn);
    QImage solid(picture, QImage::Format_RGB32);
    solid.fill(Qt::red);
    PictureControl control;
    control.resize(imageControl);
    control.setPicture(solid);

    // grab() renders the control into a pixmap without showing it, so the test needs no exposed
    // window.
    const QImage shown = control.grab().toImage();
    const QRgb red = QColor(Qt::red).rgb();
    QCOMPARE(shown.pixel(0, 0), red);
    QCOMPARE(shown.pixel(drawn.width() - 1, drawn.height() - 1), red);
    // The pixel just past the drawn area must not be red, which proves that the picture ends
    // there. A picture as wide as the control has no such pixel, and reading it would be out of
    // range.
    if (drawn.width() < imageControl.width())
        QVERIFY(shown.pixel(drawn.width(), 0) != red);
    if (drawn.height() < imageControl.height())
        QVERIFY(shown.pixel(0, drawn.height()) != red);
}

void GuideRulesTest::centredOverMainWindow_data()
{
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("guideFrame");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("smaller guide, even differences") << QRect(100, 100, 1000, 800) << QSize(800, 600)
                                                     << QPoint(200, 200);
    // Across, 274 + (1159 - 838) / 2 = 274 + 160 = 434. Down, (372 - 577) / 2 = -102.5 becomes
    // -102, giving 32; rounding down would give 31.
    QTest::newRow("taller guide, odd negative half rounds toward zero")
        << QRect(274, 134, 1159, 372) << QSize(838, 577) << QPoint(434, 32);
    QTest::newRow("guide larger both ways") << QRect(0, 0, 500, 301) << QSize(830, 546) << QPoint(-165, -122);
    QTest::newRow("main window partly off the screen") << QRect(-600, -40, 1001, 400) << QSize(830, 546)
                                                       << QPoint(-515, -113);
}

void GuideRulesTest::centredOverMainWindow()
{
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, guideFrame);
    QFETCH(QPoint, topLeft);
    QCOMPARE(centredTopLeft(mainFrame, guideFrame), topLeft);
}

QTEST_MAIN(GuideRulesTest)
#include "guide_rules_test.moc"
