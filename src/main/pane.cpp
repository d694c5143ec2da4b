// SPDX-License-Identifier: GPL-3.0-or-later
// The pane's lines as they are drawn and scrolled, and what the user does in
// it: move the caret, select and copy.

#include "main/pane.h"

#include "main/lazy_text_mime_data.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

// Draws a text the user can read but not edit, and carries out what is done in it by keyboard,
// mouse, wheel and menu. New content goes in through contentToChange and appears with showContent,
// which reindexes, resets the selection and sets the scroll ranges. Moves of the anchor or caret
// pass through changeSelection, which announces them and offers the selection to X11. Lines are
// laid out on demand into layouts_, a cache shared by painting, hit testing and caret moves and
// trimmed by each paint.
struct Pane::Move {
    QKeySequence::StandardKey key;
    QKeySequence::StandardKey selectingKey;
    // Only computes where the caret would go; moveCaret applies the result, so one table can serve
    // all the movement keys.
    Position (Pane::*target)(Position from) const;
    // byCharacter drops a selection before moving, upOrDown keeps the remembered x of the caret,
    // and other does neither.
    enum class Kind { byCharacter, upOrDown, other } kind = Kind::other;
};

namespace {

// The scroll range starts from the widest of these lines and grows when a
// wider one comes in sight: measuring every line would cost a pass over all.
constexpr std::size_t measuredLines = 32;
constexpr int horizontalStep = 20;

// Scroll bars count in int, so a larger line number is held at INT_MAX instead of turning
// negative.
int toScrollValue(std::size_t value)
{
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

// A menu shows what follows the tab in its shortcut column. The text is only a hint: the key
// itself is handled in keyPressEvent.
QString shortcutHint(QKeySequence::StandardKey key)
{
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return {};
    return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

Pane::Pane(QWidget* parent) : QAbstractScrollArea(parent)
{
    // With both bars always shown, the viewport's size does not depend on the ranges, so setting a
    // range cannot start another resize.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(horizontalStep);
    updateScrollBars();
    dragScroll_.setInterval(50);
    // A mouse held still outside the viewport sends no moves, so the timer repeats the last drag
    // point every 50 ms, and each repeat scrolls further.
    connect(&dragScroll_, &QTimer::timeout, this, [this] { dragTo(dragPoint_); });
}

Pane::~Pane() = default;

// Begins a round of changes that showContent ends. The old text is noted only on the first call of
// a round, since later calls may find it already altered.
kelmora::PaneText& Pane::contentToChange()
{
    if (!contentChanged_)
        newTextAnnouncement_.noteOldText(text_);
    contentChanged_ = true;
    // The layouts were made from the old lines, so none may outlive the change.
    layouts_.clear();
    return text_.contentToChange();
}

// Does nothing unless contentToChange was called, so the selection and scroll position then stay.
// Otherwise the order matters: the index must be fresh before lines are measured, and the widths
// known before the scroll ranges are set.
void Pane::showContent()
{
    if (!contentChanged_)
        return;
    contentChanged_ = false;
    text_.reindex();
    // A layout may have been made since contentToChange, from an index that no longer holds.
    layouts_.clear();
    newTextAnnouncement_.tell(*this, text_);
    changeSelection([](PaneSelection& selection) { selection.startOver(); });
    measureLongestLines();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// Compares the selection with a copy taken before the change, so callers need not say what they
// altered. An unchanged anchor and caret cause no new X11 offer.
template <typename Change>
void Pane::changeSelection(Change change)
{
    const PaneSelection before = selection_;
    change(selection_);
    announceSelectionChange(*this, text_, before, selection_);
    // A drag offers its selection once, when the mouse is released.
    const bool moved = selection_.anchor() != before.anchor() || selection_.caret() != before.caret();
    if (!selection_.dragging() && moved)
        offerSelectionToX11();
}

void Pane::selectLine(std::size_t line)
{
    // A line past the end selects the last one. The text must have at least one line, or the
    // unsigned subtraction would wrap round.
    line = std::min(line, lineCount() - 1);
    changeSelection([&](PaneSelection& selection) { selection.selectLine(text_, line); });
    const std::size_t first = firstVisibleLine();
    const std::size_t page = fullyVisibleLines();
    if (line < first || line >= first + page)
        verticalScrollBar()->setValue(toScrollValue(line - std::min(line, page / 2)));
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void Pane::selectAll()
{
    changeSelection([&](PaneSelection& selection) { selection.selectAll(text_); });
    viewport()->update();
}

void Pane::selectOffsets(qsizetype start, qsizetype end)
{
    changeSelection([&](PaneSelection& selection) { selection.selectOffsets(text_, start, end); });
    viewport()->update();
}

void Pane::setCaret(Position position, bool selecting)
{
    changeSelection([&](PaneSelection& selection) { selection.moveCaret(position, selecting); });
    ensureCaretVisible();
    viewport()->update();
}

// The function inside may run long after this call. It watches the pane through a QPointer and
// holds its own copy of the selection, so the pane may be destroyed or select something else in
// the meantime.
std::unique_ptr<QMimeData> Pane::selectionForOtherPrograms() const
{
    return std::make_unique<LazyTextMimeData>(
        [pane = QPointer<const Pane>(this), selection = selection_, shown = text_.textNumber()] {
            // The copied positions fit only the text they were taken from; once its number
            // differs, the answer is empty.
            if (pane == nullptr || pane->text_.textNumber() != shown)
                return QString();
            return selection.text(pane->text_);
        });
}

// Makes the text at once, unlike the X11 offer, so what was copied does not depend on the pane any
// more. Without a selection the clipboard keeps what it has.
void Pane::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

// As every text field on X11, the selection is the primary selection; its
// text is made only when another program asks for it.
void Pane::offerSelectionToX11() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership of the data, hence the release. Where the platform has no
    // primary selection, nothing is offered.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(selectionForOtherPrograms().release(), QClipboard::Selection);
}

// Makes the layout on first use. The reference holds until the entry is erased or layouts_ is
// cleared; laying out further lines does not disturb it, because each layout sits behind its own
// pointer.
const QTextLayout& Pane::layout(std::size_t line) const
{
    std::unique_ptr<QTextLayout>& slot = layouts_[line];
    if (!slot) {
        slot = std::make_unique<QTextLayout>(text_.laidOutLine(line), font(), viewport());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        slot->setTextOption(option);
        slot->setCacheEnabled(true);
        slot->beginLayout();
        // Users of a layout read lineAt(0), so the one line must be created even when the text is
        // empty.
        QTextLine textLine = slot->createLine();
        textLine.setLineWidth(0);  // no wrap: the line takes its whole text
        slot->endLayout();
    }
    return *slot;
}

// Keeps the lines from first up to but not including end, which holds the cache to about one
// screen after each paint, however far the user scrolls.
void Pane::forgetLayoutsOutside(std::size_t first, std::size_t end) const
{
    std::erase_if(layouts_, [&](const auto& entry) { return entry.first < first || entry.first >= end; });
}

// Starts again from 0, so that the range can shrink for a narrower text or a smaller font. The
// measured lines may lie anywhere in the text, so their layouts are dropped afterwards.
void Pane::measureLongestLines()
{
    widestLine_ = 0;
    for (std::size_t line : text_.longestLines(measuredLines))
        widestLine_ = std::max(widestLine_, layout(line).lineAt(0).naturalTextWidth());
    layouts_.clear();
}

// Measured from the start of the line's text, without the margin and the horizontal scroll;
// characterBox adds both to reach viewport coordinates.
qreal Pane::xOf(Position position) const
{
    position = text_.clamped(position);
    return layout(position.line).lineAt(0).cursorToX(static_cast<int>(position.column));
}

QRectF Pane::characterBox(Position position) const
{
    position = text_.clamped(position);
    const QTextLayout& textLayout = layout(position.line);
    const qreal x = xOf(position);
    // Behind the last character there is nothing to measure, so the average character width stands
    // in.
    const qreal width = position.column < text_.lineLength(position.line)
                            ? textLayout.lineAt(0).cursorToX(textLayout.nextCursorPosition(static_cast<int>(position.column))) - x
                            : fontMetrics().averageCharWidth();
    // Signed, because the line may lie above the view.
    const long long row = static_cast<long long>(position.line) - static_cast<long long>(firstVisibleLine());
    // A line far from the view could have a top beyond int; half the range leaves room to add a
    // height afterwards.
    const long long top = std::clamp<long long>(textMargin + row * lineHeight(), INT_MIN / 2, INT_MAX / 2);
    return {textMargin - horizontalScrollBar()->value() + x, static_cast<qreal>(top), width,
            static_cast<qreal>(lineHeight())};
}
// Between two full measurements the range only grows, so the bar does not jump as lines of
// different widths scroll by.
void Pane::noteLineWidth(qreal width)
{
    if (width <= widestLine_)
        return;
    widestLine_ = width;
    updateScrollBars();
}

int Pane::lineHeight() const
{
    // At least 1, because the row and page calculations divide by it.
    return std::max(1, fontMetrics().height());
}

std::size_t Pane::firstVisibleLine() const
{
    return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

// Counts whole lines only: 200 pixels below the margin with lines of 18 give 11. The minimum of 1
// keeps page moves and selectLine working in a very low view.
std::size_t Pane::fullyVisibleLines() const
{
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - textMargin) / lineHeight()));
}

void Pane::updateScrollBars()
{
    const std::size_t page = fullyVisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    // The highest value puts the last line at the bottom of the page: 100 lines with 30 in view
    // give 0 to 70. The comparison keeps the unsigned subtraction from wrapping when the text is
    // shorter than a page.
    vertical->setRange(0, toScrollValue(lineCount() > page ? lineCount() - page : 0));
    vertical->setPageStep(toScrollValue(page));
    vertical->setSingleStep(1);

    const int width = viewport()->width();
    const int caretRoom = 1;
    QScrollBar* horizontal = horizontalScrollBar();
    // Rounded up so that the last fraction of a pixel can be reached, and 0 when the widest known
    // line fits.
    horizontal->setRange(0, std::max(0, static_cast<int>(std::ceil(widestLine_)) + 2 * textMargin + caretRoom - width));
    horizontal->setPageStep(std::max(1, width));
}

void Pane::ensureCaretVisible()
{
    ensureVisible(selection_.caret());
}

// Scrolls no more than needed, and not at all when the position is already in sight.
void Pane::ensureVisible(Position position)
{
    position = text_.clamped(position);
    const std::size_t first = firstVisibleLine();
    const std::size_t page = fullyVisibleLines();
    if (position.line < first)
        verticalScrollBar()->setValue(toScrollValue(position.line));
    else if (position.line >= first + page)
        verticalScrollBar()->setValue(toScrollValue(position.line - page + 1));

    const qreal lineWidth = layout(position.line).lineAt(0).naturalTextWidth();
    // The range must grow before the bar is set below, or the bar would cut the new value down to
    // its old maximum.
    noteLineWidth(lineWidth);
    // Glyph advances may be fractional, and a line's last glyph may reach past
    // the caret behind it; at the end of a line the whole line is brought in
    // sight, rounded outwards as the scroll range is.
    const qreal x = xOf(position);
    const bool atLineEnd = position.column == text_.lineLength(position.line);
    const int left = static_cast<int>(std::floor(x));
    const int right = static_cast<int>(std::ceil(atLineEnd ? std::max(x, lineWidth) : x)) + 2 * textMargin + 1;
    QScrollBar* horizontal = horizontalScrollBar();
    // Drawing adds textMargin to each x, so scrolling to left puts the position one margin inside
    // the edge; right includes both margins and a pixel for the caret.
    if (left < horizontal->value())
        horizontal->setValue(left);
    else if (right > horizontal->value() + viewport()->width())
        horizontal->setValue(right - viewport()->width());
}

void Pane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette::ColorGroup colours = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(colours, QPalette::Text));

    const std::size_t first = firstVisibleLine();
    // The division drops the remainder, so the extra rows cover a line cut off at the bottom: 100
    // pixels with lines of 18 give 5 + 2 = 7.
    const std::size_t shown = static_cast<std::size_t>(viewport()->height() / lineHeight() + 2);
    const std::size_t end = std::min(lineCount(), first + shown);
    // Done before the loop fetches its layouts, so no reference in use is erased.
    forgetLayoutsOutside(first, end);

    const auto [selectionStart, selectionEnd] = selection_.range(text_);
    const qreal left = textMargin - horizontalScrollBar()->value();
    qreal widest = 0;
    for (std::size_t line = first; line < end; ++line) {
        const QTextLayout& textLayout = layout(line);
        const QPointF origin(left, textMargin + static_cast<qreal>((line - first) * lineHeight()));
        QList<QTextLayout::FormatRange> selection;
        if (selectionStart != selectionEnd && selectionStart.line <= line && line <= selectionEnd.line) {
            QTextLayout::FormatRange range;
            range.start = line == selectionStart.line ? static_cast<int>(selectionStart.column) : 0;
            // Reaching past the text marks the selected line end.
            const qsizetype rangeEnd = line == selectionEnd.line ? selectionEnd.column : textLayout.text().size() + 1;
            range.length = static_cast<int>(rangeEnd - range.start);
            range.format.setBackground(palette().brush(colours, QPalette::Highlight));
            range.format.setForeground(palette().brush(colours, QPalette::HighlightedText));
            selection.append(range);
        }
        textLayout.draw(&painter, origin, selection);
        if (hasFocus() && line == selection_.caret().line)
            textLayout.drawCursor(&painter, origin, static_cast<int>(text_.clamped(selection_.caret()).column));
        widest = std::max(widest, textLayout.lineAt(0).naturalTextWidth());
    }
    // A line first seen in this paint may be the widest so far; the range is adjusted once, after
    // all have been drawn.
    noteLineWidth(widest);

    // The caret may be out of sight: a line along the edge shows the focus too.
    // Filled strips, not a pen's outline, so that all four edges land on whole
    // device pixels at any scale.
    if (hasFocus()) {
        const QColor frame = palette().color(QPalette::Active, QPalette::Highlight);
        const QRectF edges(QPointF(0, 0), QSizeF(viewport()->size()));
        const qreal width = 1.0;
        painter.fillRect(QRectF(edges.left(), edges.top(), edges.width(), width), frame);
        painter.fillRect(QRectF(edges.left(), edges.bottom() - width, edges.width(), width), frame);
        painter.fillRect(QRectF(edges.left(), edges.top(), width, edges.height()), frame);
        painter.fillRect(QRectF(edges.right() - width, edges.top(), width, edges.height()), frame);
    }
}

void Pane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The vertical bar counts lines, not pixels, so the picture cannot be shifted by these amounts;
// the view is redrawn from the bars' values.
void Pane::scrollContentsBy(int, int)
{
    viewport()->update();
}

void Pane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Layouts, widths and line height all depend on the font, so the cache is emptied first, then
    // the lines are measured and the ranges set from the result. Zooming with the wheel arrives
    // here too.
    if (event->type() == QEvent::FontChange) {
        layouts_.clear();
        measureLongestLines();
        updateScrollBars();
        viewport()->update();
    }
}

// The caret, the frame and the selection's colours depend on the focus, so the view is redrawn on
// gaining it, as on losing it.
void Pane::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void Pane::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Works for points outside the view as well: during a drag they give lines beyond the edge, and
// bringing the caret there scrolls the text.
Pane::Position Pane::positionAt(QPointF point) const
{
    // Rounded down and not toward zero: a point slightly above the view must give row -1, where a
    // plain cast would give 0.
    auto row = static_cast<long long>(std::floor((point.y() - textMargin) / lineHeight()));
    // The margin above the first line in sight belongs to it; only above the
    // view does a point reach the lines before.
    if (point.y() >= 0)
        row = std::max(row, 0LL);
    const long long line = std::clamp<long long>(static_cast<long long>(firstVisibleLine()) + row, 0,
                                                 static_cast<long long>(lineCount() - 1));
    const qreal x = point.x() - textMargin + horizontalScrollBar()->value();
    const auto at = static_cast<std::size_t>(line);
    return {at, layout(at).lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters)};
}

// Takes the character under the point, not the nearest gap. On the right half of a left-to-right
// letter at column 7, positionAt gives 8 and this gives 7.
Pane::Position Pane::characterAt(QPointF point) const
{
    Position at = positionAt(point);
    const qreal x = point.x() - textMargin + horizontalScrollBar()->value();
    at.column = layout(at.line).lineAt(0).xToCursor(x, QTextLine::CursorOnCharacter);
    return at;
}

// Steps by the layout's cursor positions, so a surrogate pair is not split. From a line's end it
// goes to the start of the next line; at the end of the text it stays.
Pane::Position Pane::nextCharacter(Position from) const
{
    from = text_.clamped(from);
    if (from.column < text_.lineLength(from.line))
        return {from.line, layout(from.line).nextCursorPosition(static_cast<int>(from.column))};
    return from.line + 1 < lineCount() ? Position{from.line + 1, 0} : from;
}

Pane::Position Pane::previousCharacter(Position from) const
{
    from = text_.clamped(from);
    if (from.column > 0)
        return {from.line, layout(from.line).previousCursorPosition(static_cast<int>(from.column))};
    return from.line > 0 ? lineEnd({from.line - 1, 0}) : from;
}

// A line's end leads to the start of the next line, not to the first word there, so a line break
// counts as a stop of its own.
Pane::Position Pane::nextWord(Position from) const
{
    from = text_.clamped(from);
    if (from.column < text_.lineLength(from.line))
        return {from.line, layout(from.line).nextCursorPosition(static_cast<int>(from.column), QTextLayout::SkipWords)};
    return from.line + 1 < lineCount() ? Position{from.line + 1, 0} : from;
}

Pane::Position Pane::previousWord(Position from) const
{
    from = text_.clamped(from);
    if (from.column > 0)
        return {from.line,
                layout(from.line).previousCursorPosition(static_cast<int>(from.column), QTextLayout::SkipWords)};
    return from.line > 0 ? lineEnd({from.line - 1, 0}) : from;
}

Pane::Position Pane::linesAway(Position from, long long lines) const
{
    const long long last = static_cast<long long>(lineCount() - 1);
    const auto line = static_cast<std::size_t>(std::clamp(static_cast<long long>(from.line) + lines, 0LL, last));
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
    return {text_.clamped(from).line, 0};
}

Pane::Position Pane::lineEnd(Position from) const
{
    const std::size_t line = text_.clamped(from).line;
    return {line, text_.lineLength(line)};
}

Pane::Position Pane::documentStart(Position) const
{
    return {};
}

Pane::Position Pane::documentEnd(Position) const
{
    return lineEnd({lineCount() - 1, 0});
}

void Pane::moveCaret(const Move& move, bool selecting)
{
    // A run of vertical moves keeps the x it began with, and other caret keys forget it. This
    // comes before the target is computed, because linesAway reads the kept x.
    if (move.kind != Move::Kind::upOrDown)
        selection_.forgetCaretX();
    else if (!selection_.caretX())
        selection_.keepCaretX(xOf(selection_.caret()));

    const Position from = text_.clamped(selection_.caret());
    Position to = (this->*move.target)(from);
    // An arrow without Shift first drops the selection at the side it points to.
    if (move.kind == Move::Kind::byCharacter && !selecting && hasSelection()) {
        const auto [start, end] = selection_.range(text_);
        to = move.target == &Pane::nextCharacter ? end : start;
    }
    const long long pageLines = static_cast<long long>(fullyVisibleLines());
    if (move.target == &Pane::pageBelow || move.target == &Pane::pageAbove) {
        const int direction = move.target == &Pane::pageBelow ? 1 : -1;
        QScrollBar* vertical = verticalScrollBar();
        vertical->setValue(static_cast<int>(std::clamp<long long>(vertical->value() + direction * pageLines, 0, INT_MAX)));
    }
    setCaret(to, selecting);
}

void Pane::keyPressEvent(QKeyEvent* event)
{
    using Key = QKeySequence;
    using Kind = Move::Kind;
    // Each row pairs a move with the variant that extends the selection; which keys match is left
    // to the platform's standard bindings.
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
    // An ignored key is passed on to the parent widget, which may have a use for it.
    event->ignore();
}

void Pane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;  // no paste with the middle button; the right one opens the menu
    const Position at = positionAt(event->position());
    changeSelection([&](PaneSelection& selection) {
        selection.press(text_, at, event->timestamp(), event->position(), event->modifiers().testFlag(Qt::ShiftModifier));
    });
    ensureCaretVisible();
    viewport()->update();
}

void Pane::mouseMoveEvent(QMouseEvent* event)
{
    if (!selection_.dragging() || !event->buttons().testFlag(Qt::LeftButton))
        return;
    dragTo(event->position());
}

void Pane::dragTo(QPointF point)
{
    // Kept for dragScroll_, which calls this method again with the same point while it lies
    // outside the viewport.
    dragPoint_ = point;
    if (viewport()->rect().contains(point.toPoint()))
        dragScroll_.stop();
    else if (!dragScroll_.isActive())
        dragScroll_.start();

    // Both positions are read before the caret scrolls the view, so they refer to the same lines
    // on screen.
    const Position at = positionAt(point);
    const Position character = characterAt(point);
    changeSelection([&](PaneSelection& selection) { selection.dragTo(text_, at, character); });
    ensureCaretVisible();
    viewport()->update();
}

void Pane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selection_.dragging())
        return;
    // Left running, the timer would go on extending the selection after the button is up.
    dragScroll_.stop();
    selection_.release();
    offerSelectionToX11();
}

void Pane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The nearest gap would not do here: on the right half of a word's last letter it already lies
    // behind the word.
    const Position character = characterAt(event->position());
    changeSelection([&](PaneSelection& selection) {
        selection.doubleClick(text_, character, event->timestamp(), event->position());
    });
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
    // A common wheel reports 120 units a notch, so one notch turns 10 points into 11 or 9; finer
    // devices give fractions of a point.
    const qreal size = larger.pointSizeF() + event->angleDelta().y() / 120.0;
    // Font sizes must be above 0, so a step that would reach 0 or less is dropped.
    if (size > 0) {
        larger.setPointSizeF(size);
        setFont(larger);
    }
}

// The caller deletes the menu, as contextMenuEvent does. The actions from contextMenuActions_ are
// only shown in it and outlive it.
QMenu* Pane::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    QAction* copyAction = menu->addAction(
        QCoreApplication::translate("QWidgetTextControl", "&Copy") + shortcutHint(QKeySequence::Copy), this, &Pane::copy);
    copyAction->setObjectName(QStringLiteral("edit-copy"));
    copyAction->setEnabled(hasSelection());
    menu->addSeparator();
    QAction* selectAllAction = menu->addAction(
        QCoreApplication::translate("QWidgetTextControl", "Select All") + shortcutHint(QKeySequence::SelectAll), this,
        &Pane::selectAll);
    selectAllAction->setObjectName(QStringLiteral("select-all"));
    selectAllAction->setEnabled(!content().empty());
    if (!contextMenuActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(contextMenuActions_);
    }
    return menu;
}

void Pane::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    // From the keyboard the menu opens at the caret, when it is in sight.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The box is computed even for a caret scrolled out of sight; the test below then keeps
        // the event's own point.
        const QRectF caret = characterBox(selection_.caret());
        const QPoint caretAt(static_cast<int>(caret.left()), static_cast<int>(caret.center().y()));
        if (viewport()->rect().contains(caretAt))
            at = viewport()->mapToGlobal(caretAt);
    }
    // Deleted once exec has returned; otherwise each menu would stay behind as a child of the
    // pane.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(at);
}
