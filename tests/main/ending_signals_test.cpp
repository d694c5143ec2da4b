// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM or SIGHUP to the running window program ends its event
// loop, as closing the main window does, and the window then removes its
// scratch folder with the copies of the user's data in it.

#include "main_window_probe.h"
#include "temp_folder.h"
#include "termination_watch.h"

#include <QtTest>

#include <csignal>
#include <filesystem>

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
};

QTEST_MAIN(EndingSignalsTest)
#include "ending_signals_test.moc"
