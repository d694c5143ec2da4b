// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion whose scratch disk fills up midway, after its first scratch
// file was written: the pane keeps an unfinished list, so its save button
// must not offer to write it over the user's file.

#include "main_window_probe.h"
#include "temp_folder.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// The source: 5,000 lines "1 2 3" (35,000 bytes). Its first scratch file fits
// under the limit; a later pass writes a longer file and runs into it.
std::string shortVertexLines()
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "1 2 3\r\n";
    return text;
}

// Writes past `bytes` fail as on a full disk while the object lives.
class DiskFullPast {
public:
    explicit DiskFullPast(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullPast()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    DiskFullPast(const DiskFullPast&) = delete;
    DiskFullPast& operator=(const DiskFullPast&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

}  // namespace

class FullScratchDiskTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        scratchBase = std::make_unique<kelmora::testing::TempFolder>();
        qputenv("TMPDIR", QByteArray::fromStdString(scratchBase->path().string()));
        probe = std::make_unique<MainWindowProbe>();
    }

    void cleanup()
    {
        probe.reset();
        qunsetenv("TMPDIR");
        scratchBase.reset();
    }

    void aConversionThatFailsMidwayDisablesItsSaveButton_data()
    {
        QTest::addColumn<int>("goodButton");
        QTest::addColumn<int>("failingButton");
        QTest::addColumn<int>("saveButton");
        QTest::addColumn<int>("memo");
        QTest::addColumn<QString>("error");
        QTest::newRow("MapCad") << 3 << 3 << 4 << 2 << "Disk Full.";
        QTest::newRow("clipboard export after a MapCad conversion") << 3 << 9 << 4 << 2 << "Disk Full.";
        QTest::newRow("numbered text") << 5 << 5 << 6 << 3 << "Stream write error.";
        QTest::newRow("spreadsheet") << 7 << 7 << 8 << 4 << "Stream write error.";
    }

    void aConversionThatFailsMidwayDisablesItsSaveButton()
    {
        QFETCH(int, goodButton);
        QFETCH(int, failingButton);
        QFETCH(int, saveButton);
        QFETCH(int, memo);
        QFETCH(QString, error);
        probe->memo(1).contentToChange().set_text(shortVertexLines());
        probe->click(goodButton);
        QVERIFY(probe->errorBoxes.empty());
        QVERIFY(probe->button(saveButton).isEnabled());
        const std::string goodList = probe->paneText(memo);

        {
            const DiskFullPast full(80000);
            probe->click(failingButton);
        }

        QCOMPARE(probe->errorBoxes.size(), std::size_t{1});
        QCOMPARE(probe->errorBoxes.front().text.section(u'\n', 0, 0), error);
        // The system's reason and the scratch file under the message.
        const QString reason = probe->errorBoxes.front().text.section(u'\n', 2, 2);
        QVERIFY2(reason.startsWith(QStringLiteral("File too large (")) && reason.endsWith(u')'), qPrintable(reason));
        QVERIFY(probe->paneText(memo) != goodList);
        QVERIFY(!probe->button(saveButton).isEnabled());
    }

private:
    std::unique_ptr<kelmora::testing::TempFolder> scratchBase;
    std::unique_ptr<MainWindowProbe> probe;
};

QTEST_MAIN(FullScratchDiskTest)
#include "full_scratch_disk_test.moc"
