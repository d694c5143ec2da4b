// SPDX-License-Identifier: GPL-3.0-or-later
// What the user can do in a pane: move the caret, select and copy.

#include "pane.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

// Turns keys, mouse, wheel and context menu requests into caret moves, selections and copies. A
// key is looked up in a table of moves, each naming a const function that only works out a new
// position; moveCaret() then applies it. Mouse points become positions through positionAt() and
// characterAt(), which read the line layouts and the scroll bars. Table moves, presses, drags and
// double clicks all end alike: the selection changes first, then the view scrolls to the caret,
// then it repaints.
struct Pane::Move {
    QKeySequence::StandardKey key;
    QKeySequence::StandardKey selectingKey;
    Position (Pane::*target)(Position from) const;
    // byCharacter moves collapse a selection to one of its sides; upOrDown moves, pages included,
    // hold on to the caret's x from line to line.
    enum class Kind { byCharacter, upOrDown, other } kind = Kind::other;
};

namespace {

QString shortcutHint(QKeySequence::StandardKey key)
{
    // The hint is only text: the tab puts it in the menu's shortcut column, and keyPressEvent()
    // does the work.
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return {};
    return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

Pane::Position Pane::positionAt(QPointF point) const
{
    auto row = static_cast<long long>(std::floor((point.y() - textMargin) / lineHeight()));
    // The margin above the first line in sight belongs to it; only above the
    // view does a point reach the lines before.
    if (point.y() >= 0)
        row = std::max(row, 0LL);
    // Signed, so that a row above the first line goes below 0 and is clamped instead of wrapping.
    // There is at least one line, so lineCount() - 1 holds.
    const long long line = std::clamp<long long>(static_cast<long long>(firstVisibleLine()) + row, 0,
                                                 static_cast<long long>(lineCount() - 1));
    // From the viewport to the line's own x: a point at 50 with the view scrolled by 30 is at 76.
    const qreal x = point.x() - textMargin + horizontalScrollBar()->value();
    const auto at = static_cast<std::size_t>(line);
    return {at, layout(at).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters)};
}

Pane::Position Pane::characterAt(QPointF point) const
{
    Position at = positionAt(point);
    const qreal x = point.x() - textMargin + horizontalScrollBar()->value();
    // The character under the point, not the nearest gap: on the right half of a letter
    // positionAt() gives the place after it, this the letter itself.
    at.column = layout(at.line).lineAt(0).xToCursor(x, QTextLine::CursorOnCharacter);
    return at;
}

Pane::Position Pane::nextCharacter(Position from) const
{
    from = clamped(from);
    // The layout steps over a whole grapheme, so the caret does not land inside a combined
    // character. The line end counts as one step, and at the end of the text the position stays.
    if (from.column < lineLength(from.line))
        return {from.line, layout(from.line).nextCursorPosition(static_cast<int>(from.column))};
    return from.line + 1 < lineCount() ? Position{from.line + 1, 0} : from;
}

Pane::Position Pane::previousCharacter(Position from) const
{
    from = clamped(from);
    if (from.column > 0)
        return {from.line, layout(from.line).previousCursorPosition(static_cast<int>(from.column))};
    return from.line > 0 ? lineEnd({from.line - 1, 0}) : from;
}

Pane::Position Pane::nextWord(Position from) const
{
    from = clamped(from);
    // Crossing the line end is a step of its own: it stops at column 0 of the next line, not after
    // its first word.
    if (from.column < lineLength(from.line))
        return {from.line, layout(from.line).nextCursorPosition(static_cast<int>(from.column), QTextLayout::SkipWords)};
    return from.line + 1 < lineCount() ? Position{from.line + 1, 0} : from;
}

Pane::Position Pane::previousWord(Position from) const
{
    from = clamped(from);
    if (from.column > 0)
        return {from.line,
                layout(from.line).previousCursorPosition(static_cast<int>(from.column), QTextLayout::SkipWords)};
    return from.line > 0 ? lineEnd({from.line - 1, 0}) : from;
}

Pane::Position Pane::linesAway(Position from, long long lines) const
{
    const long long last = static_cast<long long>(lineCount() - 1);
    const auto line = static_cast<std::size_t>(std::clamp(static_cast<long long>(from.line) + lines, 0LL, last));
    // The kept x wins over the position's own, so going down through a short line and on to a long
    // one comes back to the first column.
    const qreal x = selection_.caretX().value_or(xOf(from));
    return {line, layout(line).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters)};
}

Pane::Position Pane::lineBelow(Position from) const
{
    return linesAway(from, 1);
}

Pane::Position Pane::lineAbove(Position from) const
{
    return linesAway(from, -1);
}

// The view moves by the lines in full sight, the caret one line further, as
// in a text editor: it comes to the line after the one it left at that row.
Pane::Position Pane::pageBelow(Position from) const
{
    return linesAway(from, static_cast<long long>(fullyVisibleLines()) + 1);
}

Pane::Position Pane::pageAbove(Position from) const
{
    return linesAway(from, -static_cast<long long>(fullyVisibleLines()) - 1);
}

Pane::Position Pane::lineStart(Position from) const
{
    return {clamped(from).line, 0};
}

Pane::Position Pane::lineEnd(Position from) const
{
    const std::size_t line = clamped(from).line;
    return {line, lineLength(line)};
}

Pane::Position Pane::documentStart(Position) const
{
    return {};
}

Pane::Position Pane::documentEnd(Position) const
{
    return lineEnd({lineCount() - 1, 0});
}

void Pane::setCaret(Position position, bool selecting)
{
    // The selection comes first, because scrolling looks at where its caret now is.
    selection_.moveCaret(position, selecting);
    ensureCaretVisible();
    viewport()->update();
}

void Pane::moveCaret(const Move& move, bool selecting)
{
    // Must come before the target is worked out, as linesAway() reads the kept x. It is taken only
    // at the first of a run of vertical moves; any other kind of move forgets it.
    if (move.kind != Move::Kind::upOrDown)
        selection_.forgetCaretX();
    else if (!selection_.caretX())
        selection_.keepCaretX(xOf(selection_.caret()));

    const Position from = clamped(selection_.caret());
    Position to = (this->*move.target)(from);
    // An arrow without Shift first drops the selection at the side it points to.
    if (move.kind == Move::Kind::byCharacter && !selecting && hasSelection()) {
        // The target found above is replaced, wherever the caret stood: with columns 2 to 6
        // selected, right goes to 6 and left to 2.
        const auto [start, end] = selection_.range();
        to = move.target == &Pane::nextCharacter ? end : start;
    }
    const long long pageLines = static_cast<long long>(fullyVisibleLines());
    if (move.target == &Pane::pageBelow || move.target == &Pane::pageAbove) {
        const int direction = move.target == &Pane::pageBelow ? 1 : -1;
        QScrollBar* vertical = verticalScrollBar();
        // The bar counts lines. From value 30 with 20 lines in full sight it goes to 50 while the
        // caret moves 21 lines. The clamp keeps the sum within int, and the bar holds it to its
        // own maximum.
        vertical->setValue(static_cast<int>(std::clamp<long long>(vertical->value() + direction * pageLines, 0, INT_MAX)));
    }
    setCaret(to, selecting);
}

void Pane::keyPressEvent(QKeyEvent* event)
{
    using Key = QKeySequence;
    using Kind = Move::Kind;
    // Standard keys stand for the platform's own bindings. Rows without a kind are Kind::other.
    static const std::array<Move, 12> moves{{
        {Key::MoveToNextChar, Key::SelectNextChar, &Pane::nextCharacter, Kind::byCharacter},
        {Key::MoveToPreviousChar, Key::SelectPreviousChar, &Pane::previousCharacter, Kind::byCharacter},
        {Key::MoveToNextWord, Key::SelectNextWord, &Pane::nextWord},
        {Key::MoveToPreviousWord, Key::SelectPreviousWord, &Pane::previousWord},
        {Key::MoveToNextLine, Key::SelectNextLine, &Pane::lineBelow, Kind::upOrDown},
        {Key::MoveToPreviousLine, Key::SelectPreviousLine, &Pane::lineAbove, Kind::upOrDown},
        {Key::MoveToNextPage, Key::SelectNextPage, &Pane::pageBelow, Kind::upOrDown},
        {Key::MoveToPreviousPage, Key::SelectPreviousPage, &Pane::pageAbove, Kind::upOrDown},
        {Key::MoveToStartOfLine, Key::SelectStartOfLine, &Pane::lineStart},
        {Key::MoveToEndOfLine, Key::SelectEndOfLine, &Pane::lineEnd},
        {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, &Pane::documentStart},
        {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, &Pane::documentEnd},
    }};
    if (event->matches(Key::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(Key::Copy)) {
        copy();
        return;
    }
    for (const Move& move : moves) {
        if (event->matches(move.key) || event->matches(move.selectingKey)) {
            moveCaret(move, event->matches(move.selectingKey));
            return;
        }
    }
    // Ignored keys, typed characters among them, go on to the parent widget.
    event->ignore();
}

void Pane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;  // no paste with the middle button; the right one opens the menu
    selection_.press(positionAt(event->position()), event->timestamp(), event->position(),
                     event->modifiers().testFlag(Qt::ShiftModifier));
    ensureCaretVisible();
    viewport()->update();
}

void Pane::mouseMoveEvent(QMouseEvent* event)
{
    // A move counts only in a drag begun by a press here and with the left button still down.
    if (!selection_.dragging() || !event->buttons().testFlag(Qt::LeftButton))
        return;
    dragTo(event->position());
}

void Pane::dragTo(QPointF point)
{
    dragPoint_ = point;
    if (viewport()->rect().contains(point.toPoint()))
        dragScroll_.stop();
    else if (!dragScroll_.isActive())
        dragScroll_.start();

    selection_.dragTo(positionAt(point), characterAt(point));
    ensureCaretVisible();
    viewport()->update();
}

void Pane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selection_.dragging())
        return;
    dragScroll_.stop();
    selection_.release();
}

void Pane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The character under the mouse is meant, so a double click on the right half of a word's last
    // letter still hits that word.
    selection_.doubleClick(characterAt(event->position()), event->timestamp(), event->position());
    ensureCaretVisible();
    viewport()->update();
}

// Ctrl with the wheel makes the text larger or smaller, as a read-only text
// editor does; the wheel alone scrolls.
void Pane::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    QFont larger = font();
    // A usual wheel notch is 120, hence one point: 10 becomes 9 on a notch down. A result of 0 or
    // less is dropped, since a font size must be above 0.
    const qreal size = larger.pointSizeF() + event->angleDelta().y() / 120.0;
    if (size > 0) {
        larger.setPointSizeF(size);
        setFont(larger);
    }
}

std::unique_ptr<QMimeData> Pane::selectionForOtherPrograms() const
{
    return selection_.forOtherPrograms();
}

QMenu* Pane::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    // The texts are looked up in the context of Qt's own text widgets, so Qt's translations serve
    // here.
    QAction* copyAction = menu->addAction(
        QCoreApplication::translate("QWidgetTextControl", "&Copy") + shortcutHint(QKeySequence::Copy), this, &Pane::copy);
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    copyAction->setEnabled(hasSelection());
    menu->addSeparator();
    QAction* selectAllAction = menu->addAction(
        QCoreApplication::translate("QWidgetTextControl", "Select All") + shortcutHint(QKeySequence::SelectAll), this,
        &Pane::selectAll);
    selectAllAction->setObjectName(QStringLiteral("select-all"));
    selectAllAction->setEnabled(!content_.empty());
    if (!contextMenuActions_.isEmpty()) {
        menu->addSeparator();
        // The menu does not take these actions over, so deleting it leaves them for the next one.
        menu->addActions(contextMenuActions_);
    }
    return menu;
}

void Pane::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    // From the keyboard the menu opens at the caret, when it is in sight.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRectF caret = characterBox(selection_.caret());
        const QPoint caretAt(static_cast<int>(caret.left()), static_cast<int>(caret.center().y()));
        // Otherwise the place the event gave is kept.
        if (viewport()->rect().contains(caretAt))
            at = viewport()->mapToGlobal(caretAt);
    }
    // exec() returns once the menu is closed, and the pointer then deletes it; as a child of the
    // pane it would otherwise live as long as the pane.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(at);
}
