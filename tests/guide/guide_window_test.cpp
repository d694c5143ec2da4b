// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window as the user meets it: hidden at start, opened over the main
// window, moved, closed and opened again.

#include "guide/guide_placement.h"
#include "guide/picture_control.h"
#include "guide/tf_guide.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

// Drives a real guide window and a plain main window through opening, moving, closing and
// reopening. Every test starts from a new pair made by init, with the main window already shown
// and the guide still hidden, and cleanup deletes both. Tests open the guide with showOver, which
// centres it when it was hidden but leaves it in place when it is already visible. Expected
// positions are computed from the frames the windows really have, since frame sizes depend on the
// platform.
class GuideWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hiddenAtStart();
    void captionAndClientSize();
    void controlsInTheirPlaces_data();
    void controlsInTheirPlaces();
    void instructionLineByteForByte();
    void pictureIsTheGuidePicture();
    void notResizable();
    void twoOpeningsShowOneWindow();
    void centredOverMainWindowAfterItMoved_data();
    void centredOverMainWindowAfterItMoved();
    void movedGuideStaysWhereTheUserPutIt();
    void closingHidesAndReopeningCentres();
    void openGuideDoesNotKeepTheProgramRunning();

private:
    // The position is that of the frame and the size that of the client area, the way QWidget's
    // move and resize treat a top-level window.
    void showMainAt(const QPoint& frameTopLeft, const QSize& clientSize);
    void verifyCentredOverMain() const;

    // Both are raw owning pointers: init creates the objects and cleanup deletes them, so a test
    // must not delete either one.
    QWidget* main_ = nullptr;
    TfGuide* guide_ = nullptr;
};

void GuideWindowTest::init()
{
    main_ = new QWidget;
    guide_ = new TfGuide;
    showMainAt(QPoint(274, 134), QSize(1151, 341));
}

void GuideWindowTest::cleanup()
{
    delete guide_;
    delete main_;
}

void GuideWindowTest::showMainAt(const QPoint& frameTopLeft, const QSize& clientSize)
{
    main_->resize(clientSize);
    main_->move(frameTopLeft);
    main_->show();
    // A failed QVERIFY leaves only this helper, so the calling test goes on after it with the
    // failure already recorded.
    QVERIFY(QTest::qWaitForWindowExposed(main_));
}

void GuideWindowTest::verifyCentredOverMain() const
{
    QVERIFY(guide_->isVisible());
    // Both sides use frame geometry, borders and caption included. Mixing in client sizes would
    // shift the expected point by half the decorations.
    QCOMPARE(guide_->frameGeometry().topLeft(),
             centredTopLeft(main_->frameGeometry(), guide_->frameGeometry().size()));
}

void GuideWindowTest::hiddenAtStart()
{
    QVERIFY(!guide_->isVisible());
    QVERIFY(guide_->isHidden());
}

void GuideWindowTest::captionAndClientSize()
{
    QCOMPARE(guide_->objectName(), QStringLiteral("fGuide"));
    QCOMPARE(guide_->windowTitle(), QStringLiteral("Kelmora v 1.3 - Экспорт списка координат из AutoCAD в Map_Cad"));
    QCOMPARE(guide_->size(), QSize(830, 546));
    QVERIFY(!guide_->windowIcon().isNull());
}

void GuideWindowTest::controlsInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // The picture ends at row 520 and the instruction line starts at 526 and ends at 544, so both
    // fit into the client height of 546.
    QTest::newRow("picture") << "Image1" << QRect(16, 8, 806, 512);
    QTest::newRow("instruction line") << "StaticText1" << QRect(40, 526, 768, 18);
}

void GuideWindowTest::controlsInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    const QWidget* control = guide_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void GuideWindowTest::instructionLineByteForByte()
{
    const QLabel* line = guide_->StaticText1;
    // Comparing UTF-8 bytes makes the run of blanks between the two steps count exactly. The plain
    // text format keeps the label from reading the string as markup.
    QCOMPARE(line->text().toUtf8(),
             QByteArray("1. Обведенное красным выделить мышью, нажать Ctrl+C"
                        "                  " // eighteen blanks
                        "2. Вернуться в Kelmora, нажать кнопку \"Вставка из буфера обмена\"."));
    QCOMPARE(line->textFormat(), Qt::PlainText);
    QCOMPARE(line->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(line->frameShape(), QFrame::NoFrame);
    // Both steps visible, whatever the default font's width.
    QVERIFY(QFontMetrics(line->font()).horizontalAdvance(line->text()) <= line->contentsRect().width());
}

void GuideWindowTest::pictureIsTheGuidePicture()
{
    // This checks the stored picture, not its scaled drawing: 1000 x 636 fills the 806 x 512
    // control, as 806 * 636 / 1000 = 512.6 is cut to 512.
    QCOMPARE(guide_->Image1->picture().size(), QSize(1000, 636));
}

void GuideWindowTest::notResizable()
{
    // Equal minimum and maximum sizes fix the window, so the later resize to 1000 x 700 is clamped
    // back to 830 x 546.
    QCOMPARE(guide_->minimumSize(), QSize(830, 546));
    QCOMPARE(guide_->maximumSize(), QSize(830, 546));
    const Qt::WindowFlags flags = guide_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));

    guide_->showOver(*main_);
    guide_->resize(1000, 700);
    QCOMPARE(guide_->size(), QSize(830, 546));
}

void GuideWindowTest::twoOpeningsShowOneWindow()
{
    guide_->showOver(*main_);
    QVERIFY(QTest::qWaitForWindowExposed(guide_));
    const QRect firstPlace = guide_->frameGeometry();
    guide_->showOver(*main_);

    // topLevelWidgets also lists hidden windows, so only the visible ones are counted; a second
    // guide would make the sum 3.
    qsizetype visibleWindows = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        visibleWindows += window->isVisible() ? 1 : 0;
    QCOMPARE(visibleWindows, 2); // the main window and one guide window
    QCOMPARE(guide_->frameGeometry(), firstPlace);
    QVERIFY(!guide_->isModal());
    QVERIFY(!QApplication::activeModalWidget());
}

void GuideWindowTest::centredOverMainWindowAfterItMoved_data()
{
    QTest::addColumn<QPoint>("mainPlace");
    QTest::addColumn<QSize>("mainClient");
    QTest::newRow("moved right and down") << QPoint(700, 420) << QSize(1151, 341);
    QTest::newRow("enlarged") << QPoint(10, 10) << QSize(1500, 900);
    QTest::newRow("partly off the screen, odd sizes") << QPoint(-333, -21) << QSize(777, 333);
}

void GuideWindowTest::centredOverMainWindowAfterItMoved()
{
    QFETCH(QPoint, mainPlace);
    QFETCH(QSize, mainClient);
    guide_->showOver(*main_);
    verifyCentredOverMain();
    // The guide has to be closed before it is opened again, because a visible guide keeps its
    // place and would not follow the main window.
    guide_->close();

    showMainAt(mainPlace, mainClient);
    guide_->showOver(*main_);
    verifyCentredOverMain();
}

void GuideWindowTest::movedGuideStaysWhereTheUserPutIt()
{
    guide_->showOver(*main_);
    QVERIFY(QTest::qWaitForWindowExposed(guide_));
    guide_->move(37, 51);
    // The place is read back rather than taken as (37, 51), since a window manager may adjust a
    // requested position. Moving the main window afterwards makes centring give another point, so
    // a recentred guide would be noticed.
    const QPoint userPlace = guide_->frameGeometry().topLeft();
    showMainAt(QPoint(500, 300), QSize(1151, 341));

    guide_->showOver(*main_);
    QVERIFY(guide_->isVisible());
    QCOMPARE(guide_->frameGeometry().topLeft(), userPlace);
}

void GuideWindowTest::closingHidesAndReopeningCentres()
{
    // A QPointer does not own the guide and turns null once the guide is destroyed, which a raw
    // pointer could not show.
    const QPointer<TfGuide> guide(guide_);
    guide_->showOver(*main_);
    QVERIFY(QTest::qWaitForWindowExposed(guide_));
    guide_->move(5, 5);

    QVERIFY(guide_->close());
    QVERIFY(guide); // hidden, not destroyed
    QVERIFY(!guide_->isVisible());

    guide_->showOver(*main_);
    verifyCentredOverMain();
    QCOMPARE(guide_->size(), QSize(830, 546));
}

void GuideWindowTest::openGuideDoesNotKeepTheProgramRunning()
{
    guide_->showOver(*main_);
    QVERIFY(QTest::qWaitForWindowExposed(guide_));
    // The program's end is decided inside the event loop, so run one.
    QTimer::singleShot(0, main_, [this] { main_->close(); });
    QTimer keptRunning;
    keptRunning.setSingleShot(true);
    connect(&keptRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    keptRunning.start(10'000);
    // Closing the main window must end the loop with 0 although the guide is still open. If the
    // guide counted as a window to wait for, the loop would run until the ten-second timer ends it
    // with 1. That timer is a local object, so it cannot fire in a later test.
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(GuideWindowTest)
#include "guide_window_test.moc"
