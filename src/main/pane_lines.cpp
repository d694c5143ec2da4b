// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/pane_lines.h"

#include "conversion/text/line_ends.h"

#include <algorithm>
#include <functional>
#include <utility>

// Splits a text into lines by noting the byte offset where each begins, together with the total
// size. index() has to run before the other methods can answer for a text. The text itself is not
// kept, so line() is given it again and cuts its piece from that, while longest() works from the
// noted offsets alone.
void PaneLines::index(std::string_view text)
{
    starts_.assign(1, 0);
    size_ = text.size();
    kelmora::for_each_line_start(text, [this](std::size_t start) { starts_.push_back(start); });
}

std::string_view PaneLines::line(std::string_view text, std::size_t line) const
{
    if (line >= starts_.size())
        return {};
    const bool hasLineEnd = line + 1 < starts_.size();
    const std::size_t begin = std::min(starts_[line], text.size());
    const std::size_t end = std::max(begin, std::min(hasLineEnd ? starts_[line + 1] : text.size(), text.size()));
    const std::string_view withEnd = text.substr(begin, end - begin);
    return hasLineEnd ? kelmora::without_line_end(withEnd) : withEnd;
}

std::vector<std::size_t> PaneLines::longest(std::size_t wanted) const
{
    using Length = std::pair<std::size_t, std::size_t>;  // bytes with the line end, line
    std::vector<Length> kept;  // a min-heap of the longest so far
    kept.reserve(wanted + 1);
    for (std::size_t line = 0; line < starts_.size() && wanted > 0; ++line) {
        const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : size_;
        const Length length{end - starts_[line], line};
        // The front is the shortest line kept, so once the heap is full a line no longer than that
        // cannot enter.
        if (kept.size() == wanted && length.first <= kept.front().first)
            continue;
        kept.push_back(length);
        std::push_heap(kept.begin(), kept.end(), std::greater<>());
        if (kept.size() > wanted) {
            std::pop_heap(kept.begin(), kept.end(), std::greater<>());
            kept.pop_back();
        }
    }
    // The pairs sort downwards as a whole, so of two equally long lines the later one comes first.
    std::sort(kept.begin(), kept.end(), std::greater<>());
    std::vector<std::size_t> lines;
    lines.reserve(kept.size());
    for (const auto& [bytes, line] : kept)
        lines.push_back(line);
    return lines;
}
