// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A place in a pane's text, between two characters of a line.

#include <QtGlobal>
#include <compare>
#include <cstddef>

struct PanePosition {
    std::size_t line = 0;
    qsizetype column = 0;  // a UTF-16 index into the line's text
    auto operator<=>(const PanePosition&) const = default;
};
