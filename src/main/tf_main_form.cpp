// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's form: its controls, their places, captions, start
// contents and tab order.

#include "font_fit.h"
#include "kelmora_version.h"
#include "list_kind.h"
#include "pane.h"
#include "pane_accessible.h"
#include "start_texts.h"
#include "tf_main.h"
#include "window_caption.h"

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
    Button1 = createNamed<QPushButton>(this, "Button1");
    Button2 = createNamed<QPushButton>(this, "Button2");
    Button3 = createNamed<QPushButton>(this, "Button3");
    Button4 = createNamed<QPushButton>(this, "Button4");
    Button5 = createNamed<QPushButton>(this, "Button5");
    Button6 = createNamed<QPushButton>(this, "Button6");
    Button7 = createNamed<QPushButton>(this, "Button7");
    Button8 = createNamed<QPushButton>(this, "Button8");
    Button9 = createNamed<QPushButton>(this, "Button9");
    Label1 = createNamed<QLabel>(this, "Label1");
    Label2 = createNamed<QLabel>(this, "Label2");
    Label3 = createNamed<QLabel>(this, "Label3");
    PaneAccessible::install();
    Memo1 = createNamed<Pane>(this, "Memo1");
    Memo2 = createNamed<Pane>(this, "Memo2");
    Memo3 = createNamed<Pane>(this, "Memo3");
    Memo4 = createNamed<Pane>(this, "Memo4");

    SD3 = createSaveDialog(this, kelmora::ListKind::spreadsheet, "SD3");
    SD2 = createSaveDialog(this, kelmora::ListKind::numbered_text, "SD2");
    SD1 = createSaveDialog(this, kelmora::ListKind::mapcad, "SD1");
    openDialog_ = new OpenDialog(this);
    openDialog_->setObjectName(QStringLiteral("openDialog"));

    // No button of its own: the window's keys and the source pane's menu.
    openFileAction_ = new QAction(QStringLiteral("Открыть файл…"), this);
    openFileAction_->setObjectName(QStringLiteral("openFile"));
    openFileAction_->setShortcut(QKeySequence::Open);
    openFileAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(openFileAction_);
    Memo1->addContextMenuAction(openFileAction_);
    setAcceptDrops(true);

    Button1->setText(QStringLiteral("Help"));
    Button2->setText(QStringLiteral("Импорт из буфера обмена"));
    using kelmora::ListKind;
    Button3->setText(windowText(textsOf(ListKind::mapcad).convert_button));
    Button4->setText(windowText(textsOf(ListKind::mapcad).save_button));
    Button5->setText(windowText(textsOf(ListKind::numbered_text).convert_button));
    Button6->setText(windowText(textsOf(ListKind::numbered_text).save_button));
    Button7->setText(windowText(textsOf(ListKind::spreadsheet).convert_button));
    Button8->setText(windowText(textsOf(ListKind::spreadsheet).save_button));
    Button9->setText(windowText(textsOf(ListKind::clipboard).convert_button));
    Label3->setText(QStringLiteral("Исходный текст (TEST!!!)"));
    Label2->setText(QStringLiteral("Текстовое окно AutoCAD (фрагмент):"));
    Label1->setText(QStringLiteral("v " KELMORA_VERSION " · Kelmora, для геодезистов"));
    // What a screen reader calls each pane: what it holds.
    Memo1->setAccessibleName(QStringLiteral("Исходный текст"));
    Memo2->setAccessibleName(windowText(textsOf(ListKind::mapcad).pane_name));
    Memo3->setAccessibleName(windowText(textsOf(ListKind::numbered_text).pane_name));
    Memo4->setAccessibleName(windowText(textsOf(ListKind::spreadsheet).pane_name));

    for (QPushButton* saveButton : {Button4, Button6, Button8})
        saveButton->setEnabled(false);
}

// Fixed places, tied to the top-left corner: resizing the window moves nothing.
void TfMain::placeControls()
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QString::fromUtf8(kelmoraWindowCaption));
    resize(1151, 341);
    move(274, 134);

    Memo1->setGeometry(8, 41, 328, 253);
    Memo2->setGeometry(344, 41, 260, 253);
    Memo3->setGeometry(608, 41, 260, 253);
    Memo4->setGeometry(880, 41, 260, 253);
    Button1->setGeometry(8, 13, 40, 26);
    Button2->setGeometry(16, 296, 150, 25);
    Button3->setGeometry(360, 13, 211, 26);
    Button4->setGeometry(384, 296, 147, 25);
    Button5->setGeometry(640, 13, 204, 26);
    Button6->setGeometry(664, 296, 152, 25);
    Button7->setGeometry(920, 13, 200, 25);
    Button8->setGeometry(936, 296, 155, 25);
    Button9->setGeometry(176, 296, 150, 25);
    placeLabel(*Label3, QRect(112, 13, 130, 13));
    placeLabel(*Label2, QRect(80, 26, 191, 13));
    placeLabel(*Label1, QRect(4, 328, 238, 13));

    const int captionMargin = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9})
        shrinkFontToFit(*button, button->text(), button->width() - captionMargin);
}

void TfMain::setStartContents()
{
    Memo1->contentToChange().set_text(kelmora::start_text::sampleSource());
    Memo2->contentToChange().set_text(kelmora::start_text::mapcadNote());
    Memo3->contentToChange().set_text(kelmora::start_text::emptyResult());
    Memo4->contentToChange().set_text(kelmora::start_text::emptyResult());
    showPanes();
}

void TfMain::setTabSequence()
{
    const std::initializer_list<QWidget*> order{Memo1,   Memo2,   Memo3,   Button1, Button2, Button3, Button4,
                                                Button5, Button6, Memo4,   Button7, Button8, Button9};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
