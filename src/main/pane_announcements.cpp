// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/pane_announcements.h"

#include "main/pane_selection.h"
#include "main/pane_shown_text.h"
#include "main/screen_reader_events.h"

#include <QAccessible>
#include <utility>

namespace {

// A text past this size is left out of an update event, so that no change
// builds a string of a whole long text, and a reader learns of the change from
// the caret going to the start.
constexpr qsizetype announcedSize = 1 << 20;

// The size is checked before the string is built: 1048576 characters are still given whole, one
// more gives an empty string.
QString wholeTextToAnnounce(const PaneShownText& text)
{
    const qsizetype characters = text.offsets().characterCount();
    return characters <= announcedSize ? text.textBetween(text.positionOf(0), text.positionOf(characters)) : QString();
}

}  // namespace

void NewTextAnnouncement::noteOldText(const PaneShownText& text)
{
    // With no client listening this also clears a text noted earlier.
    oldText_ = ScreenReaderEvents::listening() ? wholeTextToAnnounce(text) : QString();
}

void NewTextAnnouncement::tell(QObject& pane, const PaneShownText& text)
{
    // Taken out even when nobody listens, so the old text neither stays in memory nor turns up in
    // a later event.
    const QString removed = std::exchange(oldText_, QString());
    if (!ScreenReaderEvents::listening())
        return;
    const QString inserted = wholeTextToAnnounce(text);
    // Either both texts are empty or each is empty or too long to send. When only one is, the
    // event still goes out with that side empty.
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    QAccessibleTextUpdateEvent event(&pane, 0, removed, inserted);
    ScreenReaderEvents::tell(event);
}

void announceSelectionChange(QObject& pane, const PaneShownText& text, const PaneSelection& before,
                             const PaneSelection& after)
{
    if (!ScreenReaderEvents::listening())
        return;
    // The earlier places may lie past the end of the text shown now, so they are clamped before
    // being compared or turned into offsets.
    const PanePosition oldAnchor = text.clamped(before.anchor());
    const PanePosition oldCaret = text.clamped(before.caret());
    const PanePosition caret = text.clamped(after.caret());
    if (caret != oldCaret) {
        QAccessibleTextCursorEvent event(&pane, static_cast<int>(text.offsetOf(caret)));
        ScreenReaderEvents::tell(event);
    }
    // The caret may stand before the anchor: anchor {2, 5} with caret {1, 0} gives the range {1,
    // 0} to {2, 5}.
    const auto oldRange = oldAnchor < oldCaret ? std::pair{oldAnchor, oldCaret} : std::pair{oldCaret, oldAnchor};
    const auto [start, end] = after.range(text);
    const bool hadSelection = oldAnchor != oldCaret;
    // A dropped selection is told too, as a range whose start equals its end. Swapping anchor and
    // caret leaves the range as it was, so only the caret event goes out.
    if ((hadSelection || after.hasSelection()) && oldRange != std::pair{start, end}) {
        QAccessibleTextSelectionEvent event(&pane, static_cast<int>(text.offsetOf(start)),
                                            static_cast<int>(text.offsetOf(end)));
        ScreenReaderEvents::tell(event);
    }
}
