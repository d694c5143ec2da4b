// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/utf8_sequence.h"

namespace kelmora {
namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

}  // namespace

Utf8Sequence utf8_sequence(std::string_view bytes)
{
    using Status = Utf8Sequence::Status;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {Status::valid, 1};
    std::size_t length = 0;
    unsigned char second_low = 0x80, second_high = 0xBF;
    if (in_range(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (in_range(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0)
            second_low = 0xA0;
        if (lead == 0xED)
            second_high = 0x9F;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0)
            second_low = 0x90;
        if (lead == 0xF4)
            second_high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size())
            return {Status::incomplete, 0};
        const bool continues = i == 1 ? in_range(byte(1), second_low, second_high) : in_range(byte(i), 0x80, 0xBF);
        if (!continues)
            return {};
    }
    return {Status::valid, length};
}

void append_utf8(std::string& text, char32_t code_point)
{
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    if (code_point < 0x80) {
        text += unit(code_point);
    } else if (code_point < 0x800) {
        text += unit(0xC0 | (code_point >> 6));
        text += unit(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        text += unit(0xE0 | (code_point >> 12));
        text += unit(0x80 | ((code_point >> 6) & 0x3F));
        text += unit(0x80 | (code_point & 0x3F));
    } else {
        text += unit(0xF0 | (code_point >> 18));
        text += unit(0x80 | ((code_point >> 12) & 0x3F));
        text += unit(0x80 | ((code_point >> 6) & 0x3F));
        text += unit(0x80 | (code_point & 0x3F));
    }
}

}  // namespace kelmora
