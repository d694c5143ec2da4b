// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: four panes, nine buttons, three labels and three save
// dialogs. Each button runs its handler; an error that escapes a handler is
// shown in the error box once the panes show what the handler left. A file
// opened with Ctrl+O, from the source pane's context menu or dropped on the
// window becomes the source pane's text as an import does.

#include "list_kind.h"
#include "open_dialog.h"
#include "save_dialog.h"
#include "scratch_folder.h"

#include <QWidget>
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
    void convertInPasses(kelmora::ListKind kind, Pane& resultPane);
    void saveResult(SaveDialog& dialog, const Pane& pane);
    void takeSourceText(std::string text);
    void openSourceFile();
    void openDroppedFiles(const QList<QUrl>& urls);
    void loadSourceFile(const QString& path);
    void refuse(const QString& reason);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    QPushButton* Button1 = nullptr;  // "Help": shows the guide window
    QPushButton* Button2 = nullptr;  // imports the clipboard into the source pane
    QPushButton* Button3 = nullptr;  // makes the MapCad list
    QPushButton* Button4 = nullptr;  // saves the MapCad list
    QPushButton* Button5 = nullptr;  // makes the numbered text list
    QPushButton* Button6 = nullptr;  // saves the numbered text list
    QPushButton* Button7 = nullptr;  // makes the spreadsheet list
    QPushButton* Button8 = nullptr;  // saves the spreadsheet list
    QPushButton* Button9 = nullptr;  // puts the MapCad list on the clipboard
    QLabel* Label1 = nullptr;  // the version line at the bottom
    QLabel* Label2 = nullptr;  // the caption "Текстовое окно AutoCAD (фрагмент):"
    QLabel* Label3 = nullptr;  // the caption "Исходный текст (TEST!!!)"
    Pane* Memo1 = nullptr;  // the source pane: the imported text
    Pane* Memo2 = nullptr;  // the MapCad list
    Pane* Memo3 = nullptr;  // the numbered text list
    Pane* Memo4 = nullptr;  // the spreadsheet list
    SaveDialog* SD3 = nullptr;  // the save dialog of the spreadsheet list (*.csv)
    SaveDialog* SD2 = nullptr;  // the save dialog of the numbered text list (*.txt)
    SaveDialog* SD1 = nullptr;  // the save dialog of the MapCad list (*.akt)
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
