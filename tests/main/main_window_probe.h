// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a TfMain as a user would and stands in for its modal windows: the
// save dialog answers with the next queued file name, the error box records
// what it would show and answers OK (or Cancel when told to); the open dialog
// answers with the next queued file to open, and the box that refuses a file
// records what it would show.

#include "main/pane.h"
#include "main/tf_main.h"
#include "sample_source.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>

// Whether the busy cursor showed while the window waited for the user.
inline bool busyCursorShows()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

struct ShownErrorBox {
    QString title;
    QString text;
    bool busyCursor = false;
};

struct OpenedSaveDialog {
    QString title;
    QStringList nameFilters;
    QString directory;
    QStringList selectedFiles;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = true;
    bool busyCursor = false;
};

struct OpenedOpenDialog {
    QString title;
    QStringList nameFilters;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

class MainWindowProbe {
public:
    MainWindowProbe() : window_(std::make_unique<TfMain>())
    {
        window_->setErrorBox([this](const QString& title, const QString& text) {
            errorBoxes.push_back({title, text, busyCursorShows()});
            return answerOk;
        });
        window_->setSaveDialogRunner([this](QFileDialog& dialog) {
            openedDialogs.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.directory().absolutePath(),
                                     dialog.selectedFiles(), dialog.acceptMode(),
                                     !dialog.testOption(QFileDialog::DontConfirmOverwrite), busyCursorShows()});
            return fileNamesToChoose.isEmpty() ? QString() : fileNamesToChoose.takeFirst();
        });
        window_->setOpenDialogRunner([this](QFileDialog& dialog) {
            openDialogs.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.acceptMode(), dialog.fileMode()});
            return filesToOpen.isEmpty() ? QString() : filesToOpen.takeFirst();
        });
        window_->setRefusalBox([this](const QString& title, const QString& text) {
            refusalBoxes.push_back({title, text, busyCursorShows()});
        });
        window_->setProgramEnd([this] { ++programEnds; });
        window_->show();
    }

    TfMain& window() { return *window_; }

    QPushButton& button(int number) const
    {
        auto* found = window_->findChild<QPushButton*>(QStringLiteral("Button%1").arg(number));
        Q_ASSERT(found != nullptr);
        return *found;
    }

    Pane& memo(int number) const
    {
        auto* found = window_->findChild<Pane*>(QStringLiteral("Memo%1").arg(number));
        Q_ASSERT(found != nullptr);
        return *found;
    }

    const std::string& paneText(int number) const { return memo(number).content().text(); }

    // What the pane shows, its lines joined by "\n".
    QString shownText(int number) const
    {
        const Pane& pane = memo(number);
        QStringList lines;
        for (std::size_t line = 0; line < pane.lineCount(); ++line)
            lines.append(pane.lineText(line));
        return lines.join(u'\n');
    }

    void click(int buttonNumber) const { QTest::mouseClick(&button(buttonNumber), Qt::LeftButton); }

    bool saveButtonsEnabled(bool mapcad, bool text, bool sheet) const
    {
        return button(4).isEnabled() == mapcad && button(6).isEnabled() == text && button(8).isEnabled() == sheet;
    }

    std::vector<ShownErrorBox> errorBoxes;
    std::vector<OpenedSaveDialog> openedDialogs;
    QStringList fileNamesToChoose;
    std::vector<OpenedOpenDialog> openDialogs;
    QStringList filesToOpen;
    std::vector<ShownErrorBox> refusalBoxes;
    bool answerOk = true;
    int programEnds = 0;

private:
    std::unique_ptr<TfMain> window_;
};

// The eight sample vertices as the MapCad list gives them, after its two
// header lines.
inline constexpr std::string_view mapcadHeader = "  \r\n  \r\n";
inline const std::string sampleMapcadLines(kelmora::testing::sample_mapcad_list.substr(mapcadHeader.size()));
