// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told when a pane shows a new text or its selection
// changes. The events name the pane they are given; nothing goes out while no
// client listens.

#include <QString>

class PaneSelection;
class PaneShownText;
class QObject;

// An update event carries the old and the new text whole: a reader hears the
// old text removed and the new inserted.
class NewTextAnnouncement {
public:
    // Before the text changes, while the pane still shows it.
    void noteOldText(const PaneShownText& text);
    // Once the pane shows the new text.
    void tell(QObject& pane, const PaneShownText& text);

private:
    QString oldText_;
};

// The caret, when it moved, and the selection, when there was or is one and
// it changed; both in the offsets of the text shown now.
void announceSelectionChange(QObject& pane, const PaneShownText& text, const PaneSelection& before,
                             const PaneSelection& after);
