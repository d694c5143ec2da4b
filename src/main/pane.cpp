// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane.h"

namespace {

// The widget keeps paragraphs, not line-end bytes; every CR LF, CR and LF of
// the pane text starts a new one.
QString displayedText(const std::string& paneText)
{
    QString text = QString::fromUtf8(paneText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

Pane::Pane(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
}

void Pane::showContent()
{
    if (content_.text() == shown_)
        return;
    setPlainText(displayedText(content_.text()));
    shown_ = content_.text();
}
