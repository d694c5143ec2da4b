// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts read in Russian, as the rest of the window: the panes' menu,
// the buttons of the error box and Qt's own save dialog.

#include "main/error_box.h"
#include "main/save_dialog.h"
#include "window_common/qt_translation.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Installs the translation once, then compares texts with their Russian wording, partly by asking
// the translator directly and partly by reading the widgets. A text without a translation comes
// back in English, so a missing entry shows as a failed comparison.
class RussianQtTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests; if it fails, Qt Test does not run them.
    void initTestCase() { QVERIFY(installQtTranslation(*qApp)); }

    void thePanesMenuIsRussian()
    {
        // The context and the source text, with its "&", are the key of the lookup and must match
        // Qt's own exactly.
        QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Копировать"));
        QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "Select All"), QStringLiteral("Выделить всё"));
    }

    void theErrorBoxButtonsAreRussian()
    {
        const auto box = makeErrorBox(nullptr, errorBoxTitle(), QStringLiteral("Invalid input."));
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    }

    void QtsSaveDialogIsRussian()
    {
        QFileDialog dialog;
        // Only Qt's own dialog has its labels as child widgets; a native one would leave nothing
        // to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        // On failure the message lists the labels that were found.
        QVERIFY2(labels.contains(QStringLiteral("&Имя файла:")), qPrintable(labels.join(", ")));
        QVERIFY2(labels.contains(QStringLiteral("Типы файлов:")), qPrintable(labels.join(", ")));
        // The third argument is part of the key as well.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                 QStringLiteral("Папка"));
    }

    void theSaveDialogsTitleIsQtsRussianOne()
    {
        SaveDialog saveDialog(QStringLiteral("MapCad"), QStringLiteral("*.akt"), QStringLiteral(".akt"), nullptr);
        QString title;
        // The callback gets the dialog ready made, reads its title and returns no file name.
        saveDialog.askFileName(nullptr, [&title](QFileDialog& dialog) {
            title = dialog.windowTitle();
            return QString();
        });
        QCOMPARE(title, QStringLiteral("Сохранить как"));
    }
};

QTEST_MAIN(RussianQtTextsTest)
#include "russian_qt_texts_test.moc"
