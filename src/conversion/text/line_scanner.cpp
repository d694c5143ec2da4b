// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/line_scanner.h"

#include "conversion/numbers/byte_words.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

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
    // A word of separators after the kept bytes: take_kept reads whole words.
    char kept[4096 + word_past_bytes];
    while (at != end) {
        const auto count = std::min(sizeof kept - word_past_bytes, static_cast<std::size_t>(end - at));
        const std::size_t kept_count = glue_.keep(at, at + count, kept);
        std::memset(kept + kept_count, 0, word_past_bytes);
        at += count;
        if (count_ <= tokens_per_row || !long_run_)
            take_kept(kept, kept + kept_count);
    }
}

void LineScanner::take_line_from(const char* begin, const char* numbers_from, const char* end)
{
    assert(begin < numbers_from && static_cast<unsigned char>(numbers_from[-1]) < 0x80
           && !holds_number_byte(std::string_view(begin, static_cast<std::size_t>(numbers_from - begin))));
    reset();
    // Those bytes would leave the filter in its first state: after a blank
    // or an ASCII byte that it drops, with no number byte before.
    any_byte_ = begin != end;
    take(numbers_from, end);
}

void LineScanner::take_row(std::string_view line, const std::array<std::string_view, tokens_per_row>& tokens)
{
    assert(line.size() >= 8);
    reset();
    any_byte_ = true;
    complete_ = true;
    count_ = tokens_per_row;
    const char* const line_end = line.data() + line.size();
    for (std::size_t i = 0; i < tokens_per_row; ++i) {
        const std::string_view token = tokens[i];
        assert(!token.empty() && token.size() <= max_token_length && token.data() >= line.data()
               && token.data() + token.size() <= line_end);
        // A word at a step: the token's storage has a word of room past its
        // longest. Most tokens are two words at most, with two in the line.
        char* const to = tokens_[i].data();
        if (token.size() <= 16 && line_end - token.data() >= 16) {
            detail::store_word(to, detail::load_word(token.data()));
            detail::store_word(to + 8, detail::load_word(token.data() + 8));
        } else {
            for (std::size_t done = 0; done < token.size(); done += 8)
                detail::store_word(to + done, detail::load_word_within(token.data() + done, line_end));
        }
        lengths_[i] = token.size();
    }
}

// Bytes of the filtered line: spaces and the bytes of number tokens, then a
// word of separators past `end`, so that each run of blanks and each piece
// of a token is found and copied eight bytes a step; the separators past
// `end` end a run there.
void LineScanner::take_kept(const char* at, const char* end)
{
    if (complete_) {
        take_after_third_token(at, end);
        return;
    }
    if (cut_at_piece_end_) [[unlikely]]
        note_cut(at, end);
    // The state in locals: the stores of token bytes could change any member.
    bool in_token = in_token_;
    bool complete = false;
    std::size_t count = count_;
    while (at != end && !complete) {
        const std::uint64_t separators = detail::separator_marks(detail::load_word(at));
        if ((separators & 0x80) != 0) {
            // Up to eight blanks. Those after the third token would only
            // reset take_after_third_token's run, still 0 here.
            const auto blanks = detail::bytes_before_mark(~separators & detail::byte_high_bits);
            at += std::min(static_cast<std::ptrdiff_t>(blanks), end - at);
            if (in_token) {
                in_token = false;
                complete = count == tokens_per_row;
            }
            continue;
        }
        if (!in_token) {
            in_token = true;
            ++count;
        }
        const std::size_t index = count - 1;
        const std::size_t length = lengths_[index];
        const std::size_t run =
            std::min(static_cast<std::size_t>(detail::bytes_before_mark(separators)), max_token_length - length);
        // All eight: the token's storage has a word of room past its longest.
        std::memcpy(tokens_[index].data() + length, at, 8);
        lengths_[index] = length + run;
        at += run;
        if (length + run == max_token_length) [[unlikely]] {
            in_token = false;
            complete = count == tokens_per_row;
            cut_at_piece_end_ = true;
            note_cut(at, end);
        }
    }
    in_token_ = in_token;
    complete_ = complete;
    count_ = count;
    if (complete && at != end)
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
