// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is selected in a pane: the anchor and the caret, how the mouse extends
// them (by characters, or by words and lines after a double or triple click),
// the selected text for the clipboard and for other programs (the primary
// selection on X11), and what a screen reader asks and is told of it.
//
// It reads the pane's lines through PaneShownText and never draws or scrolls:
// the pane brings the caret in sight and repaints after a change.

#include "pane_position.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class PaneShownText;
class QMimeData;
class QObject;

class PaneSelection {
public:
    // The owner is the pane: screen reader events name it, and a selection
    // offered to other programs gives nothing once it is gone.
    PaneSelection(const PaneShownText& text, QObject& owner);

    PanePosition anchor() const { return anchor_; }
    PanePosition caret() const { return caret_; }
    bool hasSelection() const { return anchor_ != caret_; }
    // Start and end in text order, within the text.
    std::pair<PanePosition, PanePosition> range() const;

    void select(PanePosition anchor, PanePosition caret);
    // With `extending` the anchor stays where it is.
    void moveCaret(PanePosition to, bool extending);
    // The line without its line end; the line is one the text has.
    void selectLine(std::size_t line);
    void selectAll();
    // The pane shows a new text: nothing is selected, and what was offered to
    // other programs before gives nothing from now on.
    void startOver();

    // The x the caret keeps while it moves up and down, and only then.
    std::optional<qreal> caretX() const { return caretX_; }
    void keepCaretX(qreal x) { caretX_ = x; }
    void forgetCaretX() { caretX_.reset(); }

    // The left mouse button at a place of the text; the character under the
    // mouse picks the word a double click selects.
    void press(PanePosition at, quint64 timestamp, QPointF point, bool extending);
    void doubleClick(PanePosition character, quint64 timestamp, QPointF point);
    void dragTo(PanePosition at, PanePosition character);
    bool dragging() const { return dragging_; }
    void release();

    // The characters a text document's copy turns into others are turned
    // here the same way.
    QString text() const;
    // Its text is made when they ask, from the pane as it then is.
    std::unique_ptr<QMimeData> forOtherPrograms() const;
    void copy() const;

    // For a screen reader, in offsets of the text as Qt sees it.
    qsizetype caretOffset() const;
    std::pair<qsizetype, qsizetype> rangeOffsets() const;
    void selectOffsets(qsizetype start, qsizetype end);

private:
    std::pair<PanePosition, PanePosition> wordAround(PanePosition at) const;
    PanePosition lineAfter(std::size_t line) const;
    void offerToX11() const;
    void announce(PanePosition oldAnchor, PanePosition oldCaret) const;

    const PaneShownText& text_;
    QObject& owner_;
    PanePosition anchor_;
    PanePosition caret_;
    std::optional<qreal> caretX_;
    bool dragging_ = false;
    std::uint64_t shownTexts_ = 0;  // counts startOver()
    // A drag after a double or triple click selects whole words or lines,
    // always with the first one.
    enum class DragUnit { character, word, line } dragUnit_ = DragUnit::character;
    std::pair<PanePosition, PanePosition> firstUnit_{PanePosition{}, PanePosition{}};
    // A press soon after a double click, near it, selects the whole line.
    std::optional<std::pair<quint64, QPointF>> doubleClick_;
};
