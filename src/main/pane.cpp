// SPDX-License-Identifier: GPL-3.0-or-later
// The pane's text, its lines and how they are drawn and scrolled.

#include "pane.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The scroll range starts from the widest of these lines and grows when a
// wider one comes in sight: measuring every line would cost a pass over all.
constexpr std::size_t measuredLines = 32;
constexpr int horizontalStep = 20;

int toScrollValue(std::size_t value)
{
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

// A layout breaks its line at these; the pane shows its lines whole.
QString withoutInnerLineBreaks(QString text)
{
    for (QChar& character : text) {
        if (character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
            character = u' ';
    }
    return text;
}

}  // namespace

Pane::Pane(QWidget* parent) : QAbstractScrollArea(parent), selection_(*this, *this)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(horizontalStep);
    lines_.index(content_.text());
    updateScrollBars();
    dragScroll_.setInterval(50);
    connect(&dragScroll_, &QTimer::timeout, this, [this] { dragTo(dragPoint_); });
}

Pane::~Pane() = default;

kelmora::PaneText& Pane::contentToChange()
{
    if (!contentChanged_)
        noteTextBeforeChange();
    contentChanged_ = true;
    return content_;
}

void Pane::showContent()
{
    if (!contentChanged_)
        return;
    contentChanged_ = false;
    offsets_.reset();
    lines_.index(content_.text());
    layouts_.clear();
    announceNewContent();
    selection_.startOver();
    measureLongestLines();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString Pane::lineText(std::size_t line) const
{
    const std::string_view bytes = lines_.line(content_.text(), line);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

const QTextLayout& Pane::layout(std::size_t line) const
{
    std::unique_ptr<QTextLayout>& slot = layouts_[line];
    if (!slot) {
        slot = std::make_unique<QTextLayout>(withoutInnerLineBreaks(lineText(line)), font(), viewport());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        slot->setTextOption(option);
        slot->setCacheEnabled(true);
        slot->beginLayout();
        QTextLine textLine = slot->createLine();
        textLine.setLineWidth(0);  // no wrap: the line takes its whole text
        slot->endLayout();
    }
    return *slot;
}

void Pane::forgetLayoutsOutside(std::size_t first, std::size_t end) const
{
    std::erase_if(layouts_, [&](const auto& entry) { return entry.first < first || entry.first >= end; });
}

void Pane::measureLongestLines()
{
    widestLine_ = 0;
    for (std::size_t line : lines_.longest(measuredLines))
        widestLine_ = std::max(widestLine_, layout(line).lineAt(0).naturalTextWidth());
    layouts_.clear();
}

QString Pane::laidOutLine(std::size_t line) const
{
    return layout(line).text();
}

qreal Pane::xOf(Position position) const
{
    position = clamped(position);
    return layout(position.line).lineAt(0).cursorToX(static_cast<int>(position.column));
}

QRectF Pane::characterBox(Position position) const
{
    position = clamped(position);
    const QTextLayout& textLayout = layout(position.line);
    const qreal x = xOf(position);
    const qreal width = position.column < lineLength(position.line)
                            ? textLayout.lineAt(0).cursorToX(textLayout.nextCursorPosition(static_cast<int>(position.column))) - x
                            : fontMetrics().averageCharWidth();
    const long long row = static_cast<long long>(position.line) - static_cast<long long>(firstVisibleLine());
    const long long top = std::clamp<long long>(textMargin + row * lineHeight(), INT_MIN / 2, INT_MAX / 2);
    return {textMargin - horizontalScrollBar()->value() + x, static_cast<qreal>(top), width,
            static_cast<qreal>(lineHeight())};
}

void Pane::noteLineWidth(qreal width)
{
    if (width <= widestLine_)
        return;
    widestLine_ = width;
    updateScrollBars();
}

int Pane::lineHeight() const
{
    return std::max(1, fontMetrics().height());
}

std::size_t Pane::firstVisibleLine() const
{
    return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

std::size_t Pane::fullyVisibleLines() const
{
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - textMargin) / lineHeight()));
}

void Pane::updateScrollBars()
{
    const std::size_t page = fullyVisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, toScrollValue(lineCount() > page ? lineCount() - page : 0));
    vertical->setPageStep(toScrollValue(page));
    vertical->setSingleStep(1);

    const int width = viewport()->width();
    const int caretRoom = 1;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, static_cast<int>(std::ceil(widestLine_)) + 2 * textMargin + caretRoom - width));
    horizontal->setPageStep(std::max(1, width));
}

void Pane::ensureCaretVisible()
{
    ensureVisible(selection_.caret());
}

void Pane::ensureVisible(Position position)
{
    position = clamped(position);
    const std::size_t first = firstVisibleLine();
    const std::size_t page = fullyVisibleLines();
    if (position.line < first)
        verticalScrollBar()->setValue(toScrollValue(position.line));
    else if (position.line >= first + page)
        verticalScrollBar()->setValue(toScrollValue(position.line - page + 1));

    const qreal lineWidth = layout(position.line).lineAt(0).naturalTextWidth();
    noteLineWidth(lineWidth);
    // Glyph advances may be fractional, and a line's last glyph may reach past
    // the caret behind it; at the end of a line the whole line is brought in
    // sight, rounded outwards as the scroll range is.
    const qreal x = xOf(position);
    const bool atLineEnd = position.column == lineLength(position.line);
    const int left = static_cast<int>(std::floor(x));
    const int right = static_cast<int>(std::ceil(atLineEnd ? std::max(x, lineWidth) : x)) + 2 * textMargin + 1;
    QScrollBar* horizontal = horizontalScrollBar();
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
    const std::size_t shown = static_cast<std::size_t>(viewport()->height() / lineHeight() + 2);
    const std::size_t end = std::min(lineCount(), first + shown);
    forgetLayoutsOutside(first, end);

    const auto [selectionStart, selectionEnd] = selection_.range();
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
            textLayout.drawCursor(&painter, origin, static_cast<int>(clamped(selection_.caret()).column));
        widest = std::max(widest, textLayout.lineAt(0).naturalTextWidth());
    }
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

void Pane::scrollContentsBy(int, int)
{
    viewport()->update();
}

void Pane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layouts_.clear();
        measureLongestLines();
        updateScrollBars();
        viewport()->update();
    }
}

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

void Pane::selectLine(std::size_t line)
{
    line = std::min(line, lineCount() - 1);
    selection_.selectLine(line);
    const std::size_t first = firstVisibleLine();
    const std::size_t page = fullyVisibleLines();
    if (line < first || line >= first + page)
        verticalScrollBar()->setValue(toScrollValue(line - std::min(line, page / 2)));
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void Pane::selectAll()
{
    selection_.selectAll();
    viewport()->update();
}

const PaneOffsets& Pane::offsets() const
{
    if (!offsets_)
        offsets_ = std::make_unique<PaneOffsets>(lines_, content_.text());
    return *offsets_;
}

qsizetype Pane::offsetOf(Position position) const
{
    position = clamped(position);
    return offsets().lineStart(position.line) + position.column;
}

Pane::Position Pane::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, offsets().characterCount());
    const std::size_t line = offsets().lineAt(offset);
    return clamped({line, offset - offsets().lineStart(line)});
}
