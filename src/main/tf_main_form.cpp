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
#include <initializer_list>
#include <string_view>

namespace {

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
    label.setGeometry(QRect(formPlace.topLeft(), label.sizeHint().expandedTo(formPlace.size())));
}

QString windowText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

const kelmora::ListWindowTexts& textsOf(kelmora::ListKind kind)
{
    return kelmora::description_of(kind).window;
}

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
    helpButton = createNamed<QPushButton>(this, "Button1");
    importButton = createNamed<QPushButton>(this, "Button2");
    mapcadButton = createNamed<QPushButton>(this, "Button3");
    saveMapcadButton = createNamed<QPushButton>(this, "Button4");
    textListButton = createNamed<QPushButton>(this, "Button5");
    saveTextListButton = createNamed<QPushButton>(this, "Button6");
    spreadsheetButton = createNamed<QPushButton>(this, "Button7");
    saveSpreadsheetButton = createNamed<QPushButton>(this, "Button8");
    clipboardButton = createNamed<QPushButton>(this, "Button9");
    versionLabel = createNamed<QLabel>(this, "Label1");
    autocadCaption = createNamed<QLabel>(this, "Label2");
    sourceCaption = createNamed<QLabel>(this, "Label3");
    PaneAccessible::install();
    sourcePane = createNamed<Pane>(this, "Memo1");
    mapcadPane = createNamed<Pane>(this, "Memo2");
    textListPane = createNamed<Pane>(this, "Memo3");
    spreadsheetPane = createNamed<Pane>(this, "Memo4");

    spreadsheetSaveDialog = createSaveDialog(this, kelmora::ListKind::spreadsheet, "SD3");
    textListSaveDialog = createSaveDialog(this, kelmora::ListKind::numbered_text, "SD2");
    mapcadSaveDialog = createSaveDialog(this, kelmora::ListKind::mapcad, "SD1");
    openDialog_ = new OpenDialog(this);
    openDialog_->setObjectName(QStringLiteral("openDialog"));

    // No button of its own: the window's keys and the source pane's menu.
    openFileAction_ = new QAction(QStringLiteral("Открыть файл…"), this);
    openFileAction_->setObjectName(QStringLiteral("openFile"));
    openFileAction_->setShortcut(QKeySequence::Open);
    openFileAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(openFileAction_);
    sourcePane->addContextMenuAction(openFileAction_);
    setAcceptDrops(true);

    helpButton->setText(QStringLiteral("Help"));
    importButton->setText(QStringLiteral("Импорт из буфера обмена"));
    using kelmora::ListKind;
    mapcadButton->setText(windowText(textsOf(ListKind::mapcad).convert_button));
    saveMapcadButton->setText(windowText(textsOf(ListKind::mapcad).save_button));
    textListButton->setText(windowText(textsOf(ListKind::numbered_text).convert_button));
    saveTextListButton->setText(windowText(textsOf(ListKind::numbered_text).save_button));
    spreadsheetButton->setText(windowText(textsOf(ListKind::spreadsheet).convert_button));
    saveSpreadsheetButton->setText(windowText(textsOf(ListKind::spreadsheet).save_button));
    clipboardButton->setText(windowText(textsOf(ListKind::clipboard).convert_button));
    sourceCaption->setText(QStringLiteral("Исходный текст (TEST!!!)"));
    autocadCaption->setText(QStringLiteral("Текстовое окно AutoCAD (фрагмент):"));
    versionLabel->setText(QStringLiteral("v " KELMORA_VERSION " · Kelmora, для геодезистов"));
    // What a screen reader calls each pane: what it holds.
    sourcePane->setAccessibleName(QStringLiteral("Исходный текст"));
    mapcadPane->setAccessibleName(windowText(textsOf(ListKind::mapcad).pane_name));
    textListPane->setAccessibleName(windowText(textsOf(ListKind::numbered_text).pane_name));
    spreadsheetPane->setAccessibleName(windowText(textsOf(ListKind::spreadsheet).pane_name));

    for (QPushButton* saveButton : {saveMapcadButton, saveTextListButton, saveSpreadsheetButton})
        saveButton->setEnabled(false);
}

// Fixed places, tied to the top-left corner: resizing the window moves nothing.
void TfMain::placeControls()
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QString::fromUtf8(kelmoraWindowCaption));
    resize(1151, 341);
    move(274, 134);

    sourcePane->setGeometry(8, 41, 328, 253);
    mapcadPane->setGeometry(344, 41, 260, 253);
    textListPane->setGeometry(608, 41, 260, 253);
    spreadsheetPane->setGeometry(880, 41, 260, 253);
    helpButton->setGeometry(8, 13, 40, 26);
    importButton->setGeometry(16, 296, 150, 25);
    mapcadButton->setGeometry(360, 13, 211, 26);
    saveMapcadButton->setGeometry(384, 296, 147, 25);
    textListButton->setGeometry(640, 13, 204, 26);
    saveTextListButton->setGeometry(664, 296, 152, 25);
    spreadsheetButton->setGeometry(920, 13, 200, 25);
    saveSpreadsheetButton->setGeometry(936, 296, 155, 25);
    clipboardButton->setGeometry(176, 296, 150, 25);
    placeLabel(*sourceCaption, QRect(112, 13, 130, 13));
    placeLabel(*autocadCaption, QRect(80, 26, 191, 13));
    placeLabel(*versionLabel, QRect(4, 328, 238, 13));

    const int captionMargin = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (QPushButton* button : {helpButton, importButton, mapcadButton, saveMapcadButton, textListButton, saveTextListButton, spreadsheetButton, saveSpreadsheetButton, clipboardButton})
        shrinkFontToFit(*button, button->text(), button->width() - captionMargin);
}

void TfMain::setStartContents()
{
    sourcePane->contentToChange().set_text(kelmora::start_text::sampleSource());
    mapcadPane->contentToChange().set_text(kelmora::start_text::mapcadNote());
    textListPane->contentToChange().set_text(kelmora::start_text::emptyResult());
    spreadsheetPane->contentToChange().set_text(kelmora::start_text::emptyResult());
    showPanes();
}

void TfMain::setTabSequence()
{
    const std::initializer_list<QWidget*> order{sourcePane,   mapcadPane,   textListPane,   helpButton, importButton, mapcadButton, saveMapcadButton,
                                                textListButton, saveTextListButton, spreadsheetPane,   spreadsheetButton, saveSpreadsheetButton, clipboardButton};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
