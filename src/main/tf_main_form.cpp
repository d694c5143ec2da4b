// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's form: its controls, their places, captions, start
// contents and tab order.

#include "conversion/lists/list_kind.h"
#include "conversion/text/start_texts.h"
#include "kelmora_version.h"
#include "main/pane.h"
#include "main/pane_accessible.h"
#include "main/tf_main.h"
#include "window_common/font_fit.h"
#include "window_common/window_caption.h"

#include <QAction>
#include <QLabel>
#include <QStyle>
#include <QPushButton>
#include <array>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <string_view>

namespace {

// The parent owns the control and deletes it with itself, so the pointers kept in TfMain need no
// delete.
template <typename Control>
Control* createNamed(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// Labels are sized to their text: the form's size fits the font it was laid
// out with, and a wider default font grows the label instead of cutting it.
void placeLabel(QLabel& label, const QRect& formPlace)
{
    // The larger of the two sizes wins in each direction: a hint of 150 by 12 on a place of 130 by
    // 13 gives 150 by 13. The top-left corner stays put.
    label.setGeometry(QRect(formPlace.topLeft(), label.sizeHint().expandedTo(formPlace.size())));
}

// A string_view need not end with a zero, so its size is passed along.
QString windowText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

const kelmora::ListWindowTexts& textsOf(kelmora::ListKind kind)
{
    return kelmora::description_of(kind).window;
}

// The form of each list that the window saves into a file: its kind, and its
// controls' object names and places.
struct FileListForm {
    kelmora::ListKind kind;
    const char* makeButton;
    QRect makeButtonPlace;
    const char* saveButton;
    QRect saveButtonPlace;
    const char* pane;
    QRect panePlace;
    const char* saveDialog;
};

// The order is a rule: entry i describes fileLists_[i], mapcadList() takes the first and
// setTabSequence names all three by position. Places are left, top, width and height, so the Memo2
// pane at 344 with width 260 ends at 604, just short of Memo3 at 608.
constexpr FileListForm fileListForms[] = {
    {kelmora::ListKind::mapcad, "Button3", {360, 13, 211, 26}, "Button4", {384, 296, 147, 25}, "Memo2", {344, 41, 260, 253},
     "SD1"},
    {kelmora::ListKind::numbered_text, "Button5", {640, 13, 204, 26}, "Button6", {664, 296, 152, 25}, "Memo3",
     {608, 41, 260, 253}, "SD2"},
    {kelmora::ListKind::spreadsheet, "Button7", {920, 13, 200, 25}, "Button8", {936, 296, 155, 25}, "Memo4",
     {880, 41, 260, 253}, "SD3"},
};

SaveDialog* createSaveDialog(QObject* parent, kelmora::ListKind kind, const char* name)
{
    const kelmora::ListWindowTexts& texts = textsOf(kind);
    auto* dialog = new SaveDialog(windowText(texts.file_description), windowText(texts.file_pattern),
                                  windowText(texts.default_extension), parent);
    dialog->setObjectName(QLatin1String(name));
    return dialog;
}

}  // namespace

void TfMain::createControls()
{
    // The loops below index both arrays with one counter; a list without a form, or a form without
    // a list, stops the build here.
    static_assert(std::size(fileListForms) == std::tuple_size_v<decltype(fileLists_)>);
    helpButton = createNamed<QPushButton>(this, "Button1");
    importButton = createNamed<QPushButton>(this, "Button2");
    for (std::size_t i = 0; i < fileLists_.size(); ++i) {
        // Set before anything else of the list, since the save dialog and the captions below are
        // looked up by this kind.
        fileLists_[i].kind = fileListForms[i].kind;
        fileLists_[i].makeButton = createNamed<QPushButton>(this, fileListForms[i].makeButton);
        fileLists_[i].saveButton = createNamed<QPushButton>(this, fileListForms[i].saveButton);
    }
    clipboardButton = createNamed<QPushButton>(this, "Button9");
    versionLabel = createNamed<QLabel>(this, "Label1");
    autocadCaption = createNamed<QLabel>(this, "Label2");
    sourceCaption = createNamed<QLabel>(this, "Label3");
    PaneAccessible::install();
    sourcePane = createNamed<Pane>(this, "Memo1");
    // The order of creation also gives Qt's first tab order, which setTabSequence replaces later.
    for (std::size_t i = 0; i < fileLists_.size(); ++i)
        fileLists_[i].pane = createNamed<Pane>(this, fileListForms[i].pane);
    // The form makes its save dialogs last first.
    for (std::size_t i = fileLists_.size(); i-- > 0;)
        fileLists_[i].saveDialog = createSaveDialog(this, fileLists_[i].kind, fileListForms[i].saveDialog);
    openDialog_ = new OpenDialog(this);
    openDialog_->setObjectName(QStringLiteral("openDialog"));

    // No button of its own: the window's keys and the source pane's menu.
    openFileAction_ = new QAction(QStringLiteral("Открыть файл…"), this);
    openFileAction_->setObjectName(QStringLiteral("openFile"));
    openFileAction_->setShortcut(QKeySequence::Open);
    openFileAction_->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works through the widgets that its action is added to; on the window itself, with
    // the window context, it answers wherever the focus is inside.
    addAction(openFileAction_);
    sourcePane->addContextMenuAction(openFileAction_);
    // Without this Qt would not send the window the events that dragEnterEvent and dropEvent
    // handle.
    setAcceptDrops(true);

    helpButton->setText(QStringLiteral("Help"));
    importButton->setText(QStringLiteral("Импорт из буфера обмена"));
    for (const FileList& list : fileLists_) {
        list.makeButton->setText(windowText(textsOf(list.kind).convert_button));
        list.saveButton->setText(windowText(textsOf(list.kind).save_button));
    }
    // The clipboard's list has no entry in fileLists_, so the loop above does not reach its
    // button.
    clipboardButton->setText(windowText(textsOf(kelmora::ListKind::clipboard).convert_button));
    sourceCaption->setText(QStringLiteral("Исходный текст (TEST!!!)"));
    autocadCaption->setText(QStringLiteral("Текстовое окно AutoCAD (фрагмент):"));
    versionLabel->setText(QStringLiteral("v " KELMORA_VERSION " · Kelmora, для геодезистов"));
    // What a screen reader calls each pane: what it holds.
    sourcePane->setAccessibleName(QStringLiteral("Исходный текст"));
    for (const FileList& list : fileLists_) {
        list.pane->setAccessibleName(windowText(textsOf(list.kind).pane_name));
        // The panes hold only start texts so far; makeList enables the button after the first
        // complete conversion.
        list.saveButton->setEnabled(false);
    }
}

// Fixed places, tied to the top-left corner: resizing the window moves nothing.
void TfMain::placeControls()
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QString::fromUtf8(kelmoraWindowCaption));
    // Room for the fixed places below: the last pane ends at 880 + 260 = 1140 of 1151, and the
    // version line at 328 + 13 = 341, the window's full height.
    resize(1151, 341);
    move(274, 134);

    sourcePane->setGeometry(8, 41, 328, 253);
    helpButton->setGeometry(8, 13, 40, 26);
    importButton->setGeometry(16, 296, 150, 25);
    for (std::size_t i = 0; i < fileLists_.size(); ++i) {
        fileLists_[i].pane->setGeometry(fileListForms[i].panePlace);
        fileLists_[i].makeButton->setGeometry(fileListForms[i].makeButtonPlace);
        fileLists_[i].saveButton->setGeometry(fileListForms[i].saveButtonPlace);
    }
    clipboardButton->setGeometry(176, 296, 150, 25);
    // placeLabel asks each label for its size hint, which depends on its text, so the captions
    // must be set before this.
    placeLabel(*sourceCaption, QRect(112, 13, 130, 13));
    placeLabel(*autocadCaption, QRect(80, 26, 191, 13));
    placeLabel(*versionLabel, QRect(4, 328, 238, 13));

    // The room that the style takes on both sides of a caption. With a button margin of 4 and a
    // frame of 1 it is 2 * (4 + 1) = 10, which leaves the Help button 30 of its 40 pixels.
    const int captionMargin = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // Comes last because it reads each button's final text and width; a longer caption set later
    // would not be fitted.
    for (QPushButton* button : findChildren<QPushButton*>())
        shrinkFontToFit(*button, button->text(), button->width() - captionMargin);
}

void TfMain::setStartContents()
{
    // Set directly rather than by takeSourceText: the save buttons are already disabled at this
    // point.
    sourcePane->contentToChange().set_text(kelmora::start_text::sampleSource());
    for (const FileList& list : fileLists_) {
        list.pane->contentToChange().set_text(list.kind == kelmora::ListKind::mapcad ? kelmora::start_text::mapcadNote()
                                                                                     : kelmora::start_text::emptyResult());
    }
    // The constructor does not run inside runHandler, so the new contents must be shown here.
    showPanes();
}

void TfMain::setTabSequence()
{
    // Names the lists by their position in fileListForms: swapping two entries there would swap
    // these names without a complaint, while a different number of lists would not compile.
    const auto& [mapcad, textList, spreadsheet] = fileLists_;
    // Not the order on the screen: the first two result panes come before the buttons, and the
    // spreadsheet's pane only after the other lists' buttons. A new control needs a place here to
    // be part of the sequence.
    const std::initializer_list<QWidget*> order{sourcePane,
                                                mapcad.pane,
                                                textList.pane,
                                                helpButton,
                                                importButton,
                                                mapcad.makeButton,
                                                mapcad.saveButton,
                                                textList.makeButton,
                                                textList.saveButton,
                                                spreadsheet.pane,
                                                spreadsheet.makeButton,
                                                spreadsheet.saveButton,
                                                clipboardButton};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        // setTabOrder links one pair at a time, so each call starts from the control that ended
        // the one before: 13 controls make 12 links.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
