// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: four panes, nine buttons, three labels and three save
// dialogs. Each button runs its handler; an error that escapes a handler is
// shown in the error box once the panes show what the handler left. A file
// opened with Ctrl+O, from the source pane's context menu or dropped on the
// window becomes the source pane's text as an import does.

#include "conversion/files/scratch_folder.h"
#include "conversion/lists/list_kind.h"
#include "main/open_dialog.h"
#include "main/save_dialog.h"

#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <string>

class Pane;
class QAction;
class QLabel;
class QUrl;
class QPushButton;
class TfGuide;

class TfMain : public QWidget {
    Q_OBJECT
public:
    // True when the user chose OK and the program goes on.
    using ErrorBox = std::function<bool(const QString& title, const QString& text)>;
    // Tells why a file was not opened; OK only.
    using RefusalBox = std::function<void(const QString& title, const QString& text)>;

    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    void setGuideWindow(TfGuide* guide) { fGuide = guide; }

    // Seams for tests: the modal windows and the end of the program.
    void setSaveDialogRunner(SaveDialog::Runner runner) { runSaveDialog_ = std::move(runner); }
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }
    void setOpenDialogRunner(SaveDialog::Runner runner) { runOpenDialog_ = std::move(runner); }
    void setRefusalBox(RefusalBox box) { refusalBox_ = std::move(box); }
    void setProgramEnd(std::function<void()> end) { endProgram_ = std::move(end); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void placeControls();
    void setStartContents();
    void setTabSequence();
    void connectButtons();

    void runClickHandler(void (TfMain::*handler)());
    void runHandler(const std::function<void()>& handler);
    void showPanes();
    struct ReportedError {
        QString message;
        QString detail;              // under the message: why, if known
        std::size_t sourceLine = 0;  // from 1; 0 when no line of the source is at fault
    };
    void reportError(const ReportedError& error);
    // A list that the window makes and saves into a file, by its controls.
    struct FileList {
        kelmora::ListKind kind = kelmora::ListKind::mapcad;
        QPushButton* makeButton = nullptr;
        QPushButton* saveButton = nullptr;
        Pane* pane = nullptr;
        SaveDialog* saveDialog = nullptr;
    };
    void convertInPasses(kelmora::ListKind kind, Pane& resultPane);
    void makeList(FileList& list);
    void saveList(const FileList& list);
    // The clipboard's list shows in the MapCad list's pane.
    FileList& mapcadList() { return fileLists_[0]; }
    void takeSourceText(std::string text);
    void openSourceFile();
    void openDroppedFiles(const QList<QUrl>& urls);
    void loadSourceFile(const QString& path);
    void refuse(const QString& reason);

    // The buttons' handlers but the lists' (makeList, saveList).
    void showGuide();
    void importClipboard();
    void copyClipboardList();

    // Each control by its role; its object name, which the tests find it by,
    // comes first in its comment.
    QPushButton* helpButton = nullptr;  // Button1: "Help": shows the guide window
    QPushButton* importButton = nullptr;  // Button2: imports the clipboard into the source pane
    // The MapCad list, the numbered text list and the spreadsheet list: their
    // make buttons Button3, Button5, Button7; save buttons Button4, Button6,
    // Button8; panes Memo2, Memo3, Memo4; save dialogs SD1 (*.akt), SD2
    // (*.txt), SD3 (*.csv). The form's table in tf_main_form.cpp names them.
    std::array<FileList, 3> fileLists_;
    QPushButton* clipboardButton = nullptr;  // Button9: puts the MapCad list on the clipboard
    QLabel* versionLabel = nullptr;  // Label1: the version line at the bottom
    QLabel* autocadCaption = nullptr;  // Label2: the caption "Текстовое окно AutoCAD (фрагмент):"
    QLabel* sourceCaption = nullptr;  // Label3: the caption "Исходный текст (TEST!!!)"
    Pane* sourcePane = nullptr;  // Memo1: the source pane: the imported text
    OpenDialog* openDialog_ = nullptr;
    QAction* openFileAction_ = nullptr;  // Ctrl+O and the source pane's context menu

    TfGuide* fGuide = nullptr;
    kelmora::ScratchFolder scratch_;
    SaveDialog::Runner runSaveDialog_;
    ErrorBox errorBox_;
    SaveDialog::Runner runOpenDialog_;
    RefusalBox refusalBox_;
    std::function<void()> endProgram_;
};
