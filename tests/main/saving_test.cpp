// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the three results: the dialogs' settings, the name completion, the
// remembered file, the bytes written, and failures that keep the old file.

#include "conversion/platform/system_error.h"
#include "main/save_dialog.h"
#include "main_window_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <system_error>

#ifdef _WIN32
#include "conversion/platform/win32/windows_error.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

namespace {

// Drives the main window through a probe and checks what reaches the disk. A saving test converts
// with one button, queues the names the save dialog is to return, presses the save button beside
// it, and then compares the file, the pane's text and the dialogs and boxes the probe recorded.
// The queue has to be filled before the save click, because an empty queue counts as a cancelled
// dialog. A new window and a new temporary folder are made for each test row, so indices into the
// recorded dialogs count from that row's first save.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // The marker stands for a file that cannot be opened. Comparing the result before and after a
    // save therefore also shows that a missing file is still missing, while an empty file gives an
    // empty array and stays distinct.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the whole content, since WriteOnly truncates; the bytes are flushed when the QFile goes
// out of scope. A failing check returns from this helper alone: the failure is recorded, but the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The errors of a file that cannot be created, as each system reports them:
// Windows tells a missing folder on the way from a missing file.
#ifdef _WIN32
const std::error_code refused_access = kelmora::platform::windows_error(ERROR_ACCESS_DENIED);
const std::error_code missing_folder = kelmora::platform::windows_error(ERROR_PATH_NOT_FOUND);
const std::error_code missing_file = kelmora::platform::windows_error(ERROR_FILE_NOT_FOUND);
#else
const std::error_code refused_access = std::make_error_code(std::errc::permission_denied);
const std::error_code missing_folder = std::make_error_code(std::errc::no_such_file_or_directory);
// Here both cases are one error, so the tests can name the case they mean without a platform
// branch of their own.
const std::error_code missing_file = missing_folder;
#endif

// Takes the words from the platform layer, so the expected boxes follow the running system and
// hold no fixed wording for it.
QString systemReason(std::error_code error)
{
    return QString::fromStdString(kelmora::platform::system_error_text(error));
}

// The box of a file error: the message, the system's reason, the choice.
QString boxText(const QString& message, const QString& reason = {})
{
    // An empty reason drops its paragraph together with the blank line after it, so the message is
    // followed directly by the choice; with a reason the box has three parts separated by blank
    // lines.
    return message + QStringLiteral("\n\n") + (reason.isEmpty() ? QString() : reason + QStringLiteral("\n\n"))
           + QStringLiteral("Press OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

}  // namespace

// Buttons and panes go by number: 3, 5 and 7 convert the source in memo 1 into memos 2, 3 and 4,
// and buttons 4, 6 and 8 save those memos.
class SavingTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        probe = std::make_unique<MainWindowProbe>();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }

    void cleanup()
    {
        // The window goes first, so that it is gone before the folder with its files is removed.
        probe.reset();
        folder.reset();
    }

    void savesThePaneBytesWithItsDialog_data()
    {
        QTest::addColumn<int>("convertButton");
        QTest::addColumn<int>("saveButton");
        QTest::addColumn<int>("memo");
        QTest::addColumn<QString>("filter");
        // The filter texts are compared letter for letter with the dialog's, so a changed filter
        // has to be changed here too.
        QTest::newRow("MapCad list, SD1") << 3 << 4 << 2 << QStringLiteral("Файлы для MapCad (*.akt)");
        QTest::newRow("numbered text list, SD2") << 5 << 6 << 3 << QStringLiteral("Текстовые файлы (*.txt)");
        QTest::newRow("spreadsheet list, SD3") << 7 << 8 << 4 << QStringLiteral("Файлы для Exel (*.csv)");
    }

    void savesThePaneBytesWithItsDialog()
    {
        QFETCH(int, convertButton);
        QFETCH(int, saveButton);
        QFETCH(int, memo);
        QFETCH(QString, filter);
        probe->click(convertButton);
        // The name has a space, letters outside ASCII and an extension that belongs to none of the
        // three filters; it must reach the disk unchanged.
        const QString target = folder->filePath(QStringLiteral("Участок №1.dat"));
        writeFile(target, "an older file, replaced without a question");

        // One name for each of the two saves: the first replaces the older file, the second
        // replaces the window's own result.
        probe->fileNamesToChoose = {target, target};
        probe->click(saveButton);
        // Read before the second save, so that the later comparison shows that saving again
        // replaces the content and does not append to it.
        const QByteArray firstSave = fileBytes(target);
        probe->click(saveButton);

        QVERIFY(probe->errorBoxes.empty());
        QCOMPARE(firstSave, QByteArray::fromStdString(probe->paneText(memo)));
        QCOMPARE(fileBytes(target), firstSave);
        // A single entry means that no temporary file stayed behind and that no second file with a
        // completed name was made.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("Участок №1.dat")});
        // Just the converted list can be saved: for save button 4 the expected states are true,
        // false, false.
        QVERIFY(probe->saveButtonsEnabled(saveButton == 4, saveButton == 6, saveButton == 8));

        const OpenedSaveDialog& dialog = probe->openedDialogs.front();
        // Looked up in Qt's own translation context, so the expectation follows whatever
        // translation is loaded.
        QCOMPARE(dialog.title, QFileDialog::tr("Save As"));
        QCOMPARE(dialog.nameFilters, QStringList{filter});
        QCOMPARE(dialog.acceptMode, QFileDialog::AcceptSave);
        QVERIFY(!dialog.confirmsOverwrite);
    }

    // What a failed conversion left in its pane is no list: Save offers no
    // way to write it over the user's file.
    void aFailedConversionLeavesNothingToSave()
    {
        // The first conversion succeeds and fills the pane, so the disabled button below is the
        // result of the second one, run on text without any vertex.
        probe->click(3);
        probe->memo(1).contentToChange().set_text("words only\r\n");
        probe->click(3);
        QVERIFY(!probe->button(4).isEnabled());
        const QString target = folder->filePath(QStringLiteral("partial.akt"));
        // A name is queued although no dialog is expected: if one opened after all, the save would
        // go ahead and leave a file for the last check to find.
        probe->fileNamesToChoose = {target};
        probe->click(4);
        QVERIFY(probe->openedDialogs.empty());
        QVERIFY(!QFileInfo::exists(target));
    }

    // The column "existing" tells what lies in the folder beforehand: nothing if empty, a folder
    // if it ends in a slash, otherwise a file. A bare "points" that is already a file is taken as
    // typed, while a folder of that name cannot be the target, so the name becomes "points.txt".
    void typedNameIsCompleted_data()
    {
        QTest::addColumn<int>("convertButton");
        QTest::addColumn<int>("saveButton");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("saved");
        QTest::newRow("SD1 bare name gets .akt") << 3 << 4 << "points" << QString() << "points.akt";
        QTest::newRow("SD2 bare name gets .txt") << 5 << 6 << "points" << QString() << "points.txt";
        QTest::newRow("SD3 bare name gets .csv") << 7 << 8 << "points" << QString() << "points.csv";
        QTest::newRow("SD1 own extension kept") << 3 << 4 << "points.dat" << QString() << "points.dat";
        QTest::newRow("SD3 own extension kept") << 7 << 8 << "points.dat" << QString() << "points.dat";
        QTest::newRow("SD2 existing bare file replaced") << 5 << 6 << "points" << "points" << "points";
        QTest::newRow("SD2 bare name of a folder completed") << 5 << 6 << "points" << "points/" << "points.txt";
    }

    void typedNameIsCompleted()
    {
        QFETCH(int, convertButton);
        QFETCH(int, saveButton);
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QString, saved);
        if (existing.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(folder->path()).mkdir(existing));
        else if (!existing.isEmpty())
            writeFile(folder->filePath(existing), "old");
        probe->click(convertButton);

        probe->fileNamesToChoose = {folder->filePath(typed)};
        probe->click(saveButton);

        QVERIFY(probe->errorBoxes.empty());
        QVERIFY2(QFileInfo(folder->filePath(saved)).isFile(), qPrintable(saved));
        // Half the save button's number is its pane: 4 gives 2, 6 gives 3, 8 gives 4. The cast is
        // needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(fileBytes(folder->filePath(saved)).size(), qsizetype(probe->paneText(saveButton / 2).size()));
    }

    void completionOfPatternsWithoutPlainExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("completed");
        // A pattern gives its extension only in the plain form of one star, a point and letters.
        // For "*.*" and for a list of patterns the default passed as third argument is used, here
        // ".txt".
        QTest::newRow("any file takes the default extension") << "/x/points" << "*.*" << "/x/points.txt";
        QTest::newRow("pattern list takes the default extension") << "/x/points" << "*.akt;*.txt" << "/x/points.txt";
        QTest::newRow("plain pattern") << "/x/points" << "*.akt" << "/x/points.akt";
        QTest::newRow("trailing point is an extension") << "/x/points." << "*.akt" << "/x/points.";
        // The search for an extension must stop at the last slash, or the point in "x.y" would
        // leave the name without ".akt".
        QTest::newRow("point in the folder only") << "/x.y/points" << "*.akt" << "/x.y/points.akt";
    }

    void completionOfPatternsWithoutPlainExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(QString, completed);
        QCOMPARE(completedSaveName(name, pattern, QStringLiteral(".txt")), completed);
    }

    void dialogOffersTheFileAcceptedLast()
    {
        probe->click(5);
        const QString first = folder->filePath(QStringLiteral("first"));
        // One name serves three openings: the first takes it, the other two find the queue empty
        // and end as cancelled.
        probe->fileNamesToChoose = {first};
        probe->click(6);
        probe->click(6);  // cancelled: nothing chosen
        probe->click(6);

        QCOMPARE(probe->openedDialogs.size(), std::size_t{3});
        // The opening at index 0 has no accepted file to offer yet. Index 2 follows a cancelled
        // dialog and shows that cancelling does not make the window forget the file.
        for (std::size_t opening : {1, 2}) {
            const OpenedSaveDialog& dialog = probe->openedDialogs.at(opening);
            QCOMPARE(QDir(dialog.directory), QDir(folder->path()));
            // The completed name is remembered, "first.txt" and not the typed "first". value(0)
            // gives an empty string for an empty list, so a dialog without a selection fails the
            // comparison instead of ending the program.
            QCOMPARE(dialog.selectedFiles.value(0), folder->filePath(QStringLiteral("first.txt")));
        }
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("first.txt")});
    }

    void dialogsRememberTheirOwnFiles()
    {
        probe->click(3);
        probe->click(5);
        probe->fileNamesToChoose = {folder->filePath(QStringLiteral("a.akt"))};
        probe->click(4);
        probe->click(6);
        // Index 1 is the dialog of button 6, which gets no name and is cancelled. It may offer
        // nothing at all, but not the file accepted by button 4.
        QCOMPARE(probe->openedDialogs.at(1).selectedFiles.value(0).endsWith(QStringLiteral("a.akt")), false);
    }

    void cancelWritesNothingAndShowsNothing()
    {
        probe->click(7);
        probe->click(8);
        QCOMPARE(probe->openedDialogs.size(), std::size_t{1});
        QVERIFY(probe->errorBoxes.empty());
        QVERIFY(QDir(folder->path()).isEmpty());
    }

#ifndef _WIN32
    // A pipe that nobody reads would hold the window until someone did: the
    // save is refused at once, and the box says why.
    void pipeWithoutReaderIsRefusedWithTheReason()
    {
        const QString pipe = folder->filePath(QStringLiteral("points.fifo"));
        // The owner may read and write the pipe, so the refusal can come only from the absent
        // reader and not from its permissions.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        probe->click(3);
        probe->fileNamesToChoose = {pipe};
        probe->click(4);
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text,
                 boxText(QStringLiteral("Unable to create file \"%1\".").arg(pipe),
                         QStringLiteral("No such device or address")));
        QVERIFY(QFileInfo(pipe).exists());
    }

    // A reader that leaves in the middle of the list breaks the pipe: the
    // box says so, and the window goes on with its panes as they were.
    void pipeWhoseReaderLeavesMidwayIsReportedWithTheReason()
    {
        std::string source;
        // Every vertex gets a different first coordinate, from 2252858.7749 up to 2272857.7749, so
        // no two neighbours are equal.
        for (int vertex = 0; vertex < 20000; ++vertex)
            source += kelmora::testing::vertex_line(std::to_string(2252858 + vertex) + ".7749", "580841.6513") + "\r\n";
        probe->memo(1).contentToChange().set_text(source);
        probe->click(3);
        const std::string pane = probe->paneText(2);
        // A Linux pipe holds 65536 bytes by default. A list over four times that size cannot fit,
        // so the save is still writing when the reader leaves.
        QVERIFY(pane.size() > 4 * 65536);

        const QString pipe = folder->filePath(QStringLiteral("points.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // O_NONBLOCK lets the open return although no writer exists yet. The read end must be open
        // before the save click, or the save would be refused for want of a reader.
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        std::thread leavingReader([reader] {
            char start[100];
            // Waits at most 600 times 100 ms, one minute, so a save that writes nothing cannot
            // hang the test. After the first bytes, at most 100, the read end is closed and the
            // waiting write fails.
            for (int tries = 0; tries < 600; ++tries) {
                pollfd readable{reader, POLLIN, 0};
                ::poll(&readable, 1, 100);
                if (::read(reader, start, sizeof start) > 0)
                    break;
            }
            ::close(reader);
        });
        probe->fileNamesToChoose = {pipe};
        probe->click(4);
        // Joined before the first check, because a failing check returns at once and destroying a
        // thread that is still joinable ends the program.
        leavingReader.join();

        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        // This message does not name the file, so the reason carries the path in brackets.
        QCOMPARE(probe->errorBoxes.front().text,
                 boxText(QStringLiteral("Stream write error."), QStringLiteral("Broken pipe (%1)").arg(pipe)));
        QCOMPARE(probe->paneText(2), pane);
        QVERIFY(probe->button(4).isEnabled());
    }
#endif

    // Each place with the error its system gives for a new file in it; the
    // box shows that system's own words for the error.
    void failedSaveKeepsTheExistingFile_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "read-only" << systemReason(refused_access);
        QTest::newRow("folder nobody can create files in") << "proc" << systemReason(refused_access);
        QTest::newRow("missing folder") << "missing" << systemReason(missing_folder);
    }

    void failedSaveKeepsTheExistingFile()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QString target;
        QByteArray before;
        if (place == QLatin1String("read-only")) {
            QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("locked")));
            target = folder->filePath(QStringLiteral("locked/points.akt"));
            // The old list has to be written before the folder loses its write permission.
            writeFile(target, "the user's old list");
            QFile::setPermissions(folder->filePath(QStringLiteral("locked")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            // Tries the fault out first: root, for one, ignores these permission bits, and then
            // there is nothing to test.
            QFile probeFile(folder->filePath(QStringLiteral("locked/probe")));
            if (probeFile.open(QIODevice::WriteOnly)) {
                probeFile.remove();
                QSKIP("this user can write into read-only folders");
            }
        } else if (place == QLatin1String("proc")) {
            // Linux's /proc, where nobody creates files; under wine the root
            // of the current drive Z: is Linux's root.
            target = QStringLiteral("/proc/version");
            if (!QFileInfo::exists(target))
                QSKIP("no /proc here");
            // An ordinary user may not write the file there; root may, and
            // then finds that no new file can be made beside it. (The Windows
            // tests run under wine as root when the user nobody cannot reach
            // the build folder.)
            QFile existing(target);
            // Append opens without truncating, so trying leaves the content alone. If it succeeds,
            // the expected reason changes from refused access to a missing file.
            if (existing.open(QIODevice::WriteOnly | QIODevice::Append))
                reason = systemReason(missing_file);
        } else {
            target = folder->filePath(QStringLiteral("missing/points.akt"));
        }
        // For the missing folder this is the "<missing>" marker, so the later comparison shows
        // that the save made no file there.
        before = fileBytes(target);
        probe->click(3);
        const std::string pane = probe->paneText(2);

        probe->fileNamesToChoose = {target};
        probe->click(4);

        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text,
                 boxText(QStringLiteral("Unable to create file \"%1\".").arg(target), reason));
        QCOMPARE(fileBytes(target), before);
        QCOMPARE(probe->paneText(2), pane);
        QVERIFY(probe->button(4).isEnabled());
        if (place == QLatin1String("read-only")) {
            QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{QStringLiteral("points.akt")});
            // The write permission is given back so that the temporary folder can be removed with
            // its content.
            QFile::setPermissions(QFileInfo(target).path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                | QFileDevice::ExeOwner);
        }
    }

private:
    std::unique_ptr<MainWindowProbe> probe;
    std::unique_ptr<QTemporaryDir> folder;
};

// The window is made of widgets and needs a QApplication, which this macro creates when the test
// is built with Qt Widgets.
QTEST_MAIN(SavingTest)
#include "saving_test.moc"
