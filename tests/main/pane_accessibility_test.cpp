// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the panes through QAccessible: their role,
// states and names, their text by offsets, the caret, the selection, the text
// around an offset, where a character is, and the events that tell of changes.

#include "main/pane.h"
#include "main/pane_accessible.h"
#include "main/screen_reader_events.h"
#include "main_window_probe.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

namespace {

// One accessibility event, flattened to plain values so that the list need not hold the event
// object. Fields an event kind doesn't use keep -1 or an empty string, and wasAnnounced() counts
// on that.
struct Announced {
    QAccessible::Event type;
    int first = -1;   // the caret, or the start of the selection or change
    int second = -1;  // the end of the selection
    QString removed;
    QString inserted;
};

// Filled by record(), a free function with no test object at hand, hence shared by the whole
// program. init() empties it before each test, so a match can't come from an earlier one.
std::vector<Announced> announced;

// The event type decides which subclass the pointer is cast to, so each cast must stay under its
// own type check. Events of other kinds are kept too, with their type alone.
void record(QAccessibleEvent* event)
{
    Announced entry{event->type(), -1, -1, {}, {}};
    if (event->type() == QAccessible::TextCaretMoved) {
        entry.first = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    } else if (event->type() == QAccessible::TextSelectionChanged) {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        entry.first = selection->selectionStart();
        entry.second = selection->selectionEnd();
    } else if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        entry.first = update->changePosition();
        entry.removed = update->textRemoved();
        entry.inserted = update->textInserted();
    }
    announced.push_back(entry);
}

// Looks for an exact match anywhere in the list, whatever came before or after it. With second
// left at -1 it fits caret events, whose second field record() never sets.
bool wasAnnounced(QAccessible::Event type, int first, int second = -1)
{
    return std::any_of(announced.begin(), announced.end(), [&](const Announced& entry) {
        return entry.type == type && entry.first == first && entry.second == second;
    });
}

// "в точке  X=1.5", "line 1" and an empty last line, as Qt sees them.
const std::string sample = "в точке  X=1.5\r\nline 1\r\n";
// Each CR LF counts as one character here. Offsets used below: "точке" is 2 to 7, two blanks 7 to
// 9, "1.5" 11 to 14, the first line end 14, "line" 15 to 19, the second line end 21, and the empty
// last line starts at 22, which is also the length.
const QString sampleShown = QStringLiteral("в точке  X=1.5\nline 1\n");

}  // namespace

class PaneAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before init() makes the first pane, so the recorder and the accessible interface
    // are in place for every test.
    void initTestCase()
    {
        ScreenReaderEvents::listenInTests(record);
        PaneAccessible::install();
    }

    // Runs before each test and each data row, so caret, selection and scroll position start
    // afresh. The wait is needed because keys and screen positions depend on a window that is
    // really shown.
    void init()
    {
        pane = std::make_unique<Pane>();
        pane->resize(260, 253);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
        // Showing the pane may itself announce things; dropping them here leaves a test with only
        // what it causes.
        announced.clear();
    }

    // Qt Test calls this after a failed test as well, so no pane stays on screen into the next
    // one.
    void cleanup() { pane.reset(); }

    // Uses the panes of a whole main window, since the names belong to the four numbered panes
    // there and not to a pane made on its own.
    void panesAreNamedReadOnlyTexts()
    {
        MainWindowProbe probe;
        const QStringList names{QStringLiteral("Исходный текст"), QStringLiteral("Список *.akt (для MapCad)"),
                                QStringLiteral("Список *.txt"), QStringLiteral("Список *.csv (для Exel)")};
        for (int number = 1; number <= 4; ++number) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&probe.memo(number));
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->role(), QAccessible::EditableText);
            QCOMPARE(accessible->text(QAccessible::Name), names.at(number - 1));
            const QAccessible::State state = accessible->state();
            // The role is EditableText even though the text can't be typed into; the states are
            // what tell a reader so, with readOnly set and editable clear.
            QVERIFY(state.multiLine && state.readOnly && state.focusable && !state.editable);
            QVERIFY(accessible->textInterface() != nullptr);
        }
        QAccessibleInterface* source = QAccessible::queryAccessibleInterface(&probe.memo(1));
        QCOMPARE(source->textInterface()->text(0, source->textInterface()->characterCount()),
                 probe.shownText(1));
        // Qt gives keyboard focus only within the active window, so the window must be active
        // before setFocus() can show in the state.
        probe.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&probe.window()));
        probe.memo(1).setFocus();
        QVERIFY(source->state().focused);
        QVERIFY(!QAccessible::queryAccessibleInterface(&probe.memo(2))->state().focused);
    }

    // The bytes given to the pane beside the text a client should read. A line end of any kind
    // becomes one "\n", and a text made up of line ends alone counts as empty, though "ab\r\n"
    // keeps its last "\n".
    void textAndCharacterCount_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("CR LF, CR and LF line ends") << QByteArray("a\r\nb\rc\nd") << "a\nb\nc\nd";
        QTest::newRow("a line end last") << QByteArray("ab\r\n") << "ab\n";
        QTest::newRow("one empty line, empty to the eye") << QByteArray("\r\n") << QString();
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r") << QString();
        QTest::newRow("Cyrillic") << QByteArray("в точке\r\nX") << "в точке\nX";
        // Offsets count UTF-16 units, as QString does: this text has length 4, the emoji taking
        // offsets 1 and 2.
        QTest::newRow("outside the basic plane") << QByteArray("a\xf0\x9f\x98\x80z") << "a\U0001F600z";
        QTest::newRow("malformed bytes") << QByteArray("a\xff\xfez\r\nb") << QString::fromUtf8("a\xff\xfez\nb");
    }

    // Reads from every offset to the end, including the end itself, which must give an empty
    // string. In the emoji row one start falls between the two halves of the pair, and the result
    // must still match QString::mid().
    void textAndCharacterCount()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        show(text.toStdString());
        QAccessibleTextInterface& accessible = textOf();
        QCOMPARE(accessible.characterCount(), shown.size());
        QCOMPARE(accessible.text(0, accessible.characterCount()), shown);
        for (int start = 0; start <= shown.size(); ++start)
            QCOMPARE(accessible.text(start, int(shown.size())), shown.mid(start));
    }

    // Offsets past the first lines come from the table of line starts.
    void offsetsFarDown()
    {
        // Mixes line ends and alphabets so that byte positions drift away from character offsets:
        // a Cyrillic letter takes two bytes in UTF-8 and a CR LF two, yet each counts as one
        // character.
        std::string text;
        QString shown;
        for (int line = 0; line < 1000; ++line) {
            const std::string number = (line % 7 == 0 ? "строка " : "line ") + std::to_string(line);
            text += number + (line % 3 == 0 ? "\r\n" : "\n");
            shown += QString::fromStdString(number) + u'\n';
        }
        show(text);
        QAccessibleTextInterface& accessible = textOf();
        QCOMPARE(accessible.characterCount(), shown.size());
        for (const int line : {63, 64, 65, 500, 999}) {
            const QString wanted = QStringLiteral("%1 %2\n").arg(line % 7 == 0 ? "строка" : "line").arg(line);
            const int at = int(shown.indexOf(wanted));
            int start = 0;
            int end = 0;
            // Asks from inside the line, two characters past its start, so the start must be found
            // by searching back and can't just echo the offset.
            QCOMPARE(accessible.textAtOffset(at + 2, QAccessible::LineBoundary, &start, &end), wanted);
            QCOMPARE(start, at);
            QCOMPARE(end, at + wanted.size());
        }
        // The last five characters are " 999\n", so the final line end must be counted.
        QCOMPARE(accessible.text(int(shown.size()) - 5, int(shown.size())), shown.right(5));
    }

    // A pane that shows nothing, such as a result pane at start, gives a
    // reader nothing at any offset, wherever the caret stands.
    void anEmptyPaneReadsAsEmpty()
    {
        show("\r\n\r\n");
        QAccessibleTextInterface& accessible = textOf();
        for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                                    QAccessible::NoBoundary}) {
            // -2 is no value expected from the call, so a match with 0 shows that the call wrote
            // both offsets.
            int start = -2;
            int end = -2;
            QCOMPARE(accessible.textAtOffset(0, boundary, &start, &end), QString());
            QCOMPARE(std::pair(start, end), std::pair(0, 0));
            QCOMPARE(accessible.textAfterOffset(0, boundary, &start, &end), QString());
        }
        // The content still has lines below the first, but no offset beyond 0 exists for a client,
        // so the caret must be reported at 0 even after moving down.
        QTest::keyClick(pane.get(), Qt::Key_Down);
        QCOMPARE(accessible.cursorPosition(), 0);
        MainWindowProbe probe;
        for (const int resultPane : {3, 4})
            QCOMPARE(QAccessible::queryAccessibleInterface(&probe.memo(resultPane))->textInterface()->characterCount(), 0);
    }

    // Checks both directions: keys move the caret a client reads, and a client moves the caret the
    // keys go on from.
    void caretFollowsKeysAndClients()
    {
        show(sample);
        QAccessibleTextInterface& accessible = textOf();
        QCOMPARE(accessible.cursorPosition(), 0);
        QTest::keyClick(pane.get(), Qt::Key_Down);
        QTest::keyClick(pane.get(), Qt::Key_End);
        QCOMPARE(accessible.cursorPosition(), 21);
        QVERIFY(wasAnnounced(QAccessible::TextCaretMoved, 15));
        QVERIFY(wasAnnounced(QAccessible::TextCaretMoved, 21));
        QCOMPARE(accessible.selectionCount(), 0);

        // Shift+Right then selects from 2 to 3. Had only the reported position changed and not the
        // pane's own caret, another character would be selected.
        accessible.setCursorPosition(2);
        QTest::keyClick(pane.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(pane->selectedText(), QStringLiteral("т"));
    }

    // Selections made by keys must reach the client, and those made by the client must reach the
    // pane. Ends are exclusive, so three steps right from 0 give 0 to 3.
    void selections()
    {
        show(sample);
        QAccessibleTextInterface& accessible = textOf();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(pane.get(), Qt::Key_Right, Qt::ShiftModifier);
        int start = -1;
        int end = -1;
        QCOMPARE(accessible.selectionCount(), 1);
        accessible.selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 3));
        QVERIFY(wasAnnounced(QAccessible::TextSelectionChanged, 0, 3));

        // Selecting everything reaches 22, past the last line end and onto the empty last line.
        QTest::keySequence(pane.get(), QKeySequence::SelectAll);
        accessible.selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 22));
        QVERIFY(wasAnnounced(QAccessible::TextSelectionChanged, 0, 22));

        // Given backwards: the selected text still runs from 11 to 18, with the line end read as
        // "\n", while the caret goes to the second argument, 11.
        accessible.setSelection(0, 18, 11);
        QCOMPARE(pane->selectedText(), QStringLiteral("1.5\nlin"));
        QCOMPARE(accessible.cursorPosition(), 11);
        // Only the selection goes; the pane is read-only and its text stays.
        accessible.removeSelection(0);
        QCOMPARE(accessible.selectionCount(), 0);
        QVERIFY(!pane->hasSelection());
        accessible.addSelection(15, 19);
        QCOMPARE(pane->selectedText(), QStringLiteral("line"));
    }

    // Each row gives a question and the piece expected, with its start and exclusive end. Runs of
    // blanks count as pieces of their own, so the word before "точке" is the single blank at 1.
    void textAroundAnOffset_data()
    {
        QTest::addColumn<QString>("where");  // at, before or after the offset
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int character = QAccessible::CharBoundary;
        const int word = QAccessible::WordBoundary;
        const int line = QAccessible::LineBoundary;
        QTest::newRow("character") << "at" << character << 0 << "в" << 0 << 1;
        QTest::newRow("a line end as a character") << "at" << character << 14 << "\n" << 14 << 15;
        // Offset 22 is a valid place with no character after it, so the answer is empty with both
        // ends at 22. Offset 23, in the last row, lies outside the text and gives -1 for both.
        QTest::newRow("no character at the end") << "at" << character << 22 << "" << 22 << 22;
        QTest::newRow("character before") << "before" << character << 3 << "т" << 2 << 3;
        QTest::newRow("character after") << "after" << character << 13 << "\n" << 14 << 15;
        QTest::newRow("nothing before the start") << "before" << character << 0 << "" << 0 << 0;
        QTest::newRow("word") << "at" << word << 4 << "точке" << 2 << 7;
        QTest::newRow("blanks between words") << "at" << word << 8 << "  " << 7 << 9;
        QTest::newRow("a number is one word") << "at" << word << 12 << "1.5" << 11 << 14;
        QTest::newRow("word before") << "before" << word << 4 << " " << 1 << 2;
        QTest::newRow("word after") << "after" << word << 4 << "  " << 7 << 9;
        QTest::newRow("line with its end") << "at" << line << 3 << "в точке  X=1.5\n" << 0 << 15;
        // A line end belongs to the line it closes: offset 14 is still in the first line, and 15
        // is the first offset of the second.
        QTest::newRow("line at its end") << "at" << line << 14 << "в точке  X=1.5\n" << 0 << 15;
        QTest::newRow("second line") << "at" << line << 17 << "line 1\n" << 15 << 22;
        QTest::newRow("the empty last line") << "at" << line << 22 << "" << 22 << 22;
        QTest::newRow("line before") << "before" << line << 17 << "в точке  X=1.5\n" << 0 << 15;
        QTest::newRow("line after") << "after" << line << 3 << "line 1\n" << 15 << 22;
        QTest::newRow("past the end") << "at" << line << 23 << "" << -1 << -1;
    }

    void textAroundAnOffset()
    {
        QFETCH(QString, where);
        QFETCH(int, boundary);
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        show(sample);
        QAccessibleTextInterface& accessible = textOf();
        // The boundary is stored in the table as a plain int and turned back into its enum here.
        const auto type = QAccessible::TextBoundaryType(boundary);
        int foundStart = -2;
        int foundEnd = -2;
        const QString found = where == "at"       ? accessible.textAtOffset(offset, type, &foundStart, &foundEnd)
                              : where == "before" ? accessible.textBeforeOffset(offset, type, &foundStart, &foundEnd)
                                                  : accessible.textAfterOffset(offset, type, &foundStart, &foundEnd);
        QCOMPARE(found, text);
        QCOMPARE(std::pair(foundStart, foundEnd), std::pair(start, end));
        // Checks the row itself against the sample, so that offsets and text in the table can't
        // disagree. The row with -1 has no piece to compare.
        if (start >= 0)
            QCOMPARE(sampleShown.mid(start, end - start), text);
    }

    // A magnifier or a reader needs the caret's place on the screen. The box must lie inside the
    // visible part after scrolling, and its centre must lead back to the same offset.
    void caretBoxIsInSightAndLeadsBack()
    {
        std::string text;
        for (int line = 0; line < 300; ++line)
            text += "line " + std::to_string(line) + "\r\n";
        show(text);
        QAccessibleTextInterface& accessible = textOf();
        pane->setFocus();
        // Two pages down make the vertical scroll offset count, and the step right moves the caret
        // off the start of its line, so both directions enter into the box.
        QTest::keyClick(pane.get(), Qt::Key_PageDown);
        QTest::keyClick(pane.get(), Qt::Key_PageDown);
        QTest::keyClick(pane.get(), Qt::Key_Right);
        QVERIFY(pane->verticalScrollBar()->value() > 0);

        const int caret = accessible.cursorPosition();
        const QRect box = accessible.characterRect(caret);
        // Put in screen coordinates, as characterRect() and offsetAtPoint() use them. It stays
        // valid after the scrolling below, because the widget itself doesn't move.
        const QRect viewport(pane->viewport()->mapToGlobal(QPoint()), pane->viewport()->size());
        QVERIFY2(viewport.contains(box), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(box.width() > 0 && box.height() == pane->fontMetrics().height());
        QCOMPARE(accessible.offsetAtPoint(box.center()), caret);
        // A point five pixels beyond the viewport's corner hits no character and must give -1, not
        // the nearest offset.
        QCOMPARE(accessible.offsetAtPoint(viewport.bottomRight() + QPoint(5, 5)), -1);

        // Scrolling to the first four characters must bring back the top, though the caret is
        // still far down.
        accessible.scrollToSubstring(0, 4);
        QCOMPARE(pane->verticalScrollBar()->value(), 0);
        QVERIFY(viewport.contains(accessible.characterRect(0)));
    }

    // Whether or not a client read the old text, a new one is told as the
    // old removed and the new inserted.
    void newContentIsAnnouncedAsTheOldRemovedAndTheNewInserted_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("told");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("text for text") << QByteArray(sample.c_str()) << QByteArray("ab\r\ncd") << true << sampleShown
                                       << "ab\ncd";
        QTest::newRow("text into an empty pane") << QByteArray("\r\n") << QByteArray("ab") << true << QString() << "ab";
        QTest::newRow("an empty pane after text") << QByteArray(sample.c_str()) << QByteArray("\r\n") << true
                                                  << sampleShown << QString();
        // Both contents read as empty, so although the bytes differ a reader has nothing to be
        // told, and no update event may come.
        QTest::newRow("nothing for nothing") << QByteArray() << QByteArray("\r\n") << false << QString() << QString();
    }

    void newContentIsAnnouncedAsTheOldRemovedAndTheNewInserted()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, told);
        QFETCH(QString, removed);
        QFETCH(QString, inserted);
        show(before.toStdString());
        // Setting the old text may announce an update as well; without this the search below could
        // find that one first.
        announced.clear();
        show(after.toStdString());
        const auto update = std::find_if(announced.begin(), announced.end(),
                                         [](const Announced& entry) { return entry.type == QAccessible::TextUpdated; });
        // Checked before the iterator is used, since it equals end() when nothing was announced.
        QCOMPARE(update != announced.end(), told);
        if (!told)
            return;
        QCOMPARE(update->first, 0);
        QCOMPARE(update->removed, removed);
        QCOMPARE(update->inserted, inserted);
    }

    // The caret is moved to the end of the first line beforehand, so its return to 0 with the new
    // text is a real move that must be announced.
    void newContentIsAnnounced()
    {
        show(sample);
        QTest::keyClick(pane.get(), Qt::Key_End);
        announced.clear();
        show("ab\r\ncd");
        const auto update = std::find_if(announced.begin(), announced.end(),
                                         [](const Announced& entry) { return entry.type == QAccessible::TextUpdated; });
        QVERIFY(update != announced.end());
        QCOMPARE(update->first, 0);
        QCOMPARE(update->inserted, QStringLiteral("ab\ncd"));
        QVERIFY(wasAnnounced(QAccessible::TextCaretMoved, 0));
    }

private:
    // Setting the text changes the content only; showContent() must follow for the pane to take it
    // up and announce it.
    void show(const std::string& text)
    {
        pane->contentToChange().set_text(text);
        pane->showContent();
    }

    // Qt keeps the interface in its own cache and drops it with the widget, so the reference must
    // not be deleted here or used after the pane is gone.
    QAccessibleTextInterface& textOf() const
    {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane.get());
        Q_ASSERT(accessible != nullptr && accessible->textInterface() != nullptr);
        return *accessible->textInterface();
    }

    // Made anew by init() and released by cleanup(); tests that use a MainWindowProbe have that
    // window's panes beside it.
    std::unique_ptr<Pane> pane;
};

// The test class is declared in a source file, not a header, so the code moc generates for it has
// to be included below, after the class.
QTEST_MAIN(PaneAccessibilityTest)
#include "pane_accessibility_test.moc"
