// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion that runs out of memory: the error box says so, the
// conversion ends with its save button disabled, so that nothing unfinished
// can be saved, and the window goes on to convert the next source. Run in a
// forked child whose address space is limited to a little more than it
// holds; meaningless under AddressSanitizer, which reserves terabytes.

#include "child_process.h"
#include "main_window_probe.h"

#include <QtTest>

#include <fstream>
#include <unistd.h>

namespace {

constexpr long mib = 1024 * 1024;

long addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

class OutOfMemoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aConversionOutOfMemorySaysSoAndTheWindowGoesOn()
    {
        if (kelmora::testing::sanitized)
            QSKIP("AddressSanitizer reserves more address space than any limit here");
        MainWindowProbe probe;
        std::string source;
        while (source.size() < 48 * mib)
            source += kelmora::testing::sample_source().text();
        probe.memo(1).contentToChange().set_text(std::move(source));
        probe.memo(1).showContent();

        // The list alone would take more than the 16 MiB left.
        const auto limits = kelmora::testing::address_space_limit(addressSpaceInUse() + 16 * mib);
        const auto result = kelmora::testing::run_in_child(limits, [&] {
            probe.click(5);
            std::string report = probe.errorBoxes.size() == 1 ? probe.errorBoxes.front().text.toStdString() : "no box";
            report += probe.button(6).isEnabled() ? "|enabled" : "|disabled";
            probe.memo(1).contentToChange().set_text(kelmora::testing::sample_source().text());
            probe.click(5);
            report += "|" + std::to_string(probe.errorBoxes.size());
            report += probe.button(6).isEnabled() ? "|enabled" : "|disabled";
            return report;
        });

        QCOMPARE(result.signal, 0);
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(QString::fromStdString(result.report),
                 QStringLiteral("Out of memory.\n\nPress OK to ignore and risk data corruption.\n"
                                "Press Cancel to kill the program.|disabled|1|enabled"));
    }
};

QTEST_MAIN(OutOfMemoryWindowTest)
#include "out_of_memory_window_test.moc"
