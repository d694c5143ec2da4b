// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane_lines.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

void PaneLines::index(std::string_view text)
{
    starts_.assign(1, 0);
    size_ = text.size();
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t from = 0;
    // memchr finds the next LF far faster than a loop over the bytes; the CRs
    // before it are lone line ends, unless one stands right before the LF.
    while (from < size) {
        const auto* lf = static_cast<const char*>(std::memchr(data + from, '\n', size - from));
        const std::size_t lfAt = lf != nullptr ? static_cast<std::size_t>(lf - data) : size;
        while (const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', lfAt - from))) {
            const auto crAt = static_cast<std::size_t>(cr - data);
            if (lf != nullptr && crAt + 1 == lfAt)
                break;
            from = crAt + 1;
            starts_.push_back(from);
        }
        if (lf == nullptr)
            break;
        from = lfAt + 1;
        starts_.push_back(from);
    }
}

std::string_view PaneLines::line(std::string_view text, std::size_t line) const
{
    if (line >= starts_.size())
        return {};
    const bool hasLineEnd = line + 1 < starts_.size();
    const std::size_t begin = std::min(starts_[line], text.size());
    std::size_t end = std::max(begin, std::min(hasLineEnd ? starts_[line + 1] : text.size(), text.size()));
    if (hasLineEnd && end > begin && text[end - 1] == '\n')
        --end;
    if (hasLineEnd && end > begin && text[end - 1] == '\r')
        --end;
    return text.substr(begin, end - begin);
}

std::vector<std::size_t> PaneLines::longest(std::size_t wanted) const
{
    using Length = std::pair<std::size_t, std::size_t>;  // bytes with the line end, line
    std::vector<Length> kept;  // a min-heap of the longest so far
    kept.reserve(wanted + 1);
    for (std::size_t line = 0; line < starts_.size() && wanted > 0; ++line) {
        const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : size_;
        const Length length{end - starts_[line], line};
        if (kept.size() == wanted && length.first <= kept.front().first)
            continue;
        kept.push_back(length);
        std::push_heap(kept.begin(), kept.end(), std::greater<>());
        if (kept.size() > wanted) {
            std::pop_heap(kept.begin(), kept.end(), std::greater<>());
            kept.pop_back();
        }
    }
    std::sort(kept.begin(), kept.end(), std::greater<>());
    std::vector<std::size_t> lines;
    lines.reserve(kept.size());
    for (const auto& [bytes, line] : kept)
        lines.push_back(line);
    return lines;
}
