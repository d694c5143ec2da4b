// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pane's true text and the lines it shows of it, apart from any widget: the
// pane draws them, its selection and a screen reader read them.
//
// The text may change at any time; the lines shown are those of the text as
// it was at the last reindex() until the next. A line is cut to the text as
// it now is, never beyond it.

#include "conversion/text/pane_text.h"
#include "main/pane_lines.h"
#include "main/pane_offsets.h"
#include "main/pane_position.h"

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class PaneShownText {
public:
    PaneShownText();
    PaneShownText(const PaneShownText&) = delete;
    PaneShownText& operator=(const PaneShownText&) = delete;
    ~PaneShownText();

    const kelmora::PaneText& content() const { return content_; }
    kelmora::PaneText& contentToChange() { return content_; }
    // Shows the text as it now is.
    void reindex();
    // Which text is shown: one more with every reindex().
    std::uint64_t textNumber() const { return textNumber_; }

    // One more than the text has line ends.
    std::size_t lineCount() const { return lines_.count(); }
    QString lineText(std::size_t line) const;
    // The line as a layout gets it, as long as lineText(): the characters that
    // would break it show as blanks, as the pane shows its lines whole.
    QString laidOutLine(std::size_t line) const;
    qsizetype lineLength(std::size_t line) const;
    PanePosition endOfLine(std::size_t line) const { return {line, lineLength(line)}; }
    PanePosition clamped(PanePosition position) const;
    // With "\n" for every line end between them.
    QString textBetween(PanePosition start, PanePosition end) const;
    // Up to `wanted` lines with the most bytes, the longest first.
    std::vector<std::size_t> longestLines(std::size_t wanted) const { return lines_.longest(wanted); }

    // Offsets in the text as Qt sees it, for accessibility clients: the lines
    // with "\n" for every line end. Made on first use after reindex().
    const PaneOffsets& offsets() const;
    qsizetype offsetOf(PanePosition position) const;
    PanePosition positionOf(qsizetype offset) const;

private:
    kelmora::PaneText content_;
    PaneLines lines_;
    std::uint64_t textNumber_ = 0;
    mutable std::unique_ptr<PaneOffsets> offsets_;
};
