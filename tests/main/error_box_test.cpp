// SPDX-License-Identifier: GPL-3.0-or-later
// The error box: its text, title, icon and buttons.

#include "main/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Checks the error text as a string first and then the message box built around it. The text has
// up to three parts separated by blank lines: the message, an optional detail about the faulty
// row, and the choice between OK and Cancel. The detail comes from rowFaultDetail and is passed to
// errorBoxText as its second argument. The box is only inspected, so no test waits for an answer.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void textAddsAFullStopAndTheChoice_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("message without full stop") << "Invalid input" << "Invalid input.";
        QTest::newRow("message ending with a full stop") << "Stream write error." << "Stream write error.";
        // The full stop is judged by the very last character, here the quote, so one is added
        // after it even though the file name contains a dot.
        QTest::newRow("message ending with a quote")
            << "Unable to create file \"/tmp/список.akt\"" << "Unable to create file \"/tmp/список.akt\".";
        // No lone full stop is made from an empty message; the text then begins with the blank
        // line before the choice.
        QTest::newRow("empty message stays empty") << "" << "";
        QTest::newRow("full stop inside only") << "Disk Full. Retry" << "Disk Full. Retry.";
    }

    void textAddsAFullStopAndTheChoice()
    {
        QFETCH(QString, message);
        QFETCH(QString, firstLine);
        QCOMPARE(errorBoxText(message), firstLine + QStringLiteral("\n\nPress OK to ignore and risk data corruption."
                                                                   "\nPress Cancel to kill the program."));
    }

    // A row error says between the message and the choice which line is wrong and why.
    void rowFaultGoesBetweenTheMessageAndTheChoice_data()
    {
        QTest::addColumn<qulonglong>("line");
        // The fault travels through the table as an int and is cast back to kelmora::RowFault in
        // the test.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("objectType");
        QTest::addColumn<QString>("detail");
        QTest::newRow("an arc's centre") << 14ULL << int(kelmora::RowFault::arc_centre) << QString()
                                         << "Строка 14: центр дуги, а не вершина. Дуги в списки не входят.";
        QTest::newRow("a second object") << 31ULL << int(kelmora::RowFault::second_object) << QString()
                                         << "Строка 31: вторая полилиния. Копируйте вывод одной полилинии.";
        QTest::newRow("another object, by its type") << 5ULL << int(kelmora::RowFault::other_object) << "MTEXT"
                                                     << "Строка 5: MTEXT, а не полилиния.";
        QTest::newRow("no line: the reason alone, from a capital")
            << 0ULL << int(kelmora::RowFault::no_vertex) << QString() << "В тексте нет ни одной вершины.";
        // Without a fault the line number 3 is ignored and the detail is empty.
        QTest::newRow("no fault: no detail") << 3ULL << int(kelmora::RowFault::none) << QString() << "";
    }

    void rowFaultGoesBetweenTheMessageAndTheChoice()
    {
        QFETCH(qulonglong, line);
        QFETCH(int, fault);
        QFETCH(QString, objectType);
        QFETCH(QString, detail);
        const QString shown =
            rowFaultDetail(line, static_cast<kelmora::RowFault>(fault), objectType.toStdString());
        QCOMPARE(shown, detail);
        const QString choice = QStringLiteral("Press OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
        // An empty detail must also take its separator with it, otherwise two blank lines would
        // stand before the choice.
        QCOMPARE(errorBoxText(QStringLiteral("Invalid input"), shown),
                 QStringLiteral("Invalid input.\n\n") + (detail.isEmpty() ? QString() : detail + "\n\n") + choice);
    }

    void titleIsTheProgramFileName()
    {
        // The expected title is the name of this test's executable, so renaming the build target
        // means changing this string too.
        QCOMPARE(errorBoxTitle(), QStringLiteral("error_box_test"));
    }

    void boxHasErrorIconOkDefaultAndCancelOnClose()
    {
        const auto box = makeErrorBox(nullptr, QStringLiteral("kelmora"), errorBoxText(QStringLiteral("Access denied")));
        QCOMPARE(box->windowTitle(), QStringLiteral("kelmora"));
        QCOMPARE(box->text(), errorBoxText(QStringLiteral("Access denied")));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        // Enter therefore chooses OK, while Escape or closing the box counts as Cancel, the answer
        // that ends the program.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
