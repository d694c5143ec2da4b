// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told when a pane shows a new text.

#include "pane.h"

#include "screen_reader_events.h"

#include <QAccessible>
#include <utility>

// An update event carries the old and the new text whole: a reader hears the
// old text removed and the new inserted. A text past this size is left out of
// it, so that no change builds a string of a whole long text, and a reader
// learns of the change from the caret going to the start.
constexpr qsizetype announcedSize = 1 << 20;

QString Pane::wholeTextToAnnounce() const
{
    const qsizetype characters = offsets().characterCount();
    return characters <= announcedSize ? textBetween(positionOf(0), positionOf(characters)) : QString();
}

// Taken before the handler changes the text, while the pane still shows it.
void Pane::noteTextBeforeChange()
{
    replacedText_ = ScreenReaderEvents::listening() ? wholeTextToAnnounce() : QString();
}

void Pane::announceNewContent()
{
    const QString removed = std::exchange(replacedText_, QString());
    if (!ScreenReaderEvents::listening())
        return;
    const QString inserted = wholeTextToAnnounce();
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    QAccessibleTextUpdateEvent event(this, 0, removed, inserted);
    ScreenReaderEvents::tell(event);
}
