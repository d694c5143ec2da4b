// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is selected in a pane, as plain places in its lines: the anchor and the
// caret, and how the mouse extends them (by characters, or by words and lines
// after a double or triple click).
//
// It holds no text: whatever needs the lines is given them, and answers from
// them as they are then. It neither draws, scrolls nor tells anyone; the pane
// does that after a change.

#include "main/pane_position.h"

#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <optional>
#include <utility>

class PaneShownText;

class PaneSelection {
public:
    PanePosition anchor() const { return anchor_; }
    PanePosition caret() const { return caret_; }
    bool hasSelection() const { return anchor_ != caret_; }
    // Start and end in text order, within the text.
    std::pair<PanePosition, PanePosition> range(const PaneShownText& text) const;

    void select(PanePosition anchor, PanePosition caret);
    // With `extending` the anchor stays where it is.
    void moveCaret(PanePosition to, bool extending);
    // The line without its line end; the line is one the text has.
    void selectLine(const PaneShownText& text, std::size_t line);
    void selectAll(const PaneShownText& text);
    // The pane shows a new text: nothing is selected.
    void startOver();

    // The x the caret keeps while it moves up and down, and only then.
    std::optional<qreal> caretX() const { return caretX_; }
    void keepCaretX(qreal x) { caretX_ = x; }
    void forgetCaretX() { caretX_.reset(); }

    // The left mouse button at a place of the text; the character under the
    // mouse picks the word a double click selects.
    void press(const PaneShownText& text, PanePosition at, quint64 timestamp, QPointF point, bool extending);
    void doubleClick(const PaneShownText& text, PanePosition character, quint64 timestamp, QPointF point);
    void dragTo(const PaneShownText& text, PanePosition at, PanePosition character);
    bool dragging() const { return dragging_; }
    void release() { dragging_ = false; }

    // The characters a text document's copy turns into others are turned
    // here the same way.
    QString text(const PaneShownText& text) const;

    // For a screen reader, in offsets of the text as Qt sees it.
    qsizetype caretOffset(const PaneShownText& text) const;
    std::pair<qsizetype, qsizetype> rangeOffsets(const PaneShownText& text) const;
    void selectOffsets(const PaneShownText& text, qsizetype start, qsizetype end);

private:
    PanePosition anchor_;
    PanePosition caret_;
    std::optional<qreal> caretX_;
    bool dragging_ = false;
    // A drag after a double or triple click selects whole words or lines,
    // always with the first one.
    enum class DragUnit { character, word, line } dragUnit_ = DragUnit::character;
    std::pair<PanePosition, PanePosition> firstUnit_{PanePosition{}, PanePosition{}};
    // A press soon after a double click, near it, selects the whole line.
    std::optional<std::pair<quint64, QPointF>> doubleClick_;
};
