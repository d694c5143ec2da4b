// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One UTF-8 sequence at the start of some bytes: the shortest form only, no
// surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelmora {

struct Utf8Sequence {
    enum class Status { valid, incomplete, invalid };
    Status status = Status::invalid;
    std::size_t length = 0;  // of the valid sequence
};

// What a lead byte says of its sequence: how many bytes it has (0: no lead
// byte), and the range of the byte after it, narrower than 0x80 to 0xBF
// where the code point would be overlong, a surrogate or beyond U+10FFFF.
struct Utf8Lead {
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    unsigned char bits = 0;  // of the code point, in the lead byte
};
Utf8Lead utf8_lead(unsigned char lead);

// What starts `bytes` (not empty): a valid sequence and its length; the start
// of one that the bytes end in (more bytes may complete it); or no sequence.
Utf8Sequence utf8_sequence(std::string_view bytes);

// Appends the UTF-8 of a code point (not a surrogate, at most U+10FFFF).
void append_utf8(std::string& text, char32_t code_point);

}  // namespace kelmora
