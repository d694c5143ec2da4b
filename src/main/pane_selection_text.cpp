// SPDX-License-Identifier: GPL-3.0-or-later
// The selected text as the clipboard and other programs get it.

#include "pane_selection.h"

#include "lazy_text_mime_data.h"
#include "pane_shown_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace {

// The characters a copy turns into others, as a text document's copy does.
QString asCopied(QString text)
{
    for (QChar& character : text) {
        switch (character.unicode()) {
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xfdd0:  // a text document's frame marks
        case 0xfdd1:
            character = u'\n';
            break;
        case QChar::Nbsp:
            character = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

}  // namespace

QString PaneSelection::text() const
{
    const auto [start, end] = range();
    return asCopied(text_.textBetween(start, end));
}

std::unique_ptr<QMimeData> PaneSelection::forOtherPrograms() const
{
    const auto [start, end] = range();
    return std::make_unique<LazyTextMimeData>(
        [owner = QPointer<QObject>(&owner_), selection = this, start, end, shown = shownTexts_] {
            if (owner == nullptr || selection->shownTexts_ != shown)
                return QString();
            return asCopied(selection->text_.textBetween(start, end));
        });
}

void PaneSelection::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(text());
}

// As every text field on X11, the selection is the primary selection; its
// text is made only when another program asks for it.
void PaneSelection::offerToX11() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(forOtherPrograms().release(), QClipboard::Selection);
}
