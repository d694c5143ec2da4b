// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a result under faults: a read-only folder or file, a folder in the
// file's place, a full disk, a pipe without reader. Each shows its error,
// leaves the file that was there byte for byte as it was and no temporary
// file beside it, and the next save works again. Faults are staged in forked
// children.

#include "child_process.h"
#include "conversion/errors/io_error.h"
#include "main/result_file.h"
#include "temp_folder.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using kelmora::testing::ChildLimits;
using kelmora::testing::run_in_child;

const kelmora::PaneText savedList("       1\r\n       1    580841.651   2252858.775     0.000\r\n");

// Runs the save in a child; returns the error message, or "saved".
QString saveInChild(const QString& path, const ChildLimits& limits)
{
    const auto result = run_in_child(limits, [&] {
        try {
            saveResultFile(savedList, path);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("saved");
    });
    return QString::fromStdString(result.report);
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder = std::make_unique<kelmora::testing::TempFolder>();
        ::chmod(folder->path().c_str(), 0777);
        path = QString::fromStdString(folder->file("points.txt"));
        kelmora::testing::write_bytes(path.toStdString(), "the user's points");
    }

    void cleanup() { folder.reset(); }

    void readOnlyPlacesKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("read-only file") << "file";
    }

    void readOnlyPlacesKeepTheOldFile()
    {
        QFETCH(QString, fault);
        if (!kelmora::testing::can_run_as_ordinary_user())
            QSKIP("read-only places need an ordinary user, which only root can become here");
        if (fault == "folder")
            ::chmod(folder->path().c_str(), 0755);
        else
            ::chmod(path.toLocal8Bit().constData(), 0444);

        QCOMPARE(saveInChild(path, kelmora::testing::ordinary_user()), "Unable to create file \"" + path + "\"");
        QCOMPARE(kelmora::testing::read_bytes(path.toStdString()), std::string("the user's points"));
        QCOMPARE(namesIn(QString::fromStdString(folder->path().string())), QStringList{"points.txt"});

        ::chmod(folder->path().c_str(), 0777);
        ::chmod(path.toLocal8Bit().constData(), 0666);
        QCOMPARE(saveInChild(path, kelmora::testing::ordinary_user()), QStringLiteral("saved"));
        QCOMPARE(kelmora::testing::read_bytes(path.toStdString()), savedList.text());
    }

    void aFolderInTheFilesPlaceIsLeftAlone()
    {
        QFile::remove(path);
        QVERIFY(QDir().mkdir(path));
        kelmora::testing::write_bytes(folder->file("points.txt/inside.txt"), "kept");
        try {
            saveResultFile(savedList, path);
            QFAIL("the save reported success");
        } catch (const kelmora::PaneFileError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Unable to create file \"" + path + "\"");
        }
        QCOMPARE(kelmora::testing::read_bytes(folder->file("points.txt/inside.txt")), std::string("kept"));
        QCOMPARE(namesIn(QString::fromStdString(folder->path().string())), QStringList{"points.txt"});

        QVERIFY(QDir(path).removeRecursively());
        saveResultFile(savedList, path);
        QCOMPARE(kelmora::testing::read_bytes(path.toStdString()), savedList.text());
    }

    void aFullDiskKeepsTheOldFile()
    {
        QCOMPARE(saveInChild(path, kelmora::testing::file_size_limit(16)), QStringLiteral("Stream write error"));
        QCOMPARE(kelmora::testing::read_bytes(path.toStdString()), std::string("the user's points"));
        QCOMPARE(namesIn(QString::fromStdString(folder->path().string())), QStringList{"points.txt"});

        QCOMPARE(saveInChild(path, ChildLimits{}), QStringLiteral("saved"));
        QCOMPARE(kelmora::testing::read_bytes(path.toStdString()), savedList.text());
    }

    // A pipe chosen in the dialog gets the list, as a shell redirection
    // would give it, and stays a pipe; a list longer than the pipe holds
    // waits for its reader. A second writer of the test's own keeps the pipe
    // open until the save is over, so that the reader sees its end only then.
    void aPipeGetsTheListAndStaysAPipe()
    {
        const std::string fifo = folder->file("points.fifo");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(readEnd >= 0);
        QCOMPARE(::fcntl(readEnd, F_SETFL, 0), 0);
        const int heldOpen = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        QVERIFY(heldOpen >= 0);
        std::string received;
        std::thread reader([&] {
            char chunk[4096];
            for (ssize_t count; (count = ::read(readEnd, chunk, sizeof chunk)) > 0;)
                received.append(chunk, static_cast<std::size_t>(count));
        });
        std::string longList;
        while (longList.size() < 300000)
            longList += savedList.text();
        saveResultFile(kelmora::PaneText(longList), QString::fromStdString(fifo));
        ::close(heldOpen);
        reader.join();
        ::close(readEnd);
        QCOMPARE(received.size(), longList.size());
        QVERIFY(received == longList);
        struct stat info {};
        QCOMPARE(::lstat(fifo.c_str(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // A pipe that no program reads would hold the window until one came.
    void aPipeWithoutReaderIsRefusedAtOnce()
    {
        const std::string fifo = folder->file("points.fifo");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        try {
            saveResultFile(savedList, QString::fromStdString(fifo));
            QFAIL("the save reported success");
        } catch (const kelmora::PaneFileError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Unable to create file \"" + QString::fromStdString(fifo) + "\"");
            QCOMPARE(error.detail(), std::string("No such device or address"));
        }
        struct stat info {};
        QCOMPARE(::lstat(fifo.c_str(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QCOMPARE(namesIn(QString::fromStdString(folder->path().string())), (QStringList{"points.fifo", "points.txt"}));
    }

private:
    std::unique_ptr<kelmora::testing::TempFolder> folder;
    QString path;
};

QTEST_GUILESS_MAIN(SaveFaultsTest)
#include "save_faults_test.moc"
