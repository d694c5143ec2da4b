// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in the encodings that Windows users have, turned into UTF-8 before any
// rule reads it.
//
// A byte order mark says UTF-8, UTF-16 LE or UTF-16 BE, and is dropped.
// Without one, a text whose first two UTF-16 units read in one byte order,
// not the other, as ASCII characters (not NUL) or Cyrillic letters is UTF-16
// in that order (a zero byte beside each ASCII character). Otherwise it is UTF-8 when the first line that holds a byte above
// 127 is valid UTF-8, and Windows-1251 (Notepad's "ANSI", AutoCAD's log on
// Russian Windows) otherwise, for the whole text:
//   "\xFF\xFE" "X\0=\0" "1\0"              -> "X=1"       (UTF-16 LE)
//   "\xC2\xFB\xE1\xE5\xF0\xE8\xF2\xE5"      -> "Выберите"  (Windows-1251)
//   "Выберите" in UTF-8                     -> the same bytes
// UTF-8 passes unchanged, byte for byte, invalid sequences in later lines too.
// The decision comes once the first line with a byte above 127 ends, a
// sequence in it is invalid, the text ends (a byte 26 ends it as well), or 64
// KiB of that line from its first such byte were valid: a longer line is taken
// as UTF-8, so that the bytes held for the decision stay bounded.
//
// The decoded text has the source's lines: the same line ends, the same count.
// Text that cannot be decoded stops the text where it stands: a UTF-16 text of
// an odd number of bytes, a UTF-16 surrogate without its pair, and the byte
// 0x98, which Windows-1251 leaves unassigned (refused rather than guessed: a
// letter that may be wrong has no place in a surveyor's list). From the byte
// 26 on, which ends the text and is never converted, nothing is refused: such
// a unit becomes U+FFFD, text that the end of the text would lose.

#include "conversion/errors/io_error.h"
#include "conversion/text/source_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

enum class TextEncoding { undecided, utf8, utf16_little_endian, utf16_big_endian, windows_1251 };

enum class DecodingFaultKind : std::uint8_t { odd_utf16_length, lone_surrogate, unassigned_windows_1251 };

struct DecodingFaultText {
    std::string_view english;  // "Invalid input: <english>"
    std::string_view russian;  // "Строка N: <russian>"
};
DecodingFaultText text_of(DecodingFaultKind kind);

struct DecodingFault {
    DecodingFaultKind kind = DecodingFaultKind::odd_utf16_length;
    std::uint64_t line = 1;        // from 1, as the rules count the lines
    ShownLine shown;               // the line's decoded text before the fault, then the unit's bytes
    std::uint64_t line_start = 0;  // where the line starts in the decoded text
    // IoError "Invalid input" naming the line, with the reason as its detail.
    IoError error() const;
};

class TextDecoder {
public:
    // Appends the UTF-8 of the next bytes of the source to `text`. Some bytes
    // may wait for the next call. After a fault nothing more is appended.
    void decode(std::string_view bytes, std::string& text);
    // The source has ended: appends what waited.
    void finish(std::string& text);

    // Whether the next bytes would be appended unchanged: a UTF-8 text once
    // decided, with nothing waiting.
    bool passes_bytes_through() const { return encoding_ == TextEncoding::utf8; }
    // Undecided until the text shows a byte order mark or a byte above 127.
    TextEncoding encoding() const { return encoding_; }
    // Set once a unit cannot be decoded; the text appended so far ends in
    // front of it, and ends its last whole line with a whole line end (a CR
    // there gets its LF, so that a reader need not wait for the next byte).
    const std::optional<DecodingFault>& fault() const { return fault_; }

private:
    void take_byte_order_mark();
    void decode_known(std::string_view bytes, std::string& text);
    void decode_undecided(std::string_view bytes, std::string& text);
    void decide_on_waiting(std::string& text, bool at_end);
    void decide(TextEncoding encoding, std::string& text);
    void decode_utf16(std::string_view bytes, std::string& text);
    void decode_windows_1251(std::string_view bytes, std::string& text);
    // A unit that cannot be decoded: after the byte 26 it becomes U+FFFD
    // (true); before it, it is the fault (false).
    bool refuse_or_replace(DecodingFaultKind kind, std::string& text, std::size_t noted_from, std::string_view unit);
    void note_lines(std::string_view decoded);

    TextEncoding encoding_ = TextEncoding::undecided;
    bool order_mark_checked_ = false;
    std::string waiting_;  // bytes not decoded yet
    std::size_t checked_ = 0;  // of the waiting bytes of an undecided text: valid UTF-8 up to there
    bool ended_ = false;       // a byte 26 was decoded
    std::optional<DecodingFault> fault_;

    // The decoded text's current line, for a fault to name.
    std::uint64_t decoded_bytes_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t line_start_ = 0;
    bool after_cr_ = false;
    bool in_leading_blanks_ = true;
    std::uint64_t leading_blanks_ = 0;
    std::string line_head_;  // after the leading blanks, as much as an error shows
};

struct DecodedText {
    std::string text;
    std::optional<DecodingFault> fault;
};

// The whole text at once.
DecodedText decode_text(std::string_view bytes);

}  // namespace kelmora
