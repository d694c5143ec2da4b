// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pane of the main window: shows the lines of its PaneShownText, which holds
// the pane's true text, drawing only those in sight.
//
// Handlers change the text through contentToChange(); showContent() brings the
// view up to date once, when the handler is over (the lines are indexed anew,
// the view goes back to the first line and the selection is dropped).
//
// The user can scroll, select and copy, never change: no typing, cutting or
// pasting. Both scroll bars show at all times and lines do not wrap. Copying
// gives the selected text with "\n" for every line end.
//
// What is selected is a PaneSelection, plain places in the lines; the pane
// hands it the keys' and the mouse's places, then draws it, scrolls to its
// caret, tells a screen reader and offers it to other programs.

#include "main/pane_announcements.h"
#include "main/pane_position.h"
#include "main/pane_selection.h"
#include "main/pane_shown_text.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <unordered_map>

class PaneAccessible;
class QAction;
class QMenu;
class QMimeData;
class QTextLayout;

class Pane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit Pane(QWidget* parent = nullptr);
    ~Pane() override;

    const kelmora::PaneText& content() const { return text_.content(); }
    kelmora::PaneText& contentToChange();

    // Shows content() when it was changed since the last call.
    void showContent();

    // The lines shown: one more than the text has line ends.
    std::size_t lineCount() const { return text_.lineCount(); }
    QString lineText(std::size_t line) const { return text_.lineText(line); }

    // Scrolls to the line (from 0; past the end, the last line) and selects it
    // without its line end.
    void selectLine(std::size_t line);
    void selectAll();
    bool hasSelection() const { return selection_.hasSelection(); }
    QString selectedText() const { return selection_.text(text_); }
    // The selection as other programs get it: its text is made when they ask,
    // from the pane as it then is, and is empty once the pane shows new text.
    std::unique_ptr<QMimeData> selectionForOtherPrograms() const;
    void copy() const;
    QMenu* createStandardContextMenu();
    // An item for the end of the context menu; the action stays its owner's.
    void addContextMenuAction(QAction* action) { contextMenuActions_.append(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class PaneAccessible;

    using Position = PanePosition;
    struct Move;
    // Space between the frame and the text, as a text document leaves it.
    static constexpr int textMargin = 4;

    const QTextLayout& layout(std::size_t line) const;
    void forgetLayoutsOutside(std::size_t first, std::size_t end) const;
    qreal xOf(Position position) const;
    // Where the character after the position shows in the viewport (at the
    // end of a line, an average character).
    QRectF characterBox(Position position) const;
    void measureLongestLines();
    void noteLineWidth(qreal width);

    int lineHeight() const;
    std::size_t firstVisibleLine() const;
    std::size_t fullyVisibleLines() const;
    void updateScrollBars();
    void ensureCaretVisible();
    void ensureVisible(Position position);

    Position positionAt(QPointF point) const;
    Position characterAt(QPointF point) const;
    Position nextCharacter(Position from) const;
    Position previousCharacter(Position from) const;
    Position nextWord(Position from) const;
    Position previousWord(Position from) const;
    Position lineBelow(Position from) const;
    Position lineAbove(Position from) const;
    Position pageBelow(Position from) const;
    Position pageAbove(Position from) const;
    Position linesAway(Position from, long long lines) const;
    Position lineStart(Position from) const;
    Position lineEnd(Position from) const;
    Position documentStart(Position from) const;
    Position documentEnd(Position from) const;
    void dragTo(QPointF point);
    void moveCaret(const Move& move, bool selecting);
    void setCaret(Position position, bool selecting);
    void selectOffsets(qsizetype start, qsizetype end);

    // Every change of the selection goes through here, and the pane then
    // tells a screen reader and offers the selection to other programs.
    template <typename Change>
    void changeSelection(Change change);
    void offerSelectionToX11() const;

    PaneShownText text_;
    bool contentChanged_ = false;
    NewTextAnnouncement newTextAnnouncement_;
    qreal widestLine_ = 0;
    PaneSelection selection_;
    // While the mouse is held outside the view, the drag goes on by itself:
    // each step scrolls as far as the mouse is from the view.
    QTimer dragScroll_;
    QPointF dragPoint_;
    // Of the lines as they are now; dropped whenever the text may change.
    mutable std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> layouts_;
    QList<QAction*> contextMenuActions_;
};
