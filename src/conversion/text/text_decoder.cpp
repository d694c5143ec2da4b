// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/text_decoder.h"

#include "conversion/text/line_ends.h"
#include "conversion/text/utf8_sequence.h"
#include "conversion/text/windows_1251.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kelmora {
namespace {

// Turns bytes arriving in pieces into UTF-8 text and finds out their encoding on the way. The
// first bytes are held until a byte order mark or unmarked UTF-16 is recognised or ruled out;
// after that ASCII goes on at once, and a line with a byte above 127 is held until it shows UTF-8
// or Windows-1251. waiting_ carries the held bytes between calls in all these stages, so finish
// must follow the last decode. note_lines tracks the current line for a fault to name, and once
// fault_ is set further calls add nothing.
constexpr std::string_view utf8_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_little_endian_order_mark = "\xFF\xFE";
constexpr std::string_view utf16_big_endian_order_mark = "\xFE\xFF";

// Of the first line with a byte above 127, from that byte on.
constexpr std::size_t decision_window = 64 * 1024;
// 320 bytes: room for 80 characters of four bytes, without keeping a long line whole.
constexpr std::size_t kept_line_head = max_character_bytes * shown_line_characters;
constexpr char32_t replacement_character = 0xFFFD;

// text_of uses the fault kind as the index, so the rows must stand in the order of its
// enumerators.
constexpr std::array<DecodingFaultText, 3> fault_texts{{
    {"a UTF-16 text of an odd number of bytes: its last byte is no character",
     "текст в UTF-16 с нечётным числом байтов: последний байт не знак."},
    {"a UTF-16 surrogate without its pair: no character", "в тексте UTF-16 половина знака без пары."},
    {"the byte 0x98, which is no character in Windows-1251", "байт 0x98, который в Windows-1251 не знак."},
}};

bool starts_with(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// UTF-16 without a byte order mark shows itself in its first two units, as a
// LIST output starts: an ASCII character but NUL, or a Cyrillic letter.
constexpr std::size_t unmarked_utf16_bytes = 4;

bool is_plain_unit(unsigned char low, unsigned char high)
{
    // The bytes 0x58 0x00 pass as the letter X, and 0x12 0x04 as the Cyrillic letter U+0412.
    return (high == 0 && low != 0 && low < 0x80) || high == 0x04;
}

struct UnitOrders {
    bool little_endian = true;
    bool big_endian = true;
};

UnitOrders plain_unit_orders(std::string_view first)
{
    UnitOrders orders;
    // Only whole units are tested. With fewer than two bytes both orders stay possible, which
    // keeps may_grow_into_unmarked_utf16 waiting.
    for (std::size_t at = 0; at + 2 <= std::min(first.size(), unmarked_utf16_bytes); at += 2) {
        const auto one = static_cast<unsigned char>(first[at]);
        const auto two = static_cast<unsigned char>(first[at + 1]);
        orders.little_endian = orders.little_endian && is_plain_unit(one, two);
        orders.big_endian = orders.big_endian && is_plain_unit(two, one);
    }
    return orders;
}

bool may_grow_into_unmarked_utf16(std::string_view first)
{
    const UnitOrders orders = plain_unit_orders(first);
    return first.size() < unmarked_utf16_bytes && (orders.little_endian || orders.big_endian);
}

TextEncoding unmarked_utf16(std::string_view first)
{
    if (first.size() < 2)
        return TextEncoding::undecided;
    const UnitOrders orders = plain_unit_orders(first);
    // Both orders can fit, as for the bytes 0x04 0x04, and then neither is chosen.
    if (orders.little_endian != orders.big_endian)
        return orders.little_endian ? TextEncoding::utf16_little_endian : TextEncoding::utf16_big_endian;
    return TextEncoding::undecided;
}

bool is_high_surrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

DecodingFaultText text_of(DecodingFaultKind kind)
{
    return fault_texts[static_cast<std::size_t>(kind)];
}

IoError DecodingFault::error() const
{
    return IoError(io_code::invalid_input)
        .at_source_line(static_cast<std::size_t>(line), shown.text, RowFault::none, shown.column)
        .with_detail(std::string(text_of(kind).english));
}

void TextDecoder::decode(std::string_view bytes, std::string& text)
{
    if (fault_)
        return;
    if (passes_bytes_through()) {
        text.append(bytes);
        return;
    }
    if (!order_mark_checked_) {
        waiting_.append(bytes);
        // Here the held bytes are looked for at the start of the mark, the reverse of the test in
        // take_byte_order_mark: a lone 0xEF may still become EF BB BF and has to wait.
        const bool may_grow_into_mark = (waiting_.size() < utf8_order_mark.size()
                                         && (starts_with(utf8_order_mark, waiting_)
                                             || starts_with(utf16_little_endian_order_mark, waiting_)
                                             || starts_with(utf16_big_endian_order_mark, waiting_)))
                                        || may_grow_into_unmarked_utf16(waiting_);
        if (may_grow_into_mark)
            return;
        take_byte_order_mark();
        // waiting_ must be empty before decode_known, which takes its content for bytes left from
        // an earlier call and would decode these twice.
        const std::string first = std::move(waiting_);
        waiting_.clear();
        decode_known(first, text);
        return;
    }
    decode_known(bytes, text);
}

void TextDecoder::finish(std::string& text)
{
    if (fault_)
        return;
    // A text too short to be settled in decode is settled here: a single X stays undecided and
    // goes out as ASCII.
    if (!order_mark_checked_) {
        take_byte_order_mark();
        const std::string first = std::move(waiting_);
        waiting_.clear();
        decode_known(first, text);
    }
    if (fault_ || waiting_.empty())
        return;
    // At the end of the text decide_on_waiting always reaches a decision, so nothing stays held.
    if (encoding_ == TextEncoding::undecided) {
        decide_on_waiting(text, true);
        return;
    }
    // UTF-16: a high surrogate whose pair never came, or a last odd byte.
    const std::size_t noted_from = text.size();
    // Two or three bytes can be left, a high surrogate with at most half of the next unit; the
    // fault shows the first two.
    if (waiting_.size() >= 2)
        refuse_or_replace(DecodingFaultKind::lone_surrogate, text, noted_from, std::string_view(waiting_).substr(0, 2));
    else
        refuse_or_replace(DecodingFaultKind::odd_utf16_length, text, noted_from, {});
    waiting_.clear();
}

void TextDecoder::take_byte_order_mark()
{
    order_mark_checked_ = true;
    std::string_view mark;
    if (starts_with(waiting_, utf8_order_mark)) {
        encoding_ = TextEncoding::utf8;
        mark = utf8_order_mark;
    } else if (starts_with(waiting_, utf16_little_endian_order_mark)) {
        encoding_ = TextEncoding::utf16_little_endian;
        mark = utf16_little_endian_order_mark;
    } else if (starts_with(waiting_, utf16_big_endian_order_mark)) {
        encoding_ = TextEncoding::utf16_big_endian;
        mark = utf16_big_endian_order_mark;
    } else {
        encoding_ = unmarked_utf16(waiting_);
    }
    // Without a mark nothing is erased: the units that gave unmarked UTF-16 away are text
    // themselves.
    waiting_.erase(0, mark.size());
}

void TextDecoder::decode_known(std::string_view bytes, std::string& text)
{
    switch (encoding_) {
    case TextEncoding::utf8:
        text.append(bytes);
        return;
    case TextEncoding::undecided:
        decode_undecided(bytes, text);
        return;
    case TextEncoding::utf16_little_endian:
    case TextEncoding::utf16_big_endian:
        decode_utf16(bytes, text);
        return;
    case TextEncoding::windows_1251:
        decode_windows_1251(bytes, text);
        return;
    }
}

// Plain ASCII reads the same in both encodings: it goes on at once, up to the
// first byte above 127, from which the bytes wait for the decision.
void TextDecoder::decode_undecided(std::string_view bytes, std::string& text)
{
    // A line with a byte above 127 is still open, so even ASCII must queue behind it to keep the
    // order.
    if (!waiting_.empty()) {
        waiting_.append(bytes);
        decide_on_waiting(text, false);
        return;
    }
    const auto stop = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || c == end_of_file_char;
    });
    const auto ascii = static_cast<std::size_t>(stop - bytes.begin());
    text.append(bytes.substr(0, ascii));
    // These lines count too, or a later Windows-1251 fault would name too low a line.
    note_lines(bytes.substr(0, ascii));
    if (stop == bytes.end())
        return;
    if (*stop == end_of_file_char) {
        // The text ends without a byte above 127: nothing to decide on.
        decide(TextEncoding::utf8, text);
        // waiting_ was empty, so decide only set the encoding, and the rest is still to be added.
        text.append(bytes.substr(ascii));
        return;
    }
    waiting_.assign(bytes.substr(ascii));
    checked_ = 0;
    decide_on_waiting(text, false);
}

// Walks the held bytes one UTF-8 sequence at a time. checked_ remembers where the last call
// stopped, so bytes found valid are not read again.
void TextDecoder::decide_on_waiting(std::string& text, bool at_end)
{
    const std::string_view waiting = waiting_;
    while (checked_ < waiting.size()) {
        const char c = waiting[checked_];
        if (is_line_end(c) || c == end_of_file_char) {
            decide(TextEncoding::utf8, text);
            return;
        }
        const Utf8Sequence sequence = utf8_sequence(waiting.substr(checked_));
        // One invalid sequence settles Windows-1251: in 0xCF 0xF0 the second byte cannot continue
        // the first. At the end of the text a cut sequence counts the same.
        if (sequence.status == Utf8Sequence::Status::invalid
            || (sequence.status == Utf8Sequence::Status::incomplete && at_end)) {
            decide(TextEncoding::windows_1251, text);
            return;
        }
        // The piece may have split a character: a last 0xD0 waits, with checked_ before it, for
        // its second byte.
        if (sequence.status == Utf8Sequence::Status::incomplete)
            return;
        checked_ += sequence.length;
        // After 65536 valid bytes the end of the line is no longer awaited.
        if (checked_ >= decision_window) {
            decide(TextEncoding::utf8, text);
            return;
        }
    }
    if (at_end)
        decide(TextEncoding::utf8, text);
}

void TextDecoder::decide(TextEncoding encoding, std::string& text)
{
    encoding_ = encoding;
    // This empties the string that decide_on_waiting has a view of, so that method must return
    // right after calling decide.
    const std::string held = std::move(waiting_);
    waiting_.clear();
    checked_ = 0;
    // Line tracking stops for UTF-8, as its bytes are only appended and raise no fault.
    if (encoding == TextEncoding::utf8)
        text.append(held);
    else
        decode_windows_1251(held, text);
}

void TextDecoder::decode_utf16(std::string_view bytes, std::string& text)
{
    std::string joined;
    if (!waiting_.empty()) {
        // A unit or pair split between two calls is put together here. bytes becomes a view of
        // joined, which therefore lives for the whole method.
        joined = std::move(waiting_);
        joined.append(bytes);
        bytes = joined;
    }
    waiting_.clear();
    const bool little_endian = encoding_ == TextEncoding::utf16_little_endian;
    const auto unit_at = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        // The bytes 0x12 0x04 give 0x0412 in little-endian order and 0x1204 in big-endian order.
        return static_cast<char16_t>(little_endian ? first | (second << 8) : (first << 8) | second);
    };
    // Marks where this call's output starts, so that note_lines gets each decoded byte once.
    const std::size_t noted_from = text.size();
    std::size_t at = 0;
    for (; at + 2 <= bytes.size(); at += 2) {
        const char16_t unit = unit_at(at);
        if (is_high_surrogate(unit)) {
            // The next unit has not arrived whole, so the surrogate stays in waiting_ for the next
            // call or for finish.
            if (at + 4 > bytes.size())
                break;
            const char16_t pair = unit_at(at + 2);
            if (is_low_surrogate(pair)) {
                // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The step below and the
                // loop's own then pass all four bytes.
                append_utf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (pair - 0xDC00));
                at += 2;
                continue;
            }
        }
        if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            // On false the method returns without note_lines, since refuse_or_replace has already
            // noted the text. On true only this unit is replaced and the next is judged by itself.
            if (!refuse_or_replace(DecodingFaultKind::lone_surrogate, text, noted_from, bytes.substr(at, 2)))
                return;
            continue;
        }
        append_utf8(text, unit);
        // From the byte 26 on, units that are no character are replaced instead of refused.
        ended_ = ended_ || unit == static_cast<char16_t>(end_of_file_char);
    }
    waiting_.assign(bytes.substr(at));
    note_lines(std::string_view(text).substr(noted_from));
}

void TextDecoder::decode_windows_1251(std::string_view bytes, std::string& text)
{
    const std::size_t noted_from = text.size();
    for (const char c : bytes) {
        const char32_t code_point = windows_1251_code_point(static_cast<unsigned char>(c));
        // 0 marks a byte without a character, but it is also the code point of NUL, which has to
        // pass.
        if (code_point == 0 && c != '\0') {
            if (!refuse_or_replace(DecodingFaultKind::unassigned_windows_1251, text, noted_from, std::string_view(&c, 1)))
                return;
            continue;
        }
        append_utf8(text, code_point);
        ended_ = ended_ || c == end_of_file_char;
    }
    note_lines(std::string_view(text).substr(noted_from));
}

// Returns whether decoding goes on: true after a byte 26, with a replacement character added,
// false once the fault is stored.
bool TextDecoder::refuse_or_replace(DecodingFaultKind kind, std::string& text, std::size_t noted_from,
                                    std::string_view unit)
{
    if (ended_) {
        append_utf8(text, replacement_character);
        return true;
    }
    // Must come before the fault is built, which copies the line's number, head, blanks and start.
    note_lines(std::string_view(text).substr(noted_from));
    // The unit's own bytes close the line's text, where an echo shows them as
    // \xHH: the place of the fault, also at the line's start.
    fault_ = DecodingFault{kind, line_,
                           {cut_to_characters(line_head_ + std::string(unit), shown_line_characters),
                            static_cast<std::size_t>(leading_blanks_ + 1)},
                           line_start_};
    // The text so far ends with CR; the LF makes that a CR LF, still one line end, so the line
    // number holds.
    if (after_cr_)
        text += '\n';
    return false;
}

// Keeps the number, start and head of the current line: lines end as the
// rules end them, at CR LF, CR alone or LF alone.
void TextDecoder::note_lines(std::string_view decoded)
{
    while (!decoded.empty()) {
        // The CR has already ended the line, perhaps in an earlier call. An LF right after it
        // belongs to the same line end and only moves the line's start on by one byte.
        if (after_cr_) {
            after_cr_ = false;
            if (decoded.front() == '\n') {
                decoded.remove_prefix(1);
                line_start_ = ++decoded_bytes_;
                continue;
            }
        }
        const std::size_t end = find_line_end(decoded);
        std::string_view piece = decoded.substr(0, end);
        decoded_bytes_ += piece.size();
        // Leading blanks may come in several pieces: two blanks, then one blank and X, add up to 3
        // and give column 4.
        if (in_leading_blanks_) {
            const std::size_t blanks = after_spaces_and_tabs(piece);
            leading_blanks_ += blanks;
            piece.remove_prefix(blanks);
            in_leading_blanks_ = piece.empty();
        }
        // Takes only what still fits into the 320 bytes; the rest of a long line is counted but
        // not kept.
        line_head_.append(piece.substr(0, kept_line_head - std::min(kept_line_head, line_head_.size())));
        if (end == std::string_view::npos)
            return;
        after_cr_ = decoded[end] == '\r';
        decoded.remove_prefix(end + 1);
        ++line_;
        // For "a", CR, LF the start becomes 2 at the CR and 3 at the LF, while line_ rises once.
        line_start_ = ++decoded_bytes_;
        in_leading_blanks_ = true;
        leading_blanks_ = 0;
        line_head_.clear();
    }
}

DecodedText decode_text(std::string_view bytes)
{
    TextDecoder decoder;
    DecodedText decoded;
    decoder.decode(bytes, decoded.text);
    // Needed even with all bytes given at once, as a short text or an open last line may still be
    // held. After a fault the text keeps what was decoded before it.
    decoder.finish(decoded.text);
    decoded.fault = decoder.fault();
    return decoded;
}

}  // namespace kelmora
