// SPDX-License-Identifier: GPL-3.0-or-later
// The import, the three conversions, the error box after a failed handler and
// the clipboard export, driven through the buttons.

#include "guide/tf_guide.h"
#include "main/clipboard_text.h"
#include "main_window_probe.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>

namespace {

// AutoCAD prompts with no coordinates at all. Conversions of this text fail for the text as a
// whole, not for one line, so their error carries no line number.
const QString wordsOnly = QStringLiteral("Команда: СПИСОК\r\nВыберите объекты\r\n");
// X comes before Y here, but the lists put Y first: the first vertex becomes "  20  10" in the
// MapCad list.
const QString twoVertices = QStringLiteral("          в точке  X=10.0000  Y=20.0000  Z=   0.0000\r\n"
                                           "          в точке  X=30.0000  Y=40.0000  Z=   0.0000\r\n");

void putOnClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// The LIST output of an LWPOLYLINE with two vertices; `afterFirstVertex`
// goes after the first vertex line, which is line 10.
QString wholeListOutput(const QString& afterFirstVertex)
{
    return QStringLiteral("Команда: _list\r\n"
                          "Выберите объекты: найдено: 1\r\n"
                          "Выберите объекты:\r\n"
                          "\r\n"
                          "                  LWPOLYLINE  Слой: \"0\"\r\n"
                          "                            Пространство: Пространство модели\r\n"
                          "                   Метка = 2a3\r\n"
                          "            Разомкнутая\r\n"
                          "    Постоянная ширина    0.0000\r\n"
                          "          в точке  X=10.0000  Y=20.0000  Z=   0.0000\r\n")
           + afterFirstVertex
           + QStringLiteral("Нажмите ENTER для продолжения:\r\n"
                            "          в точке  X=30.0000  Y=40.0000  Z=   0.0000\r\n");
}

// Spells out the whole expected text instead of calling errorBoxText, so a change in that function
// shows up here. The reason must not be empty, as the blank line after it is added in any case.
QString invalidInputBoxText(const QString& reason)
{
    return QStringLiteral("Invalid input.\n\n") + reason
           + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

const QString noVertex = QStringLiteral("В тексте нет ни одной вершины.");

}  // namespace

// Clicks the main window's buttons through a probe and compares what the panes, clipboard, save
// buttons and recorded error boxes hold afterwards. Button 2 imports into source pane 1. Buttons
// 3, 5 and 7 convert that source into panes 2, 3 and 4 and enable save buttons 4, 6 and 8. Button
// 9 converts into pane 2 as well, but copies the list to the clipboard and leaves saving disabled.
class HandlersTest : public QObject {
    Q_OBJECT

private slots:
    // A new probe already holds a source of eight vertices, which is why many tests convert
    // without importing first. Error boxes and opened dialogs collect in the probe, so a new one
    // also resets their counts.
    void init() { probe = std::make_unique<MainWindowProbe>(); }
    void cleanup() { probe.reset(); }

    void helpShowsTheGuideWindowWithoutBlocking()
    {
        TfGuide guide;
        probe->window().setGuideWindow(&guide);
        QVERIFY(!guide.isVisible());
        probe->click(1);
        QVERIFY(guide.isVisible());
        QVERIFY(!guide.isModal());
        // A second click must leave the guide visible, not toggle it.
        probe->click(1);
        QVERIFY(guide.isVisible());
        // The guide is a local object, so the window has to let go of its pointer before the guide
        // is destroyed at the end of the test.
        probe->window().setGuideWindow(nullptr);
    }

    void importTakesTheClipboardTextExactly_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<std::string>("source");
        QTest::newRow("CR LF as AutoCAD copies") << twoVertices << twoVertices.toStdString();
        QTest::newRow("LF and CR kept as copied") << QStringLiteral("a\nb\rc") << std::string("a\nb\rc");
        // The explicit length 12 counts 6 + 1 + 5 characters. Without it the std::string would end
        // at the NUL and the row would expect only "before".
        QTest::newRow("a NUL inside") << QStringLiteral("before").append(QChar(u'\0')).append(u"after")
                                      << std::string("before\0after", 12);
        QTest::newRow("NUL first") << QString(QChar(u'\0')) + QStringLiteral("x") << std::string("\0x", 2);
    }

    void importTakesTheClipboardTextExactly()
    {
        QFETCH(QString, clipboard);
        QFETCH(std::string, source);
        putOnClipboard(clipboard);
        probe->click(2);
        // paneText gives the stored bytes. The shown text would not do here, because the display
        // turns CR LF into a single line feed.
        QCOMPARE(probe->paneText(1), source);
        QVERIFY(probe->errorBoxes.empty());
    }

    // kelmora-convert reads the bytes after a NUL: the window converts them too.
    void aNulInTheClipboardLosesNoVertex()
    {
        // The NUL stands directly before the third vertex line, so this also checks that the line
        // is still recognised as a vertex with a NUL in front of it.
        const QString vertices = twoVertices + QChar(u'\0') + twoVertices;
        putOnClipboard(vertices);
        probe->click(2);
        probe->click(3);
        QVERIFY(probe->errorBoxes.empty());
        const std::string row = "  20  10\r\n";
        const std::string secondRow = "  40  30\r\n";
        QCOMPARE(probe->paneText(2), std::string(mapcadHeader) + row + secondRow + row + secondRow);
    }

    void importWithoutTextLeavesTheSourceEmpty_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("empty clipboard") << false;
        QTest::newRow("only a picture") << true;
    }

    void importWithoutTextLeavesTheSourceEmpty()
    {
        QFETCH(bool, withPicture);
        QGuiApplication::clipboard()->clear();
        if (withPicture) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(picture);
        }
        // Converting first enables a save button. Without this step all three would be disabled
        // from the start, and the check after the import would prove nothing.
        probe->click(3);
        probe->click(2);
        QCOMPARE(probe->paneText(1), std::string());
        QCOMPARE(probe->shownText(1), QString());
        QVERIFY(probe->saveButtonsEnabled(false, false, false));
        QVERIFY(probe->errorBoxes.empty());
    }

    void shorterSecondImportReplacesTheFirst()
    {
        putOnClipboard(twoVertices);
        probe->click(2);
        // The second text is much shorter than the first, so any tail of the old source left in
        // the pane would show up in both comparisons.
        putOnClipboard(QStringLiteral("short"));
        probe->click(2);
        QCOMPARE(probe->paneText(1), std::string("short"));
        QCOMPARE(probe->shownText(1), QStringLiteral("short"));
    }

    void importDisablesSaveButtonsAndKeepsResults()
    {
        probe->click(3);
        probe->click(5);
        probe->click(7);
        QVERIFY(probe->saveButtonsEnabled(true, true, true));
        const std::string mapcad = probe->paneText(2);

        putOnClipboard(twoVertices);
        probe->click(2);

        // After an import the lists no longer belong to the source, so none can be saved until it
        // is converted again. The old text stays readable in its pane.
        QVERIFY(probe->saveButtonsEnabled(false, false, false));
        QCOMPARE(probe->paneText(2), mapcad);
    }

    void conversionFillsItsPaneAndEnablesOnlyItsSaveButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("memo");
        QTest::addColumn<std::string>("firstLines");
        QTest::addColumn<int>("lineCount");
        // Eight vertices and two header lines make 10 lines. The other two lists start with a
        // single line holding the count 8, which makes 9.
        QTest::newRow("MapCad list") << 3 << 2 << std::string("  \r\n  \r\n  580841.651  2252858.775\r\n") << 10;
        QTest::newRow("numbered text list")
            << 5 << 3 << std::string("       8\r\n       1    580841.651   2252858.775     0.000\r\n") << 9;
        QTest::newRow("spreadsheet list")
            << 7 << 4 << std::string("       8\r\n       1 ;   580841.651 ;  2252858.775 ;    0.000\r\n") << 9;
    }

    void conversionFillsItsPaneAndEnablesOnlyItsSaveButton()
    {
        QFETCH(int, button);
        QFETCH(int, memo);
        QFETCH(std::string, firstLines);
        QFETCH(int, lineCount);
        const std::string source = probe->paneText(1);

        probe->click(button);

        QVERIFY(probe->errorBoxes.empty());
        const kelmora::PaneText& result = probe->memo(memo).content();
        QVERIFY2(result.text().starts_with(firstLines), result.text().c_str());
        QCOMPARE(result.line_count(), std::size_t(lineCount));
        // Each row presses one conversion button in a new window, so exactly one of these three
        // comparisons is true and the other two save buttons must still be disabled.
        QVERIFY(probe->saveButtonsEnabled(button == 3, button == 5, button == 7));
        QCOMPARE(probe->paneText(1), source);
        QString shown = QString::fromStdString(result.text());
        // The stored list ends its lines with CR LF while the pane shows plain line feeds, so the
        // expected text is converted before comparing.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(probe->shownText(memo), shown);
    }

    void failingConversionDisablesItsSaveButtonAndShowsTheBox_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("saveButton");
        QTest::addColumn<bool>("convertedBefore");
        // Only the first element names its type; the braces after it take the same one. The tuple
        // stores the name as a const char pointer, so names of different lengths fit.
        for (const auto& [button, save, name] : {std::tuple{3, 4, "MapCad"}, {5, 6, "numbered text"},
                                                 {7, 8, "spreadsheet"}}) {
            QTest::addRow("%s, never converted", name) << button << save << false;
            QTest::addRow("%s, converted before", name) << button << save << true;
        }
    }

    void failingConversionDisablesItsSaveButtonAndShowsTheBox()
    {
        QFETCH(int, button);
        QFETCH(int, saveButton);
        QFETCH(bool, convertedBefore);
        // An earlier success leaves the save button enabled, so the failure has to switch it off.
        // Without one, the test shows that a failure does not switch it on.
        if (convertedBefore)
            probe->click(button);
        // A source of AutoCAD's words only holds no vertex: the conversion stops on "Invalid input".
        probe->memo(1).contentToChange().set_text(wordsOnly.toStdString());

        probe->click(button);

        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text, invalidInputBoxText(noVertex));
        QCOMPARE(probe->errorBoxes.front().title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        QVERIFY(!probe->button(saveButton).isEnabled());
        // The probe answers OK unless told otherwise, and OK lets the program go on, so no end is
        // counted.
        QCOMPARE(probe->programEnds, 0);
    }

    void afterOkTheWindowShowsWhatTheFailedHandlerLeft()
    {
        probe->memo(1).contentToChange().set_text(wordsOnly.toStdString());
        probe->click(3);
        // The MapCad conversion of words only stops after writing its two empty header lines.
        QCOMPARE(probe->paneText(2), std::string("\r\n\r\n"));
        QCOMPARE(probe->shownText(2), QStringLiteral("\n\n"));

        putOnClipboard(twoVertices);
        probe->click(2);
        probe->click(3);
        // The count is still the one from the first failure, which shows that the second
        // conversion raised no box. Its header lines hold two blanks each, unlike the empty ones
        // left by the failed run.
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->paneText(2), std::string("  \r\n  \r\n  20  10\r\n  40  30\r\n"));
        QVERIFY(probe->button(4).isEnabled());
    }

    void afterOkTheSourcePaneShowsTheLineWhereTheConversionStopped_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("reason");
        const struct {
            const char* what;
            const char* line;
            const char* reason;
        } breaks[] = {
            {"lost its Z", "          в точке  X=2252858.7749  Y=580841.6513", "строка вершины обрезана в конце. Выделяйте строки целиком."},
            {"scientific units", "          в точке  X=2.2529E+06  Y=5.8084E+05  Z=0.0000E+00",
             "в числе буква, запятая или порядок. Числа должны быть записаны цифрами с точкой."},
            {"a numbered point", "12  2252858.7749  580841.6513  0.0000", "строка с числами в выводе AutoCAD, но не строка вершины."},
            {"an arc's centre", "             центр  X=136.6538  Y=39.0116  Z=0.0000",
             "центр дуги, а не вершина. Дуги в списки не входят."},
            {"a second polyline", "                  LWPOLYLINE  Слой: \"0\"",
             "вторая полилиния. Копируйте вывод одной полилинии."},
            {"a TEXT", "                  TEXT  Слой: \"0\"", "TEXT, а не полилиния."},
        };
        // Four buttons times six broken lines give 24 rows. The clipboard export is among them
        // because it converts the same source and has to stop at the same line.
        for (const auto& [button, name] : {std::pair{3, "MapCad"}, {5, "numbered text"}, {7, "spreadsheet"},
                                           {9, "clipboard export"}})
            for (const auto& b : breaks)
                QTest::addRow("%s, %s", name, b.what) << button << QString::fromUtf8(b.line) << QString::fromUtf8(b.reason);
    }

    void afterOkTheSourcePaneShowsTheLineWhereTheConversionStopped()
    {
        QFETCH(int, button);
        QFETCH(QString, broken);
        QFETCH(QString, reason);
        // Two thousand vertex lines; line 1500 is not a whole vertex.
        const std::string vertex = "          в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000";
        std::string source;
        // With 1499 good lines before it, the broken line is far below the first screen and comes
        // into view only by scrolling. They also make the LWPOLYLINE header in one row the start
        // of a second object.
        for (int line = 1; line <= 2000; ++line)
            source += (line == 1500 ? broken.toStdString() : vertex) + "\r\n";
        probe->memo(1).contentToChange().set_text(source);
        probe->click(button);

        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text, invalidInputBoxText(QStringLiteral("Строка 1500: ") + reason));
        QCOMPARE(probe->paneText(1), source);
        const Pane& pane = probe->memo(1);
        // The selection covers the whole line without its line end.
        QCOMPARE(pane.selectedText(), broken);
        const int top = pane.verticalScrollBar()->value();
        QVERIFY(top <= 1499 && 1499 < top + pane.verticalScrollBar()->pageStep());
    }

    // What users copy: the whole LIST output of one polyline, echo, header
    // and pause prompts included.
    void importedListOutputGivesTheListOfItsVertexLines()
    {
        // The header contains numbers too, such as the object count and the constant width, yet
        // only the two vertex lines may reach the list. The prompt between them must not end the
        // reading.
        putOnClipboard(wholeListOutput(QString()));
        probe->click(2);
        probe->click(5);
        QVERIFY(probe->errorBoxes.empty());
        QCOMPARE(probe->paneText(3), std::string("       2\r\n"
                                                 "       1        20.000        10.000     0.000\r\n"
                                                 "       2        40.000        30.000     0.000\r\n"));
        QVERIFY(probe->button(6).isEnabled());
    }

    void importedListOutputWithAnArcStopsAtTheArcsCentre()
    {
        const QString arc = QStringLiteral("        выпуклость   -0.2599\r\n"
                                           "             центр  X=136.6538  Y=39.0116  Z=0.0000\r\n"
                                           "            радиус   25.4000\r\n");
        putOnClipboard(wholeListOutput(arc));
        probe->click(2);
        probe->click(5);
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text,
                 invalidInputBoxText(QStringLiteral("Строка 12: центр дуги, а не вершина. Дуги в списки не входят.")));
        // Only the vertex before the arc was read. It is still in a raw form, without the count
        // line and the aligned columns of a finished list, so it must not be saved.
        QCOMPARE(probe->paneText(3), std::string("1            20  10  0\r\n"));
        QCOMPARE(probe->memo(1).selectedText(), QStringLiteral("             центр  X=136.6538  Y=39.0116  Z=0.0000"));
        QVERIFY(!probe->button(6).isEnabled());
    }

    // The commonest slip: the selection starts a few characters late, inside
    // the first vertex line.
    void aSelectionCutInsideTheFirstVertexLineStopsThere()
    {
        // The first line has lost its beginning together with most of X. Skipping it as mere words
        // would silently give a list one vertex short, so it has to be reported.
        putOnClipboard(QStringLiteral("58.7749  Y=580841.6513  Z=   0.0000\r\n"
                                      "          в точке  X=2253078.3339  Y=581058.6991  Z=   0.0000\r\n"));
        probe->click(2);
        probe->click(3);
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text,
                 invalidInputBoxText(
                     QStringLiteral("Строка 1: строка вершины обрезана в начале. Выделяйте строки целиком.")));
        QCOMPARE(probe->memo(1).selectedText(), QStringLiteral("58.7749  Y=580841.6513  Z=   0.0000"));
        QVERIFY(!probe->button(4).isEnabled());
    }

    void cancelInTheBoxSelectsNothing()
    {
        probe->answerOk = false;
        // The missing Z gives an error that belongs to a line, which OK would answer by selecting
        // that line. A source of words only could not show the difference, as it has no line to
        // select.
        probe->memo(1).contentToChange().set_text("          в точке  X=1  Y=2\r\n");
        probe->click(5);
        QCOMPARE(probe->programEnds, 1);
        QCOMPARE(probe->memo(1).selectedText(), QString());
    }

    void cancelInTheBoxEndsTheProgram()
    {
        probe->answerOk = false;
        probe->memo(1).contentToChange().set_text(wordsOnly.toStdString());
        probe->click(5);
        // The probe counts requests to end the program instead of ending it, so the test can go on
        // and check the number.
        QCOMPARE(probe->programEnds, 1);
    }

    void clipboardExportCopiesTheListWithoutHeader()
    {
        putOnClipboard(QStringLiteral("before"));
        probe->click(9);

        QVERIFY(probe->errorBoxes.empty());
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied->hasText());
        QCOMPARE(copied->text().toStdString(), std::string(sampleMapcadLines));
        // The pane gets two closing lines that are not on the clipboard, a rule and the note that
        // the list was copied. With them the pane is no longer a MapCad file, and its save button
        // stays disabled.
        QCOMPARE(probe->paneText(2), std::string(sampleMapcadLines) + "___\r\nСкопировано в буфер обмена\r\n");
        QVERIFY(probe->shownText(2).endsWith(QStringLiteral("2254258.913\n___\nСкопировано в буфер обмена\n")));
        QVERIFY(probe->saveButtonsEnabled(false, false, false));
    }

    void secondClipboardExportGivesTheSameText()
    {
        probe->click(9);
        const QString first = QGuiApplication::clipboard()->text();
        const std::string paneAfterFirst = probe->paneText(2);
        // Other text goes onto the clipboard in between, so the first comparison passes only if
        // the second export really copies again. The pane comparison shows that the closing lines
        // do not pile up.
        putOnClipboard(QStringLiteral("in between"));

        probe->click(9);

        QCOMPARE(QGuiApplication::clipboard()->text(), first);
        QCOMPARE(probe->paneText(2), paneAfterFirst);
    }

    void mapcadConversionAfterClipboardExportRestoresTheList()
    {
        probe->click(9);
        probe->click(3);
        // The conversion rebuilds the pane from the source: the two header lines return, the
        // closing lines of the export are gone, and the list can be saved again.
        QCOMPARE(probe->paneText(2), std::string("  \r\n  \r\n") + sampleMapcadLines);
        QVERIFY(probe->button(4).isEnabled());
    }

    void failingClipboardExportCopiesNothingAndDisablesSaving_data()
    {
        QTest::addColumn<bool>("convertedBefore");
        QTest::newRow("save button disabled before") << false;
        QTest::newRow("save button enabled before") << true;
    }

    void failingClipboardExportCopiesNothingAndDisablesSaving()
    {
        QFETCH(bool, convertedBefore);
        // This has to come before the source is replaced, because the words set next can no longer
        // be converted.
        if (convertedBefore)
            probe->click(3);
        probe->memo(1).contentToChange().set_text(wordsOnly.toStdString());
        putOnClipboard(QStringLiteral("kept"));

        probe->click(9);

        // The clipboard is written only after the whole conversion has succeeded, so a failure
        // leaves the user's earlier copy in place.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text, invalidInputBoxText(noVertex));
        QCOMPARE(probe->paneText(2), std::string("\r\n\r\n"));
        QVERIFY(!probe->button(4).isEnabled());
    }

    void busyCursorOnlyWhileAHandlerWorks()
    {
        // The clipboard export's copy happens in the middle of its handler.
        bool busyWhileCopying = false;
        // The signal arrives while the export is putting its text on the clipboard, so the lambda
        // samples the cursor inside the running handler.
        const QMetaObject::Connection watch = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                                      [&] { busyWhileCopying = busyCursorShows(); });
        probe->click(9);
        // The lambda refers to a local variable, so the connection must be cut before the test
        // returns; the clipboard outlives it.
        disconnect(watch);
        QVERIFY(busyWhileCopying);
        QVERIFY(!busyCursorShows());

        // The export left saving disabled, so a conversion is needed before button 4 can open its
        // dialog. The probe notes the cursor at the moment a dialog or an error box opens.
        probe->click(3);
        probe->click(4);
        QCOMPARE(probe->openedDialogs.size(), std::size_t{1});
        QVERIFY2(!probe->openedDialogs.front().busyCursor, "the save dialog waits with the normal cursor");

        probe->memo(1).contentToChange().set_text(wordsOnly.toStdString());
        probe->click(3);
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QVERIFY2(!probe->errorBoxes.front().busyCursor, "the error box waits with the normal cursor");
        QVERIFY(!busyCursorShows());
    }

    // A completed MapCad conversion always leaves a vertex line, so only the
    // helper itself can be given an empty list.
    void copyingEmptyTextLeavesTheClipboard()
    {
        putOnClipboard(QStringLiteral("kept"));
        copyToClipboard("");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

private:
    // Null between tests: init makes the window and cleanup destroys it, so no pane text or button
    // state carries over.
    std::unique_ptr<MainWindowProbe> probe;
};

QTEST_MAIN(HandlersTest)
#include "handlers_test.moc"
