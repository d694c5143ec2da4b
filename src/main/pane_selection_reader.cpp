// SPDX-License-Identifier: GPL-3.0-or-later
// The selection as a screen reader asks for it and is told of it.

#include "pane_selection.h"

#include "pane_shown_text.h"
#include "screen_reader_events.h"

#include <QAccessible>

// Gives the caret and the selection as character offsets, takes a selection in the same offsets,
// and tells a listening screen reader when either has moved. announce() is passed the anchor and
// caret from before a change, so it has to run after the new ones are set.
qsizetype PaneSelection::caretOffset() const
{
    return text_.offsetOf(caret_);
}

std::pair<qsizetype, qsizetype> PaneSelection::rangeOffsets() const
{
    const auto [start, end] = range();
    return {text_.offsetOf(start), text_.offsetOf(end)};
}

void PaneSelection::selectOffsets(qsizetype start, qsizetype end)
{
    select(text_.positionOf(start), text_.positionOf(end));
}

void PaneSelection::announce(PanePosition oldAnchor, PanePosition oldCaret) const
{
    if (!ScreenReaderEvents::listening())
        return;
    // The old places may lie beyond the present text; clamped, they can be compared with the new
    // ones.
    oldAnchor = text_.clamped(oldAnchor);
    oldCaret = text_.clamped(oldCaret);
    const PanePosition caret = text_.clamped(caret_);
    if (caret != oldCaret) {
        QAccessibleTextCursorEvent event(&owner_, static_cast<int>(text_.offsetOf(caret)));
        ScreenReaderEvents::tell(event);
    }
    // Put in text order, so that swapping anchor and caret alone does not count as another
    // selection.
    const auto oldRange = oldAnchor < oldCaret ? std::pair{oldAnchor, oldCaret} : std::pair{oldCaret, oldAnchor};
    const auto [start, end] = range();
    const bool hadSelection = oldAnchor != oldCaret;
    // A bare caret that moves changes its range too, but is no selection. Going from 2 to 5
    // selected to a caret at 5 sends only this event, with 5 and 5.
    if ((hadSelection || hasSelection()) && oldRange != std::pair{start, end}) {
        QAccessibleTextSelectionEvent event(&owner_, static_cast<int>(text_.offsetOf(start)),
                                            static_cast<int>(text_.offsetOf(end)));
        ScreenReaderEvents::tell(event);
    }
}
