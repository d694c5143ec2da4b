// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it opens: places, captions, start contents, enabled
// buttons, tab order, and panes that can be read and copied but not changed.

#include "conversion/text/start_texts.h"
#include "main_window_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>

namespace {

// Ends each line with CR LF, the last one included, so {"a", ""} becomes "a\r\n\r\n" and an empty
// string stands for one blank line.
std::string crlfLines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text.append(line).append("\r\n");
    return text;
}

}  // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. Each run gets a new probe from init, so a
// text or button state changed in one row cannot reach the next. The system clipboard is outside
// the probe and does carry over, so a test that reads it has to fill it first.
class StartStateTest : public QObject {
    Q_OBJECT

private slots:
    // Called before each test function and again before each data row.
    void init() { probe = std::make_unique<MainWindowProbe>(); }
    // Also called after a failed run, so the old probe is gone before init makes the next one.
    void cleanup() { probe.reset(); }

    void windowPlaceAndCaption()
    {
        TfMain& window = probe->window();
        QCOMPARE(window.objectName(), QStringLiteral("fMain"));
        // Qt's size() leaves out the window frame, while pos() on the next line includes it.
        QCOMPARE(window.size(), QSize(1151, 341));
        QCOMPARE(window.pos(), QPoint(274, 134));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kelmora v 1.3 - Экспорт списка координат из AutoCAD в Map_Cad"));
    }

    void controlPlaceAndCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");

        // Rectangles are x, y, width, height within the parent: Memo1 covers x from 8 up to 336,
        // and Memo2 starts at 344. The caption column means nothing for a pane, as the test
        // compares captions only on buttons and labels.
        QTest::newRow("Memo1") << "Memo1" << QRect(8, 41, 328, 253) << QString() << true;
        QTest::newRow("Memo2") << "Memo2" << QRect(344, 41, 260, 253) << QString() << true;
        QTest::newRow("Memo3") << "Memo3" << QRect(608, 41, 260, 253) << QString() << true;
        QTest::newRow("Memo4") << "Memo4" << QRect(880, 41, 260, 253) << QString() << true;
        QTest::newRow("Button1 help") << "Button1" << QRect(8, 13, 40, 26) << "Help" << true;
        QTest::newRow("Button2 import") << "Button2" << QRect(16, 296, 150, 25) << "Импорт из буфера обмена" << true;
        QTest::newRow("Button3 MapCad") << "Button3" << QRect(360, 13, 211, 26)
                                        << "Экспорт из ACAD в *.akt (для MapCad)" << true;
        // The save buttons start disabled, while the export, import and clipboard buttons start
        // enabled.
        QTest::newRow("Button4 save MapCad") << "Button4" << QRect(384, 296, 147, 25) << "Сохранить в файл *.akt"
                                             << false;
        QTest::newRow("Button5 text") << "Button5" << QRect(640, 13, 204, 26) << "Экспорт из ACAD в *.txt" << true;
        QTest::newRow("Button6 save text") << "Button6" << QRect(664, 296, 152, 25) << "Сохранить в файл *.txt"
                                           << false;
        QTest::newRow("Button7 spreadsheet, two blanks") << "Button7" << QRect(920, 13, 200, 25)
                                                         << "Экспорт из ACAD в  *.csv (для Exel)" << true;
        QTest::newRow("Button8 save spreadsheet") << "Button8" << QRect(936, 296, 155, 25)
                                                  << "Сохранить в файл *.csv" << false;
        QTest::newRow("Button9 clipboard") << "Button9" << QRect(176, 296, 150, 25) << "Экспорт в буфер обмена"
                                           << true;
    }

    void controlPlaceAndCaption()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);

        // The lookup goes by object name and gives null when no such widget exists. QVERIFY then
        // leaves the test, so the lines below never use a null pointer.
        auto* control = probe->window().findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->isEnabled(), enabled);
        // The system's default font, made smaller only where a caption would not fit.
        QCOMPARE(control->font().family(), QApplication::font().family());
        QVERIFY(control->font().pointSizeF() <= QApplication::font().pointSizeF());
        // The cast gives null for the panes, so their rows skip the caption checks.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), caption);
            // Measured in the button's own font, so a reduced font counts. The text must be
            // strictly narrower than the button: "Help" has to take less than the 40 pixels of
            // Button1.
            QVERIFY2(button->fontMetrics().horizontalAdvance(caption) < geometry.width(), "the whole caption shows");
        }
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), caption);
    }

    void labelsAtTheirPlaceShowTheirWholeText_data()
    {
        QTest::addColumn<QString>("name");
        // Here the position is binding but the size is only a lower bound, since a label may be
        // larger than this to fit its text.
        QTest::addColumn<QRect>("formPlace");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label3") << "Label3" << QRect(112, 13, 130, 13) << "Исходный текст (TEST!!!)";
        QTest::newRow("Label2") << "Label2" << QRect(80, 26, 191, 13) << "Текстовое окно AutoCAD (фрагмент):";
        QTest::newRow("Label1, credit after the version") << "Label1" << QRect(4, 328, 238, 13) << QString();
    }

    void labelsAtTheirPlaceShowTheirWholeText()
    {
        QFETCH(QString, name);
        QFETCH(QRect, formPlace);
        QFETCH(QString, caption);
        auto* label = probe->window().findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        // A row without a caption has only the start of its text checked; whatever follows the
        // version is left open.
        if (caption.isEmpty())
            QVERIFY(label->text().startsWith(QStringLiteral("v 1.3 ")));
        else
            QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), formPlace.topLeft());
        QVERIFY(label->width() >= formPlace.width() && label->height() >= formPlace.height());
        // The size hint is the room the text needs in the label's present font, so a smaller label
        // would cut it off.
        QVERIFY(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height());
        // Qt sets this attribute when a widget is given a font of its own, so the labels must keep
        // the inherited one.
        QVERIFY(!label->testAttribute(Qt::WA_SetFont));
    }

    void controlsStayWhenWindowGrows()
    {
        TfMain& window = probe->window();
        // Direct children only: the scroll bars and viewports inside the panes do move with their
        // own parents and are not the subject here. The null name matches children of any name.
        const QList<QWidget*> controls = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QList<QRect> before;
        for (const QWidget* control : controls)
            before.append(control->geometry());

        window.resize(1500, 800);
        // Delivers the pending events, so that anything which moves controls after a resize has
        // done so before the comparison.
        QCoreApplication::processEvents();

        for (qsizetype i = 0; i < controls.size(); ++i)
            QCOMPARE(controls.at(i)->geometry(), before.at(i));
    }

    // Walks the window's focus chain once round, from Memo1 back to Memo1, and keeps the names in
    // the order met. Memo4 is expected after Button6, not beside the other panes.
    void tabOrderFollowsTheForm()
    {
        const QStringList expected{"Memo1",   "Memo2",   "Memo3", "Button1", "Button2", "Button3", "Button4",
                                   "Button5", "Button6", "Memo4", "Button7", "Button8", "Button9"};
        QStringList order;
        QWidget* control = &probe->memo(1);
        // The test comes after the step because the walk starts on the widget that also ends it; a
        // plain while loop would stop at once.
        do {
            // The chain also holds widgets that are not in the list, such as the window itself,
            // and they are passed over. Disabled buttons stay in the chain, so the save buttons
            // are met too.
            if (expected.contains(control->objectName()))
                order.append(control->objectName());
            control = control->nextInFocusChain();
        } while (control != &probe->memo(1));
        QCOMPARE(order, expected);
    }

    void aFocusedButtonIsPressedWithEnterOrSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The keypad's Enter has a key code of its own and comes with the keypad modifier, so the
        // Return row does not cover it.
        QTest::newRow("the keypad's Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    void aFocusedButtonIsPressedWithEnterOrSpace()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QPushButton& mapcadButton = probe->button(3);
        mapcadButton.setFocus();
        QTest::keyClick(&mapcadButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The press is handled inside keyClick, so the finished list can be compared straight
        // away.
        QCOMPARE(probe->paneText(2), std::string(kelmora::testing::sample_mapcad_list));
        QVERIFY(probe->saveButtonsEnabled(true, false, false));
        // Ctrl+Enter is no press.
        QPushButton& textListButton = probe->button(5);
        QTest::keyClick(&textListButton, Qt::Key_Return, Qt::ControlModifier);
        // The same flags as after the first press: the second key must not have enabled another
        // save button.
        QVERIFY(probe->saveButtonsEnabled(true, false, false));
    }

    // The one place in the tests that holds the start texts' bytes; the other
    // tests take the texts from start_texts.h.
    void startTextsAsWritten_data()
    {
        // Held as bytes, not as QString, so line ends and trailing blanks are compared exactly.
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("written");
        // Eight coordinate lines and eight blank ones, which make the 16 lines expected of the
        // source pane further down.
        QTest::newRow("sample source") << kelmora::start_text::sampleSource() << crlfLines({
            "          в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000",
            "          в точке  X=2253078.3339  Y=581058.6991  Z=   0.0000",
            "          в точке  X=2253399.8738  Y=581083.8814  Z=   0.0000",
            "          в точке  X=2253731.0119  Y=581145.0386  Z=   0.0000",
            "          в точке  X=2254033.3554  Y=581111.4621  Z=   0.0000",
            "          в точке  X=2254200.1242  Y=580929.1899  Z=   0.0000",
            "          в точке  X=2254310.5035  Y=580659.3791  Z=   0.0000",
            "          в точке  X=2254258.9132  Y=580338.0045  Z=   0.0000",
            "", "", "", "", "", "", "", "",
        });
        // Wording, spelling and the blank at the end of three of the lines are all part of the
        // expected bytes, so the text must not be tidied here alone.
        QTest::newRow("MapCad note with its trailing blanks") << kelmora::start_text::mapcadNote() << crlfLines({
            "ПРИМЕЧАНИЕ:",
            "",
            "Если после вставки из Буфера обмена текст ",
            "в окне \"Исходный текст\"",
            "не будет похож на ТЕСТ-овый,",
            "",
            "НЕ НАЖИМАЙТЕ !!!",
            "",
            "на кнопки с надписью \"Экспорт\"!!!",
            "Последствия могут быть необратимыми.",
            "",
            "Повторите копирование из AutoCAD.",
            "",
            "Если не поиожет, для выхода воспользуйтесь ",
            "крестиком в правом верхнем углу окна ",
            "программы.",
            "",
            "",
            "",
        });
        // An empty result is one blank line, the two bytes CR LF, and not a text of no bytes.
        QTest::newRow("empty result") << kelmora::start_text::emptyResult() << crlfLines({""});
    }

    void startTextsAsWritten()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, written);
        QCOMPARE(text, written);
    }

    void panesHoldTheirStartTexts_data()
    {
        QTest::addColumn<int>("memo");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::size_t>("lines");
        // The count is the number of CR LF ends; no extra line is counted after the last one. The
        // explicit std::size_t matches the column's type, which Qt Test demands of each value.
        QTest::newRow("source pane") << 1 << kelmora::start_text::sampleSource() << std::size_t{16};
        QTest::newRow("MapCad pane") << 2 << kelmora::start_text::mapcadNote() << std::size_t{19};
        QTest::newRow("text pane") << 3 << kelmora::start_text::emptyResult() << std::size_t{1};
        QTest::newRow("spreadsheet pane") << 4 << kelmora::start_text::emptyResult() << std::size_t{1};
    }

    void panesHoldTheirStartTexts()
    {
        QFETCH(int, memo);
        QFETCH(std::string, text);
        QFETCH(std::size_t, lines);
        QCOMPARE(probe->paneText(memo), text);
        QCOMPARE(probe->memo(memo).content().line_count(), lines);
    }

    void panesShowTheirTextUnwrappedWithBothScrollBars_data()
    {
        QTest::addColumn<int>("memo");
        for (int memo = 1; memo <= 4; ++memo)
            QTest::addRow("Memo%d", memo) << memo;
    }

    void panesShowTheirTextUnwrappedWithBothScrollBars()
    {
        QFETCH(int, memo);
        Pane& pane = probe->memo(memo);
        QString shown = QString::fromStdString(probe->paneText(memo));
        // The pane's content keeps CR LF while the shown text has bare line feeds, so the expected
        // text is converted first.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(probe->shownText(memo), shown);
        QCOMPARE(pane.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Qt calls a widget visible only when its parents are shown as well, so this needs the
        // window to be open.
        QVERIFY(pane.horizontalScrollBar()->isVisible());
        QVERIFY(pane.verticalScrollBar()->isVisible());
    }

    void panesIgnoreEditingKeys_data()
    {
        QTest::addColumn<int>("memo");
        QTest::addColumn<QKeySequence>("keys");
        // Six edits on four panes give 24 rows. Paste and Cut are Qt's standard keys, so they
        // follow the platform's own bindings.
        const QList<std::pair<const char*, QKeySequence>> edits{
            {"typing", QKeySequence(Qt::Key_A)},
            {"Enter", QKeySequence(Qt::Key_Return)},
            {"Ctrl+V", QKeySequence::Paste},
            {"Ctrl+X", QKeySequence::Cut},
            {"Delete", QKeySequence(Qt::Key_Delete)},
            {"Backspace", QKeySequence(Qt::Key_Backspace)},
        };
        for (int memo = 1; memo <= 4; ++memo) {
            for (const auto& [name, keys] : edits)
                QTest::addRow("Memo%d %s", memo, name) << memo << keys;
        }
    }

    void panesIgnoreEditingKeys()
    {
        QFETCH(int, memo);
        QFETCH(QKeySequence, keys);
        // This text serves twice: it gives Ctrl+V something to insert, and it would be overwritten
        // if Ctrl+X took the selection.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        Pane& pane = probe->memo(memo);
        const std::string before = probe->paneText(memo);
        const QString shownBefore = probe->shownText(memo);

        pane.setFocus();
        // With everything selected, a key that did edit would replace or delete the whole text,
        // and Cut would have something to take.
        QTest::keySequence(&pane, QKeySequence::SelectAll);
        QTest::keySequence(&pane, keys);

        // Content and shown text are read separately, so a change to just one of them is noticed
        // as well.
        QCOMPARE(probe->paneText(memo), before);
        QCOMPARE(probe->shownText(memo), shownBefore);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
    }

    void selectedTextCanBeCopied()
    {
        Pane& pane = probe->memo(2);
        pane.setFocus();
        QTest::keySequence(&pane, QKeySequence::SelectAll);
        QTest::keySequence(&pane, QKeySequence::Copy);
        // The copy is expected to hold the whole note, its final line end included, with line
        // feeds in place of CR LF.
        QString note = QString::fromStdString(kelmora::start_text::mapcadNote());
        note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(QGuiApplication::clipboard()->text(), note);
    }

private:
    // Null between runs; init fills it and cleanup empties it.
    std::unique_ptr<MainWindowProbe> probe;
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(StartStateTest)
#include "start_state_test.moc"
