// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM or SIGHUP to the running window program ends its event
// loop, as closing the main window does, and the window then removes its
// scratch folder with the copies of the user's data in it; also while a save
// waits for a pipe's reader.

#include "app/termination_watch.h"
#include "main_window_probe.h"
#include "temp_folder.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class EndingSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void theEventLoopEndsAndTheScratchFolderGoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void theEventLoopEndsAndTheScratchFolderGoes()
    {
        QFETCH(int, signal);
        const kelmora::testing::TempFolder temp;
        qputenv("TMPDIR", QByteArray::fromStdString(temp.path().string()));
        const TerminationWatch watch;
        auto probe = std::make_unique<MainWindowProbe>();
        probe->click(3);
        QVERIFY(probe->errorBoxes.empty());
        QVERIFY(!std::filesystem::is_empty(temp.path()));

        QTimer::singleShot(0, [signal] { std::raise(signal); });
        // Only a guard against a loop that never ends, not a time limit.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);

        probe.reset();
        qunsetenv("TMPDIR");
        QVERIFY(std::filesystem::is_empty(temp.path()));
    }

    // A save into a pipe whose reader takes nothing waits for it, and a
    // request to end comes meanwhile: the save gives up with its error and
    // the event loop ends as above.
    void aSaveWaitingForAStalledReaderEndsOnSignal()
    {
        const kelmora::testing::TempFolder temp;
        qputenv("TMPDIR", QByteArray::fromStdString(temp.path().string()));
        const TerminationWatch watch;
        auto probe = std::make_unique<MainWindowProbe>();
        std::string source;
        while (source.size() < 400000)
            source += kelmora::testing::sample_source().text();
        probe->memo(1).contentToChange().set_text(source);
        probe->click(3);
        QVERIFY(probe->errorBoxes.empty());

        const std::string fifo = temp.file("points.fifo");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const int stalledReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(stalledReader >= 0);
        const int capacity = ::fcntl(stalledReader, F_GETPIPE_SZ);
        QVERIFY(capacity > 0);
        QVERIFY(probe->paneText(2).size() > static_cast<std::size_t>(capacity));
        // Once the pipe is full the save can only wait.
        std::thread requester([&] {
            int waiting = 0;
            while (::ioctl(stalledReader, FIONREAD, &waiting) == 0 && waiting < capacity)
                std::this_thread::yield();
            ::kill(::getpid(), SIGTERM);
        });
        probe->fileNamesToChoose << QString::fromStdString(fifo);
        probe->click(4);
        requester.join();
        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text.section(u'\n', 0, 0), QStringLiteral("Stream write error."));

        // Only a guard against a loop that never ends, not a time limit.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        ::close(stalledReader);
        probe.reset();
        qunsetenv("TMPDIR");
        QVERIFY(std::filesystem::remove(fifo));
        QVERIFY(std::filesystem::is_empty(temp.path()));
    }
};

QTEST_MAIN(EndingSignalsTest)
#include "ending_signals_test.moc"
