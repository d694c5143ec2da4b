// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines a pane shows, as its selection and a screen reader read them: the
// pane gives each line and its place in Qt's offsets, the rest follows here.

#include "pane_position.h"

#include <QString>
#include <QtGlobal>
#include <cstddef>

class PaneShownText {
public:
    // One more than the text has line ends.
    virtual std::size_t lineCount() const = 0;
    virtual QString lineText(std::size_t line) const = 0;
    // The line as it is laid out, as long as lineText(): the characters that
    // would break it show as blanks.
    virtual QString laidOutLine(std::size_t line) const = 0;
    // Offsets in the text as Qt sees it, for accessibility clients: the lines
    // with "\n" for every line end.
    virtual qsizetype offsetOf(PanePosition position) const = 0;
    virtual PanePosition positionOf(qsizetype offset) const = 0;

    qsizetype lineLength(std::size_t line) const { return laidOutLine(line).size(); }
    PanePosition endOfLine(std::size_t line) const { return {line, lineLength(line)}; }
    PanePosition clamped(PanePosition position) const;
    // With "\n" for every line end between them.
    QString textBetween(PanePosition start, PanePosition end) const;

protected:
    ~PaneShownText() = default;
};
