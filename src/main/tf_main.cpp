// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/tf_main.h"

#include "conversion/errors/io_error.h"
#include "conversion/passes/pass_conversion.h"
#include "guide/tf_guide.h"
#include "main/busy_cursor.h"
#include "main/clipboard_text.h"
#include "main/error_box.h"
#include "main/pane.h"
#include "main/result_file.h"
#include "main/source_file.h"
#include "window_common/enter_presses_buttons.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>

// Runs the main window's work: clicks, the open action and drops pass through runHandler, which
// catches a handler's error, shows the panes again and only then reports it. Opened, dropped and
// imported text enters by takeSourceText, which disables the save buttons; makeList converts the
// source pane into a list's pane and enables that list's button again. In the constructor the
// controls must be made before they are placed, filled and connected. The dialog runners, boxes
// and program end set here are defaults that the setters may replace.
TfMain::TfMain(QWidget* parent) : QWidget(parent)
{
    createControls();
    placeControls();
    setStartContents();
    setTabSequence();
    connectButtons();
    // Needs the buttons that createControls made: they are looked up here, once.
    pressFocusedButtonsWithEnter(*this);

    runSaveDialog_ = runFileDialog;
    runOpenDialog_ = runFileDialog;
    errorBox_ = [this](const QString& title, const QString& text) { return askIgnoreError(this, title, text); };
    refusalBox_ = [this](const QString& title, const QString& text) { QMessageBox::warning(this, title, text); };
    // std::_Exit runs no destructors, so the scratch folder has to be removed by hand first.
    endProgram_ = [this] {
        scratch_.remove();
        std::_Exit(EXIT_SUCCESS);
    };
}

TfMain::~TfMain() = default;

void TfMain::connectButtons()
{
    const auto bind = [this](QPushButton* button, void (TfMain::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { runClickHandler(handler); });
    };
    bind(helpButton, &TfMain::showGuide);
    bind(importButton, &TfMain::importClipboard);
    // The lambdas keep a reference to the element of fileLists_, not to a local, so it stays valid
    // after the loop, as long as the window lives.
    for (FileList& list : fileLists_) {
        connect(list.makeButton, &QPushButton::clicked, this, [this, &list] { runHandler([this, &list] { makeList(list); }); });
        connect(list.saveButton, &QPushButton::clicked, this, [this, &list] { runHandler([this, &list] { saveList(list); }); });
    }
    bind(clipboardButton, &TfMain::copyClipboardList);
    connect(openFileAction_, &QAction::triggered, this, [this] { runClickHandler(&TfMain::openSourceFile); });
}

void TfMain::runClickHandler(void (TfMain::*handler)())
{
    runHandler([this, handler] { (this->*handler)(); });
}

// Qt's event loop must never see an exception: the error ends the handler here.
void TfMain::runHandler(const std::function<void()>& handler)
{
    // Kept outside the block below, so that the busy cursor object is gone and the panes are shown
    // before the error box opens.
    std::optional<ReportedError> error;
    {
        const BusyCursor busy;
        try {
            handler();
        } catch (const kelmora::IoError& failure) {
            // A fault in a row is worded from its line, kind and object type; other errors bring
            // their own detail.
            const QString detail = failure.row_fault() != kelmora::RowFault::none
                                       ? rowFaultDetail(failure.source_line(), failure.row_fault(), failure.object_type())
                                       : QString::fromStdString(failure.detail());
            error = ReportedError{QString::fromUtf8(failure.what()), detail, failure.source_line()};
        } catch (const kelmora::PaneFileError& failure) {
            error = ReportedError{QString::fromUtf8(failure.what()), QString::fromStdString(failure.detail()), 0};
        } catch (const kelmora::UnconfirmedSaveError& failure) {
            error = ReportedError{QString::fromStdString(failure.window_message()),
                                  QString::fromStdString(failure.detail()), 0};
        } catch (const std::bad_alloc&) {
            error = ReportedError{QStringLiteral("Out of memory"), {}, 0};
        } catch (const std::exception& failure) {
            // Must stay after std::bad_alloc, which derives from std::exception: placed earlier,
            // it would catch that too, and the box would show what() instead of "Out of memory".
            error = ReportedError{QString::fromUtf8(failure.what()), {}, 0};
        }
        showPanes();
    }
    if (error)
        reportError(*error);
}

void TfMain::showPanes()
{
    sourcePane->showContent();
    for (const FileList& list : fileLists_)
        list.pane->showContent();
}

// A conversion that stops at a line of the source names it and says why, a
// file error gives the system's reason; once the user has read the box, the
// source pane shows the line selected.
void TfMain::reportError(const ReportedError& error)
{
    if (!errorBox_(errorBoxTitle(), errorBoxText(error.message, error.detail))) {
        // The default end does not come back, but one given to setProgramEnd may, hence the return
        // after it.
        endProgram_();
        return;
    }
    if (error.sourceLine != 0)
        sourcePane->selectLine(error.sourceLine - 1);
}

void TfMain::convertInPasses(kelmora::ListKind kind, Pane& resultPane)
{
    kelmora::convert_in_passes(kind, sourcePane->content(), resultPane.contentToChange(), scratch_);
}

// A conversion that stops midway leaves an unfinished list in its pane: its
// save button stays disabled until a conversion completes.
void TfMain::makeList(FileList& list)
{
    list.saveButton->setEnabled(false);
    convertInPasses(list.kind, *list.pane);
    list.saveButton->setEnabled(true);
}

void TfMain::saveList(const FileList& list)
{
    QString fileName;
    {
        // The inner block ends this object as soon as the dialog closes, before the file is
        // written.
        const NormalCursorWhileAsking asking;
        fileName = list.saveDialog->askFileName(this, runSaveDialog_);
    }
    // An empty name means that no file was chosen; nothing is written and no error is shown.
    if (fileName.isEmpty())
        return;
    saveResultFile(list.pane->content(), fileName);
}

void TfMain::showGuide()
{
    // Null until setGuideWindow is called; Help does nothing then.
    if (fGuide != nullptr)
        fGuide->showOver(*this);
}

// The one way text comes into the source pane: the earlier results stay in
// sight, but cannot be saved until they are made again.
void TfMain::takeSourceText(std::string text)
{
    // Only the content changes here; runHandler shows the panes once the handler is over.
    sourcePane->contentToChange().set_text(std::move(text));
    for (const FileList& list : fileLists_)
        list.saveButton->setEnabled(false);
}

void TfMain::openSourceFile()
{
    QString path;
    {
        const NormalCursorWhileAsking asking;
        path = openDialog_->askFileName(this, runOpenDialog_);
    }
    if (!path.isEmpty())
        loadSourceFile(path);
}

void TfMain::openDroppedFiles(const QList<QUrl>& urls)
{
    if (urls.size() != 1)
        refuse(severalFilesRefusal());
    else if (!urls.constFirst().isLocalFile())
        refuse(notAFileRefusal(urls.constFirst().toDisplayString()));
    else
        loadSourceFile(urls.constFirst().toLocalFile());
}

void TfMain::loadSourceFile(const QString& path)
{
    SourceFile file = readSourceFile(path);
    // Tested before takeSourceText, so a refused file leaves the earlier source text and the save
    // buttons as they were.
    if (!file.refusal.isEmpty()) {
        refuse(file.refusal);
        return;
    }
    takeSourceText(std::move(file.text));
}

void TfMain::refuse(const QString& reason)
{
    // Unlike the error box, this box opens while the handler is still running, inside runHandler's
    // busy cursor.
    const NormalCursorWhileAsking asking;
    refusalBox_(errorBoxTitle(), reason);
}

void TfMain::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without addresses is not accepted, and Qt then sends no drop for it.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfMain::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    // Capturing the local list by reference is sound because runHandler calls the handler before
    // it returns.
    runHandler([this, &urls] { openDroppedFiles(urls); });
}

void TfMain::importClipboard()
{
    takeSourceText(clipboardText());
}

void TfMain::copyClipboardList()
{
    FileList& shownIn = mapcadList();
    // Not enabled again at the end: the pane then holds the clipboard's list and two lines of
    // notice, not the MapCad list that this button saves.
    shownIn.saveButton->setEnabled(false);
    convertInPasses(kelmora::ListKind::clipboard, *shownIn.pane);
    // Copied before the notice is added, so the clipboard gets the list alone. If the conversion
    // throws, this line is not reached and the clipboard keeps what it had.
    copyToClipboard(shownIn.pane->content().text());
    shownIn.pane->contentToChange().add_line("___");
    shownIn.pane->contentToChange().add_line("Скопировано в буфер обмена");
}
