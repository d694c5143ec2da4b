// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/line_scanner.h"

#include <algorithm>

namespace kelmora {

void LineScanner::reset()
{
    any_byte_ = false;
    in_token_ = false;
    complete_ = false;
    count_ = 0;
    run_ = 0;
    long_run_ = false;
    cut_at_piece_end_ = false;
    kept_bytes_ = 0;
    lengths_ = {};
    glue_.reset();
}

const char* LineScanner::scan(const char* begin, const char* end)
{
    const char* stop = begin;
    while (stop != end && !is_line_end(*stop))
        ++stop;
    take(begin, stop);
    return stop;
}

void LineScanner::take(const char* at, const char* end)
{
    if (at != end)
        any_byte_ = true;
    char kept[4096];
    while (at != end) {
        const auto count = std::min(sizeof kept, static_cast<std::size_t>(end - at));
        const std::size_t kept_count = glue_.keep(at, at + count, kept);
        at += count;
        kept_bytes_ += kept_count;
        if (count_ <= tokens_per_row || !long_run_)
            take_kept(kept, kept + kept_count);
    }
}

// Bytes of the filtered line: spaces and the bytes of number tokens.
void LineScanner::take_kept(const char* at, const char* end)
{
    if (complete_) {
        take_after_third_token(at, end);
        return;
    }
    if (cut_at_piece_end_) [[unlikely]]
        note_cut(at, end);
    while (at != end && !complete_) {
        if (separates_tokens(*at)) {
            // A run of blanks in one step. Those after the third token
            // would only reset take_after_third_token's run, still 0 here.
            do
                ++at;
            while (at != end && separates_tokens(*at));
            if (in_token_) {
                in_token_ = false;
                complete_ = count_ == tokens_per_row;
            }
            continue;
        }
        if (!in_token_) {
            in_token_ = true;
            ++count_;
        }
        const std::size_t index = count_ - 1;
        const std::size_t room = max_token_length - lengths_[index];
        const char* const limit = static_cast<std::size_t>(end - at) > room ? at + room : end;
        const char* const run_end = std::find_if(at, limit, separates_tokens);
        std::copy(at, run_end, tokens_[index].data() + lengths_[index]);
        lengths_[index] += static_cast<std::size_t>(run_end - at);
        at = run_end;
        if (lengths_[index] == max_token_length) [[unlikely]] {
            in_token_ = false;
            complete_ = count_ == tokens_per_row;
            cut_at_piece_end_ = true;
            note_cut(at, end);
        }
    }
    if (complete_ && at != end)
        take_after_third_token(at, end);
}

// A token was cut at 255 bytes: a run that goes on after the cut is a number
// too long for a token. The next byte may come with the next piece.
void LineScanner::note_cut(const char* at, const char* end)
{
    if (at == end)
        return;
    cut_at_piece_end_ = false;
    long_run_ = long_run_ || !separates_tokens(*at);
}

// After the third token only the start of a fourth matters, and a run of
// number bytes longer than a token.
void LineScanner::take_after_third_token(const char* at, const char* end)
{
    if (cut_at_piece_end_)
        note_cut(at, end);
    for (; at != end; ++at) {
        if (separates_tokens(*at)) {
            run_ = 0;
            continue;
        }
        count_ = tokens_per_row + 1;
        long_run_ = long_run_ || ++run_ > max_token_length;
    }
}

LineScanner::Kind LineScanner::kind() const
{
    if (!any_byte_)
        return Kind::empty;
    if (count_ == 0)
        return Kind::without_numbers;
    return count_ == tokens_per_row && !glue_.glued() && !long_run_ ? Kind::row : Kind::not_a_row;
}

RowFault LineScanner::fault() const
{
    if (glue_.glued_to_other_character())
        return RowFault::number_next_to_other_character;
    if (glue_.glued())
        return RowFault::glued_number;
    if (long_run_)
        return RowFault::number_too_long;
    if (count_ == 0)
        return RowFault::no_numbers_at_end;
    if (count_ < tokens_per_row)
        return RowFault::fewer_numbers;
    if (count_ > tokens_per_row)
        return RowFault::more_numbers;
    return RowFault::unreadable_number;
}

RowFault row_fault_of_line(std::string_view line)
{
    LineScanner scanner;
    scanner.take(line.data(), line.data() + line.size());
    return scanner.fault();
}

}  // namespace kelmora
