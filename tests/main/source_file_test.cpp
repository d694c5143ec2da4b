// SPDX-License-Identifier: GPL-3.0-or-later
// A file opened into the source pane: through the open dialog (Ctrl+O or the
// source pane's context menu) or dropped on the window, and the files the
// window refuses.

#include "conversion/platform/system_error.h"
#include "encoded_texts.h"
#include "main/source_file.h"
#include "main_window_probe.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using kelmora::testing::read_bytes;
using kelmora::testing::write_bytes;

// Feeds files to the source pane by dialog and by drop and checks that the window either takes the
// whole text or leaves everything as it was. Before each test row a new window converts its source
// into a MapCad list, so one save button is enabled. An opened file replaces the source and
// disables saving, whereas a refused or cancelled one changes neither. Files for the dialog are
// queued in the probe before the key or menu item is triggered; drops are sent to the window as
// events.
const std::string listOutput = "Команда: _list\r\n"
                               "Выберите объекты: найдено: 1\r\n"
                               "                  LWPOLYLINE  Слой: \"0\"\r\n"
                               "                   Метка = 2a3\r\n"
                               "          в точке  X=10.0000  Y=20.0000  Z=   0.0000\r\n"
                               "Нажмите ENTER для продолжения:\r\n"
                               "          в точке  X=30.0000  Y=40.0000  Z=   0.0000\r\n";
// The second coordinate comes first and trailing zeros go, so X=10.0000 Y=20.0000 becomes "20
// 10". The prompt to press ENTER between the two vertices must not end the list.
const std::string listOutputMapcad = "  \r\n  \r\n  20  10\r\n  40  30\r\n";

// The path is read as UTF-8, which matters for the Cyrillic file name below.
QString qt(const std::string& path)
{
    return QString::fromStdString(path);
}

// As a file manager drops: the drag enters the window, then drops on it.
void drop(QWidget& window, const QList<QUrl>& urls)
{
    // The events keep a pointer to this object and do not copy it, so it has to outlive both;
    // sendEvent returns only after the event has been handled.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(500, 150);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A real drag that is refused on entering never leads to a drop, so the drop is sent only
    // after the window has accepted.
    QVERIFY(enter.isAccepted());
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// Finds the item in a newly built context menu, or gives null if the pane's menu has none. The
// menu belongs to the caller and is deleted on return, so an action handed back must be owned by
// something that lives longer than the menu.
QAction* openItem(Pane& pane)
{
    const std::unique_ptr<QMenu> menu(pane.createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        // Looked up by object name, so the visible text can be checked separately by the test.
        if (action->objectName() == QLatin1String("openFile"))
            return action;
    }
    return nullptr;
}

}  // namespace

class SourceFileTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        probe = std::make_unique<MainWindowProbe>();
        // Ctrl+O is the window's key: it works while the window is active.
        QApplication::setActiveWindow(&probe->window());
        // The windowing system activates a window in its own time; a key sent earlier might not
        // reach the shortcut.
        QVERIFY(QTest::qWaitForWindowActive(&probe->window()));
        // A MapCad list that can be saved: opening a file makes it unsaveable,
        // refusing one leaves it as it is.
        probe->click(3);
        QVERIFY(probe->saveButtonsEnabled(true, false, false));
    }
    void cleanup() { probe.reset(); }

    void ctrlOOpensAWindows1251LogThroughTheDialog()
    {
        const std::string log = folder.file("polyline.log");
        write_bytes(log, kelmora::testing::windows_1251(listOutput));
        probe->filesToOpen = {qt(log)};
        // Kept to show that opening a file leaves the old list visible in its pane, although it
        // can no longer be saved.
        const std::string mapcadBefore = probe->paneText(2);

        // Sent to the source pane, which has to let the key through to the window.
        QTest::keyClick(&probe->memo(1), Qt::Key_O, Qt::ControlModifier);

        QCOMPARE(probe->openDialogs.size(), std::size_t(1));
        const OpenedOpenDialog& dialog = probe->openDialogs.front();
        QCOMPARE(dialog.title, QStringLiteral("Открыть файл"));
        QCOMPARE(dialog.nameFilters, QStringList({QStringLiteral("Текст и журналы AutoCAD (*.txt *.log)"),
                                                  QStringLiteral("Все файлы (*)")}));
        QCOMPARE(dialog.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(dialog.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(probe->paneText(1), listOutput);
        // Checks the text as displayed: a wrong decoding of the Cyrillic letters would show here
        // in the second line.
        QCOMPARE(probe->shownText(1).split(u'\n').at(1), QStringLiteral("Выберите объекты: найдено: 1"));
        QVERIFY(probe->saveButtonsEnabled(false, false, false));
        QCOMPARE(probe->paneText(2), mapcadBefore);
        QVERIFY(probe->refusalBoxes.empty());

        probe->click(3);
        QCOMPARE(probe->paneText(2), listOutputMapcad);
    }

    void cancellingTheDialogChangesNothing()
    {
        const std::string source = probe->paneText(1);
        // No file is queued, so the dialog ends as cancelled. The key goes to the window itself
        // this time, not to the pane.
        QTest::keyClick(&probe->window(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(probe->openDialogs.size(), std::size_t(1));
        QCOMPARE(probe->paneText(1), source);
        QVERIFY(probe->saveButtonsEnabled(true, false, false));
    }

    void onlyTheSourcePanesMenuOpensAFile()
    {
        QAction* item = openItem(probe->memo(1));
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), QStringLiteral("Открыть файл…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        for (int pane : {2, 3, 4})
            QVERIFY(openItem(probe->memo(pane)) == nullptr);

        const std::string file = folder.file("list.txt");
        // The two leading bytes are the byte order mark of little-endian UTF-16; the list follows
        // in that encoding.
        write_bytes(file, "\xFF\xFE" + kelmora::testing::le(listOutput));
        probe->filesToOpen = {qt(file)};
        item->trigger();
        QCOMPARE(probe->paneText(1), listOutput);
    }

    void aDroppedFileIsOpenedWithoutTheDialog()
    {
        const std::string file = folder.file("копия.txt");
        // The same list in big-endian UTF-16 with its mark. The Cyrillic file name also has to
        // survive the way through a URL and back.
        write_bytes(file, "\xFE\xFF" + kelmora::testing::be(listOutput));
        drop(probe->window(), {QUrl::fromLocalFile(qt(file))});
        QVERIFY(probe->openDialogs.empty());
        QCOMPARE(probe->paneText(1), listOutput);
        QVERIFY(probe->saveButtonsEnabled(false, false, false));
    }

    void aFileTheWindowCannotTakeIsRefused_data()
    {
        QTest::addColumn<QList<QUrl>>("dropped");
        QTest::addColumn<QString>("reason");
        // Never created, so that reading it fails.
        const std::string missing = folder.file("missing.txt");
        const std::string odd = folder.file("odd.txt");
        write_bytes(odd, "\xFF\xFE" + kelmora::testing::le(listOutput + "1 2") + "3");
        const std::string huge = folder.file("huge.log");
        write_bytes(huge, "");
        // Sets the length to one byte over the limit without writing the content.
        std::filesystem::resize_file(huge, largestSourceFile + 1);
        const auto url = [](const std::string& path) { return QUrl::fromLocalFile(qt(path)); };
        const auto shown = [](const std::string& path) { return QDir::toNativeSeparators(qt(path)); };

        QTest::newRow("a folder") << QList<QUrl>{url(folder.path().string())}
                                  << QStringLiteral("«%1» — папка, а не файл. Откройте файл с текстом из AutoCAD.")
                                         .arg(shown(folder.path().string()));
        QTest::newRow("a file that cannot be read")
            << QList<QUrl>{url(missing)}
            << QStringLiteral("Не удалось прочитать файл «%1».\n\n%2")
                   .arg(shown(missing),
                        QString::fromStdString(kelmora::platform::system_error_text(
                            std::make_error_code(std::errc::no_such_file_or_directory))));
        // Neither file could be opened alone either, yet the message must be about their number,
        // so the count has to be judged before the files.
        QTest::newRow("two files") << QList<QUrl>{url(odd), url(missing)}
                                   << QStringLiteral("Перетащите один файл: окно открывает файлы по одному.");
        // The address has no local path, so the message quotes it as it was dropped.
        QTest::newRow("a page on the web") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/list.txt"))}
                                           << QStringLiteral("«https://example.org/list.txt» — не файл на этом компьютере.");
        QTest::newRow("larger than the window holds")
            << QList<QUrl>{url(huge)}
            << QStringLiteral("Файл «%1» больше 256 МБ: окно такой текст не вместит. Преобразуйте его программой "
                              "kelmora-convert.")
                   .arg(shown(huge));
#ifndef _WIN32
        // Opening a pipe that nobody writes would hold the window until somebody does.
        const std::string pipe = folder.file("pipe.log");
        QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
        QTest::newRow("a pipe")
            << QList<QUrl>{url(pipe)}
            << QStringLiteral("«%1» — не обычный файл, а канал, устройство или гнездо. Откройте файл с текстом из AutoCAD.")
                   .arg(shown(pipe));
#endif
        QTest::newRow("text that cannot be decoded")
            << QList<QUrl>{url(odd)}
            << QStringLiteral("Файл «%1» не читается как текст.\n\nСтрока 8: текст в UTF-16 с нечётным числом "
                              "байтов: последний байт не знак.")
                   .arg(shown(odd));
    }

    void aFileTheWindowCannotTakeIsRefused()
    {
        QFETCH(QList<QUrl>, dropped);
        QFETCH(QString, reason);
        const std::string source = probe->paneText(1);
        drop(probe->window(), dropped);
        QCOMPARE(probe->refusalBoxes.size(), std::size_t(1));
        QCOMPARE(probe->refusalBoxes.front().text, reason);
        // The box takes the program's name as its title, here that of the test program.
        QCOMPARE(probe->refusalBoxes.front().title, QStringLiteral("source_file_test"));
        // The user has to answer the box, so it must not appear under a busy cursor.
        QVERIFY(!probe->refusalBoxes.front().busyCursor);
        // A refusal is no file error of the kind that offers to go on or kill the program, so it
        // must not show up among those boxes.
        QVERIFY(probe->errorBoxes.empty());
        QCOMPARE(probe->paneText(1), source);
        QVERIFY(probe->saveButtonsEnabled(true, false, false));
    }

    void aFolderChosenInTheDialogIsRefused()
    {
        // The probe hands over the folder although the dialog asks for an existing file, so the
        // window itself has to refuse it, as it does for a drop.
        probe->filesToOpen = {qt(folder.path().string())};
        QTest::keyClick(&probe->window(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(probe->refusalBoxes.size(), std::size_t(1));
        QVERIFY(probe->refusalBoxes.front().text.contains(QStringLiteral("папка")));
        QVERIFY(probe->saveButtonsEnabled(true, false, false));
    }

private:
    // Lives as long as the test object and not just for one row: QtTest runs a _data function
    // before init, and the one here already writes files and puts their paths into the rows.
    kelmora::testing::TempFolder folder;
    std::unique_ptr<MainWindowProbe> probe;
};

QTEST_MAIN(SourceFileTest)
#include "source_file_test.moc"
