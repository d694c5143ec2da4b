// SPDX-License-Identifier: GPL-3.0-or-later
// A pane on its own, used as a user would: its lines, scrolling by wheel, bars
// and keys, selecting by mouse (by words and lines after a double or triple
// click, on past the edge while the mouse rests there) and keyboard, copying,
// its focus, and the line that a caller selects.

#include "main/pane.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <string>

namespace {

// "line 0" to "line <count - 1>", CR LF between them, none after the last.
std::string numberedLines(int count, int from = 0)
{
    std::string text;
    for (int line = from; line < from + count; ++line) {
        if (line > from)
            text += "\r\n";
        text += "line " + std::to_string(line);
    }
    return text;
}

// Mixes two-byte Cyrillic letters, double spaces and numbers with a decimal point, so that steps
// by character and by word have something to get wrong. The expected words and prefixes in the
// tests below are cut from this text.
const std::string vertexLine = "в точке  X=2252858.7749  Y=580841.6513";

}  // namespace

// Drives a real, shown pane with synthetic key, mouse and wheel events and reads the result from
// its selected text, scroll bars, clipboard and painted image. Each test function, and each row of
// its data, gets a new pane from init(), so the caret starts at the beginning of the text and
// nothing is selected. Text goes in through show(), and mouse positions come from pointOnLine(),
// which depends on the pane's current font. The tests share the system clipboard, which init()
// therefore sets to a known text.
class PaneViewTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        pane = std::make_unique<Pane>();
        // Small enough that the tests with 100 lines or a 300-letter line have something to
        // scroll.
        pane->resize(260, 253);
        pane->show();
        // Geometry, page step and painting are settled only once the window is exposed; the tests
        // below read all three.
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // A mark to tell "nothing was copied" from "an empty text was copied".
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void cleanup() { pane.reset(); }

    void linesAndTheirCopy_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("copied");  // empty: nothing to copy
        QTest::newRow("empty text, one empty line") << QByteArray() << QStringList{""} << QString();
        QTest::newRow("no line end") << QByteArray("a") << QStringList{"a"} << "a";
        // A line end at the end of the text opens one more, empty line: one end, two lines.
        QTest::newRow("CR LF after the last line") << QByteArray("a\r\n") << QStringList{"a", ""} << "a\n";
        QTest::newRow("CR LF between") << QByteArray("a\r\nb\r\nc") << QStringList{"a", "b", "c"} << "a\nb\nc";
        QTest::newRow("CR alone and LF alone") << QByteArray("a\rb\nc\r\n") << QStringList{"a", "b", "c", ""}
                                               << "a\nb\nc\n";
        // Read as CR, CR LF, LF: three line ends, so four empty lines. Taking CR and LF apart in
        // the middle would give five.
        QTest::newRow("CR, CR LF, LF") << QByteArray("\r\r\n\n") << QStringList{"", "", "", ""} << "\n\n\n";
        // Only CR followed by LF is one line end; in this order they are two, which makes three
        // lines.
        QTest::newRow("LF then CR") << QByteArray("\n\r") << QStringList{"", "", ""} << "\n\n";
        QTest::newRow("Cyrillic") << QByteArray("в точке\r\nX") << QStringList{"в точке", "X"} << "в точке\nX";
        // The line itself keeps the no-break space; only the copy turns it into a plain space.
        QTest::newRow("no-break space copied as a space") << QByteArray("a\xc2\xa0z") << QStringList{"a\u00a0z"}
                                                          << "a z";
        // U+2028 does not split the line, so the count stays at one, yet the copied text has a
        // line feed in its place.
        QTest::newRow("line separator inside a line") << QByteArray("a\xe2\x80\xa8z") << QStringList{"a\u2028z"}
                                                      << "a\nz";
    }

    void linesAndTheirCopy()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, lines);
        QFETCH(QString, copied);
        show(text.toStdString());

        // The count is compared first, so that the loop asks only for lines that exist.
        QCOMPARE(pane->lineCount(), std::size_t(lines.size()));
        for (qsizetype line = 0; line < lines.size(); ++line)
            QCOMPARE(pane->lineText(std::size_t(line)), lines.at(line));

        QTest::keySequence(pane.get(), QKeySequence::SelectAll);
        QTest::keySequence(pane.get(), QKeySequence::Copy);
        // With nothing to select, copying must leave the clipboard as init() set it.
        QCOMPARE(QGuiApplication::clipboard()->text(), copied.isEmpty() ? QStringLiteral("before") : copied);
    }

    void keyboardSelection_data()
    {
        using Key = QKeySequence;
        QTest::addColumn<QList<QKeySequence>>("keys");
        QTest::addColumn<QString>("selected");
        const Key shiftRight(Qt::SHIFT | Qt::Key_Right);
        const Key shiftLeft(Qt::SHIFT | Qt::Key_Left);
        const QString firstLine = QString::fromStdString(vertexLine);
        // Three steps cross two Cyrillic letters and a space, five bytes in UTF-8, so stepping by
        // bytes would fail here.
        QTest::newRow("Shift+Right by characters") << QList<Key>{shiftRight, shiftRight, shiftRight} << "в т";
        QTest::newRow("Shift+End") << QList<Key>{Key(Qt::SHIFT | Qt::Key_End)} << firstLine;
        // From column 0 of the first line to column 0 of the next, which takes in the line end
        // between them.
        QTest::newRow("Shift+Down takes the line end")
            << QList<Key>{Key(Qt::SHIFT | Qt::Key_Down)} << firstLine + "\n";
        // Both steps back extend one selection from the end of "580841.6513", which leaves its
        // last two digits.
        QTest::newRow("End, Shift+Left") << QList<Key>{Key(Qt::Key_End), shiftLeft, shiftLeft} << "13";
        // A word step goes to the start of the next word, so the spaces after a word belong to it:
        // first "в ", then "точке" with both spaces.
        QTest::newRow("Ctrl+Shift+Right by words")
            << QList<Key>{Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)}
            << "в точке  ";
        QTest::newRow("Down, End, Shift+Home")
            << QList<Key>{Key(Qt::Key_Down), Key(Qt::Key_End), Key(Qt::SHIFT | Qt::Key_Home)} << "line 1";
        QTest::newRow("Ctrl+End, Shift+Up keeps the column")
            << QList<Key>{Key(Qt::CTRL | Qt::Key_End), Key(Qt::SHIFT | Qt::Key_Up)} << "\nline 99";
        // Left goes to the start of the selection, not one character back from its end, so the
        // next Shift+Right takes the first letter.
        QTest::newRow("Left without Shift drops the selection at its start")
            << QList<Key>{Key(Qt::SHIFT | Qt::Key_End), Key(Qt::Key_Left), shiftRight} << "в";
        QTest::newRow("Right without Shift drops the selection at its end")
            << QList<Key>{Key(Qt::SHIFT | Qt::Key_Down), Key(Qt::Key_Right), Key(Qt::SHIFT | Qt::Key_End)}
            << "line 1";
        QTest::newRow("Ctrl+Shift+End") << QList<Key>{Key(Qt::CTRL | Qt::SHIFT | Qt::Key_End)} << allText();
        QTest::newRow("Ctrl+End, Ctrl+Shift+Home")
            << QList<Key>{Key(Qt::CTRL | Qt::Key_End), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Home)} << allText();
        QTest::newRow("Ctrl+A") << QList<Key>{Key::SelectAll} << allText();
        QTest::newRow("moving without Shift selects nothing")
            << QList<Key>{Key(Qt::Key_Right), Key(Qt::Key_Down), Key(Qt::Key_End)} << QString();
    }

    void keyboardSelection()
    {
        QFETCH(QList<QKeySequence>, keys);
        QFETCH(QString, selected);
        show(vertexLine + "\r\n" + numberedLines(99, 1));
        for (const QKeySequence& key : keys)
            QTest::keySequence(pane.get(), key);
        QCOMPARE(pane->selectedText(), selected);
        // An empty range must not count as a selection, or copying could be offered with nothing
        // to copy.
        QCOMPARE(pane->hasSelection(), !selected.isEmpty());
    }

    void keysScrollToTheCaret()
    {
        // The wide line comes first, where the caret starts, so End can be tried without moving
        // down.
        show(std::string(300, 'w') + "\r\n" + numberedLines(99, 1));
        QScrollBar& vertical = *pane->verticalScrollBar();
        QScrollBar& horizontal = *pane->horizontalScrollBar();
        const int page = vertical.pageStep();
        QVERIFY(page > 1);
        // The vertical bar counts in lines, and its last position shows a full page: with a page
        // of 15 the maximum is 85.
        QCOMPARE(vertical.maximum(), 100 - page);

        QTest::keyClick(pane.get(), Qt::Key_End);
        QVERIFY2(horizontal.value() > 0, "a long line scrolls sideways");
        // The first line is the widest, so its end is also the end of the horizontal range.
        QCOMPARE(horizontal.value(), horizontal.maximum());
        QTest::keyClick(pane.get(), Qt::Key_Home);
        QCOMPARE(horizontal.value(), 0);

        // The caret goes one line further than the view, as in a text editor.
        QTest::keyClick(pane.get(), Qt::Key_PageDown);
        QCOMPARE(vertical.value(), page);
        QTest::keyClick(pane.get(), Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(pane->selectedText(),
                 QString::fromStdString(numberedLines(page + 1, page + 1)).replace("\r\n", "\n") + "\n");
        QTest::keyClick(pane.get(), Qt::Key_PageUp);
        QTest::keyClick(pane.get(), Qt::Key_PageUp);
        QCOMPARE(vertical.value(), 0);

        for (int line = 0; line < page; ++line)
            QTest::keyClick(pane.get(), Qt::Key_Down);
        QCOMPARE(vertical.value(), 1);

        QTest::keyClick(pane.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(vertical.value(), vertical.maximum());
        QTest::keyClick(pane.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(vertical.value(), 0);
    }

    // Unhinted glyphs have fractional advances, as on Windows' offscreen
    // platform; End must still reach the last pixel of the widest line.
    void endReachesTheEndOfALineOfFractionalWidth()
    {
        const std::string longLine(301, 'w');
        // Remembers whether at least one size gave a fractional width; without one the loop has
        // not met the case it is for.
        bool fractional = false;
        // 21 sizes from 8.0 to 10.0 points, counted in whole tenths so that no rounding error adds
        // up over the loop.
        for (int tenths = 80; tenths <= 100; ++tenths) {
            QFont unhinted = QApplication::font();
            unhinted.setHintingPreference(QFont::PreferNoHinting);
            unhinted.setPointSizeF(tenths / 10.0);
            pane->setFont(unhinted);
            show(longLine + "\r\n" + numberedLines(9, 1));
            const qreal width = QFontMetricsF(unhinted).horizontalAdvance(QString::fromStdString(longLine));
            // A width that differs from its floor has a fraction of a pixel, which a range cut
            // down to whole pixels would leave out of reach.
            fractional = fractional || width != std::floor(width);

            QScrollBar& horizontal = *pane->horizontalScrollBar();
            QTest::keyClick(pane.get(), Qt::Key_End);
            // The message names the size, since a failure may show at one of them only.
            QVERIFY2(horizontal.value() == horizontal.maximum(), qPrintable(QString("%1 pt").arg(tenths / 10.0)));
            QTest::keyClick(pane.get(), Qt::Key_Home);
            QCOMPARE(horizontal.value(), 0);
        }
        // Asked after the loop, so the checks above hold for whole-pixel fonts too; the skip only
        // says that the fractional case did not come up.
        if (!fractional)
            QSKIP("this font engine lays lines out in whole pixels");
    }

    void wheelScrollsByLinesAndSideways()
    {
        show(std::string(300, 'w') + "\r\n" + numberedLines(99, 1));
        const QPointF inside(20, 20);
        // Sent to the viewport, the widget under the mouse. The angle is in eighths of a degree,
        // 120 for one notch of a common wheel; the pixel delta stays empty, so only the angle can
        // scroll.
        const auto turn = [&](QPoint angle) {
            QWheelEvent wheel(inside, pane->viewport()->mapToGlobal(inside), QPoint(), angle, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pane->viewport(), &wheel);
        };
        turn(QPoint(0, -120));
        // The bar moves one unit for each line, so a notch equals the system's number of lines for
        // the wheel.
        QCOMPARE(pane->verticalScrollBar()->value(), QApplication::wheelScrollLines());
        turn(QPoint(0, 120));
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        // A negative horizontal angle scrolls to the right, away from the start of the line.
        turn(QPoint(-120, 0));
        QVERIFY(pane->horizontalScrollBar()->value() > 0);
    }

    // What the pane shows at line 500 of 1000 is what a pane starting with
    // that line shows at its top.
    void scrollBarsMoveTheLinesInSight()
    {
        // The wide last line gives the horizontal bar a range; without it the offset of 8 would be
        // cut to 0.
        show(numberedLines(1000) + "\r\n" + std::string(300, 'w'));
        pane->verticalScrollBar()->setValue(500);
        pane->horizontalScrollBar()->setValue(8);

        Pane fromLine500;
        fromLine500.resize(pane->size());
        fromLine500.contentToChange().set_text(numberedLines(500, 500) + "\r\n" + std::string(300, 'w'));
        fromLine500.showContent();
        fromLine500.horizontalScrollBar()->setValue(8);
        fromLine500.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fromLine500));

        QCOMPARE(pane->viewport()->grab().toImage(), fromLine500.viewport()->grab().toImage());
        // One line off must look different. This shows that the images hold the text, and that the
        // comparison above could have failed.
        pane->verticalScrollBar()->setValue(499);
        QVERIFY(pane->viewport()->grab().toImage() != fromLine500.viewport()->grab().toImage());
    }

    void mouseSelection()
    {
        show(numberedLines(20));
        QWidget* view = pane->viewport();
        // x 1 lies left of the text, which starts at 4, and so means the line's first column; a
        // point near the right edge lies past these short lines and means their end.
        const QPoint lineStart1 = pointOnLine(1, 1);
        const QPoint lineEnd3 = pointOnLine(3, view->width() - 2);

        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, lineStart1);
        QTest::mouseMove(view, pointOnLine(2, 30));
        QTest::mouseMove(view, lineEnd3);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, lineEnd3);
        QCOMPARE(pane->selectedText(), QStringLiteral("line 1\nline 2\nline 3"));

        // Shift keeps the start of the earlier drag as the anchor and moves only the other end.
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, pointOnLine(4, view->width() - 2));
        QCOMPARE(pane->selectedText(), QStringLiteral("line 1\nline 2\nline 3\nline 4"));

        // Neither button may move the caret or drop the selection: the context menu's Copy needs
        // it still there.
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, pointOnLine(7, 1));
        QTest::mouseClick(view, Qt::MiddleButton, Qt::NoModifier, pointOnLine(7, 1));
        QCOMPARE(pane->selectedText(), QStringLiteral("line 1\nline 2\nline 3\nline 4"));

        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, pointOnLine(2, 1));
        QVERIFY(!pane->hasSelection());
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, pointOnLine(0, 1));
        QCOMPARE(pane->selectedText(), QStringLiteral("line 0\nline 1\n"));
    }

    void clickOnTheTopMarginTakesTheFirstLineInSight()
    {
        show(numberedLines(100));
        pane->verticalScrollBar()->setValue(50);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QCOMPARE(pane->verticalScrollBar()->value(), 50);
        QTest::keyClick(pane.get(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(pane->selectedText(), QStringLiteral("line 50"));
    }

    void menuKeyOpensTheMenuAtTheCaret()
    {
        show(numberedLines(100));
        pane->setFocus();
        for (int line = 0; line < 5; ++line)
            QTest::keyClick(pane.get(), Qt::Key_Down);
        QTest::keyClick(pane.get(), Qt::Key_End);
        QPoint opened;
        // Started before the event is sent: the position is read straight after sendEvent(), so
        // the timer has to fire while the event is still being handled, with the menu open. It
        // also closes the menu so that the handling can end.
        QTimer::singleShot(0, pane.get(), [&opened] {
            QWidget* menu = QApplication::activePopupWidget();
            // Without a menu, opened stays at (0, 0) and the comparisons below fail instead of a
            // null pointer being used.
            if (menu != nullptr) {
                opened = menu->pos();
                menu->close();
            }
        });
        // The event carries the centre of the pane, so a menu opened at the event's own position
        // would miss the caret.
        const QPoint centre = pane->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, pane->mapToGlobal(centre));
        QApplication::sendEvent(pane->viewport(), &event);

        const int height = pane->fontMetrics().height();
        const QPoint caret = pane->viewport()->mapFromGlobal(opened);
        QCOMPARE(caret.y() / height, 5);
        QCOMPARE(caret.x(), 4 + pane->fontMetrics().horizontalAdvance(QStringLiteral("line 5")));
    }

    void doubleClickSelectsAWord_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("word");
        // The click falls inside the number, after "225". The word takes in the decimal point and
        // stops at "=", so the whole coordinate is selected and the "X" is not.
        QTest::newRow("a coordinate") << "в точке  X=225" << "2252858.7749";
        QTest::newRow("a Cyrillic word") << "в то" << "точке";
    }

    void doubleClickSelectsAWord()
    {
        QFETCH(QString, before);
        QFETCH(QString, word);
        show(vertexLine + "\r\nline 1");
        // The margin of 4 plus the width of the text before it: the point just after that text.
        const int x = 4 + pane->fontMetrics().horizontalAdvance(before);
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, pointOnLine(0, x));
        QCOMPARE(pane->selectedText(), word);
        QTest::keySequence(pane.get(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), word);
    }

    void tripleClickSelectsTheLine_data()
    {
        QTest::addColumn<int>("afterDoubleClick");  // milliseconds
        QTest::addColumn<QString>("selected");
        // The third press comes 10 ms after the double click, at time 1012.
        QTest::newRow("soon: the line with its line end") << 10 << "line 1\n";
        // Just past the system's interval, the press is a plain click and clears the word that the
        // double click selected.
        QTest::newRow("too late: a click") << QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10 << "";
    }

    // Events with their own time stamps: Qt Test spaces its clicks apart.
    void tripleClickSelectsTheLine()
    {
        QFETCH(int, afterDoubleClick);
        QFETCH(QString, selected);
        show(numberedLines(5));
        const QPointF at = pointOnLine(1, 12);
        const auto send = [&](QEvent::Type type, quint64 time) {
            // The buttons held are those after the event: none once the left one is released.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, pane->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            event.setTimestamp(time);
            QApplication::sendEvent(pane->viewport(), &event);
        };
        // A double click as a series of events, its second press and the double-click event
        // sharing the time 1002, from which the third press is counted. Nothing waits here, so
        // only the time stamps can tell a soon press from a late one.
        send(QEvent::MouseButtonPress, 1000);
        send(QEvent::MouseButtonRelease, 1001);
        send(QEvent::MouseButtonPress, 1002);
        send(QEvent::MouseButtonDblClick, 1002);
        send(QEvent::MouseButtonRelease, 1003);
        QCOMPARE(pane->selectedText(), QStringLiteral("line"));
        send(QEvent::MouseButtonPress, 1002 + quint64(afterDoubleClick));
        send(QEvent::MouseButtonRelease, 1003 + quint64(afterDoubleClick));
        QCOMPARE(pane->selectedText(), selected);
    }

    void dragPastTheEdgeScrollsOnWhileTheMouseRests_data()
    {
        QTest::addColumn<bool>("below");
        QTest::newRow("below the pane: on to the last line") << true;
        QTest::newRow("above the pane: back to the first line") << false;
    }

    void dragPastTheEdgeScrollsOnWhileTheMouseRests()
    {
        QFETCH(bool, below);
        show(numberedLines(300));
        QScrollBar& vertical = *pane->verticalScrollBar();
        QWidget* view = pane->viewport();
        // Dragging up needs lines above the view, so that row starts at the end of the text.
        if (!below)
            vertical.setValue(vertical.maximum());
        const int top = vertical.value();
        const int away = 10 * pane->fontMetrics().height();
        const QPoint outside(20, below ? view->height() + away : -away);

        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, pointOnLine(2, 1));
        // The one move of the drag. All scrolling after it has to come from the pane itself while
        // the test waits.
        QTest::mouseMove(view, outside);
        QTRY_COMPARE_WITH_TIMEOUT(vertical.value(), below ? vertical.maximum() : 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(pane->selectedText().count(u'\n') == (below ? 297 : top + 2), 30000);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, outside);
        const QString selected = pane->selectedText();
        // The end where the mouse was pressed must stay put however far the other one has
        // scrolled.
        QVERIFY2(below ? selected.startsWith("line 2\nline 3\n") : selected.endsWith(QStringLiteral("line %1\n").arg(top + 1)),
                 qPrintable(selected.left(20) + " … " + selected.right(20)));
    }

    void dragAfterDoubleOrTripleClick_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("fromLine");
        QTest::addColumn<QString>("fromBefore");  // the text left of the point
        QTest::addColumn<int>("toLine");
        QTest::addColumn<QString>("toBefore");
        QTest::addColumn<QString>("selected");
        const QString first = QString::fromStdString(vertexLine);
        // Both points lie inside words, "точке" and "and", and both words are taken whole.
        const QString words = "точке  X=2252858.7749  Y=580841.6513\nline 1 and";
        QTest::newRow("words on") << 2 << 0 << "в то" << 1 << "line 1 a" << words;
        // Dragged backwards the result is the same, so the word first clicked must stay selected
        // up to its far end.
        QTest::newRow("words back") << 2 << 1 << "line 1 a" << 0 << "в то" << words;
        QTest::newRow("within the first word") << 2 << 0 << "в то" << 0 << "в точ" << "точке";
        QTest::newRow("lines on") << 3 << 0 << "в" << 1 << "li" << first + "\nline 1 and more\n";
        QTest::newRow("lines back") << 3 << 1 << "li" << 0 << "в" << first + "\nline 1 and more\n";
        // The last line has no line end, so the selection stops with its text.
        QTest::newRow("lines on to the last") << 3 << 1 << "li" << 2 << "l" << "line 1 and more\nline 2";
    }

    // Events with their own time stamps, as in the triple click.
    void dragAfterDoubleOrTripleClick()
    {
        QFETCH(int, clicks);
        QFETCH(int, fromLine);
        QFETCH(QString, fromBefore);
        QFETCH(int, toLine);
        QFETCH(QString, toBefore);
        QFETCH(QString, selected);
        show(vertexLine + "\r\nline 1 and more\r\nline 2");
        const auto at = [&](int line, const QString& before) {
            // One pixel past the text before it, so that the point falls on the following
            // character and not on the border between the two.
            return QPointF(pointOnLine(line, 4 + pane->fontMetrics().horizontalAdvance(before) + 1));
        };
        quint64 time = 1000;
        const auto send = [&](QEvent::Type type, QPointF point) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, point, pane->viewport()->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
            // One millisecond for each event keeps all the presses well within the double-click
            // interval.
            event.setTimestamp(++time);
            QApplication::sendEvent(pane->viewport(), &event);
        };
        const QPointF from = at(fromLine, fromBefore);
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseButtonRelease, from);
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseButtonDblClick, from);
        // For a double click the button is still down after the double-click event and the drag
        // goes on from there; a triple click needs one more release and press first.
        if (clicks == 3) {
            send(QEvent::MouseButtonRelease, from);
            send(QEvent::MouseButtonPress, from);
        }
        send(QEvent::MouseMove, at(toLine, toBefore));
        send(QEvent::MouseButtonRelease, at(toLine, toBefore));
        QCOMPARE(pane->selectedText(), selected);

        // The next press drags by characters again.
        send(QEvent::MouseButtonPress, QPointF(pointOnLine(0, 1)));
        send(QEvent::MouseMove, at(0, "в т"));
        QCOMPARE(pane->selectedText(), QStringLiteral("в т"));
    }

    void ctrlWheelMakesTheTextLargerAndSmaller()
    {
        show(numberedLines(100));
        const qreal size = pane->font().pointSizeF();
        const int page = pane->verticalScrollBar()->pageStep();
        const auto turn = [&](int angle) {
            const QPointF inside(20, 20);
            QWheelEvent wheel(inside, pane->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, angle), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pane->viewport(), &wheel);
        };
        // Three notches of 120, each worth one point.
        turn(360);
        QCOMPARE(pane->font().pointSizeF(), size + 3);
        // Taller lines leave fewer of them on a page, so the bar's page step has to follow the
        // font.
        QVERIFY(pane->verticalScrollBar()->pageStep() < page);
        // With Ctrl held the wheel changes the size only; turning it back must restore both size
        // and page exactly.
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        turn(-360);
        QCOMPARE(pane->font().pointSizeF(), size);
        QCOMPARE(pane->verticalScrollBar()->pageStep(), page);
    }

    void contextMenuCopiesAndSelectsAll()
    {
        show(numberedLines(3) + "\r\n");
        // Looks an action up by its object name, which does not change with the language or the
        // shortcut shown in its text; the result is null if there is none.
        const auto action = [](QMenu& menu, const char* name) {
            auto* found = menu.findChild<QAction*>(QLatin1String(name));
            return found;
        };
        // The caller owns the menu, hence the smart pointer.
        std::unique_ptr<QMenu> menu(pane->createStandardContextMenu());
        // Has to come before the checks below, which use both actions without asking again.
        QVERIFY(action(*menu, "edit-copy") != nullptr && action(*menu, "select-all") != nullptr);
        QVERIFY(action(*menu, "edit-copy")->text().contains(QStringLiteral("Copy")));
        // Nothing is selected yet, so there is nothing to copy.
        QVERIFY(!action(*menu, "edit-copy")->isEnabled());
        QVERIFY(action(*menu, "select-all")->isEnabled());
        action(*menu, "select-all")->trigger();

        // A second menu, built now that there is a selection, has to offer Copy.
        menu.reset(pane->createStandardContextMenu());
        QVERIFY(action(*menu, "edit-copy")->isEnabled());
        action(*menu, "edit-copy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line 0\nline 1\nline 2\n"));
    }

    void focusComesByTabAndShows()
    {
        // Tab needs another widget to go to, so the pane gets a window with a button after it. The
        // window owns both and deletes them.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* focused = new Pane;
        auto* next = new QPushButton(QStringLiteral("next"));
        layout->addWidget(focused);
        layout->addWidget(next);
        focused->contentToChange().set_text(numberedLines(100));
        focused->showContent();
        focused->verticalScrollBar()->setValue(50);  // the caret out of sight
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        next->setFocus();
        // Taken with the button in focus. As the caret is out of sight, a later difference cannot
        // come from the caret.
        const QImage withoutFocus = focused->viewport()->grab().toImage();
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focused->hasFocus());
        QVERIFY2(focused->viewport()->grab().toImage() != withoutFocus, "the focus shows");

        QTest::keyClick(focused, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        // Tab has to leave the pane without going into its text.
        QCOMPARE(focused->content().text(), numberedLines(100));
    }

    void focusFrameShowsAllFourEdgesAtEveryScale_data()
    {
        QTest::addColumn<qreal>("scale");
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
            QTest::addRow("%d %%", qRound(scale * 100)) << scale;
    }

    void focusFrameShowsAllFourEdgesAtEveryScale()
    {
        QFETCH(qreal, scale);
        // Without text, no glyphs can lie over the edges whose pixels are read.
        pane->contentToChange().set_text(std::string());
        pane->showContent();
        pane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.get()));
        pane->setFocus();
        QVERIFY(pane->hasFocus());

        QWidget* viewport = pane->viewport();
        // The size in device pixels, rounded to whole ones: a side of 253 at 1.25 becomes 316.
        // Such rounding can push an edge of the frame out of the image or leave a gap beside it.
        QImage image(viewport->size() * scale, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        // Whatever is left unpainted stays transparent and so differs from the frame's colour.
        image.fill(Qt::transparent);
        viewport->render(&image);
        const QRgb frame = pane->palette().color(QPalette::Active, QPalette::Highlight).rgba();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        // The middle of each side, on the outermost pixel of the image.
        QCOMPARE(image.pixel(0, bottom / 2), frame);
        QCOMPARE(image.pixel(right, bottom / 2), frame);
        QCOMPARE(image.pixel(right / 2, 0), frame);
        QCOMPARE(image.pixel(right / 2, bottom), frame);
    }

    void selectLineScrollsToItAndSelectsIt_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("shownLine");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("middle") << 500 << 500;
        QTest::newRow("last, wider than the pane") << 1000 << 1000;
        // The lines go from 0 to 1000, so a larger number is taken as 1000.
        QTest::newRow("past the end: the last") << 5000 << 1000;
    }

    void selectLineScrollsToItAndSelectsIt()
    {
        QFETCH(int, line);
        QFETCH(int, shownLine);
        const std::string wideLine(300, 'w');
        show(numberedLines(1000) + "\r\n" + wideLine);
        // Away from the start in both directions: the rows need scrolling up to 0 and 500 and down
        // to 1000, and the sideways offset has to be undone.
        pane->verticalScrollBar()->setValue(700);
        pane->horizontalScrollBar()->setValue(50);

        pane->selectLine(std::size_t(line));

        const QString expected = shownLine == 1000 ? QString::fromStdString(wideLine) : QStringLiteral("line %1").arg(line);
        QCOMPARE(pane->selectedText(), expected);
        const int first = pane->verticalScrollBar()->value();
        QVERIFY2(first <= shownLine && shownLine < first + pane->verticalScrollBar()->pageStep(), "the line is in sight");
        // Even a line wider than the pane shows its beginning, though the selection runs to its
        // far end.
        QCOMPARE(pane->horizontalScrollBar()->value(), 0);
        QTest::keySequence(pane.get(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    // Other programs get the selection's text when they ask for it, made from
    // the pane as it then is: nothing is built when the selection is made.
    void theSelectionForOtherProgramsIsMadeOnRequest()
    {
        show("line 1\r\nline 2\r\n");
        pane->selectAll();
        const auto offered = pane->selectionForOtherPrograms();
        QVERIFY(offered->hasText());
        QCOMPARE(offered->text(), pane->selectedText());
        QCOMPARE(offered->data(QStringLiteral("text/plain")), QByteArray("line 1\nline 2\n"));
        // New content drops the selection, so the object handed out earlier now gives an empty
        // text, neither the old one nor a part of the new.
        show("other text\r\n");
        QCOMPARE(offered->text(), QString());
    }

    // A program may ask after the pane is gone, as when the window closed.
    void theSelectionOfAClosedPaneGivesNothing()
    {
        show("line 1\r\n");
        pane->selectAll();
        const auto offered = pane->selectionForOtherPrograms();
        // The object outlives the pane, so it must find out that the pane is gone before it reads
        // from it. It goes on saying that it has text, but that text is empty. The reset in
        // cleanup() then finds a null pointer, which is fine.
        pane.reset();
        QVERIFY(offered->hasText());
        QCOMPARE(offered->text(), QString());
    }

    void newContentShowsFromTheTop()
    {
        show(numberedLines(1000));
        pane->selectLine(600);
        const int scrolled = pane->verticalScrollBar()->value();

        // Nothing was changed since the last call, so the view and the selection have to stay.
        pane->showContent();
        QCOMPARE(pane->verticalScrollBar()->value(), scrolled);
        QCOMPARE(pane->selectedText(), QStringLiteral("line 600"));

        pane->contentToChange().set_text("short");
        // A window may paint while a handler is still changing the text.
        pane->viewport()->repaint();
        pane->showContent();

        QCOMPARE(pane->lineCount(), std::size_t{1});
        QCOMPARE(pane->lineText(0), QStringLiteral("short"));
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        // A single line fits the pane, so no range is left to scroll.
        QCOMPARE(pane->verticalScrollBar()->maximum(), 0);
        QVERIFY(!pane->hasSelection());
    }

private:
    // Changing the text takes both steps: the pane resets its view, caret and selection to the new
    // text only in showContent().
    void show(const std::string& text)
    {
        pane->contentToChange().set_text(text);
        pane->showContent();
    }

    QPoint pointOnLine(int visibleLine, int x) const
    {
        const int height = pane->fontMetrics().height();
        return {x, 4 + visibleLine * height + height / 2};
    }

    // The text that keyboardSelection() shows, with the line ends as a selection gives them: LF
    // only.
    static QString allText()
    {
        return QString::fromStdString(vertexLine + "\n" + numberedLines(99, 1)).replace("\r\n", "\n");
    }

    // Null after cleanup(), and earlier in a test that destroys the pane itself.
    std::unique_ptr<Pane> pane;
};

QTEST_MAIN(PaneViewTest)
#include "pane_view_test.moc"
