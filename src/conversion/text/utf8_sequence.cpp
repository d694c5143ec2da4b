// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/utf8_sequence.h"

namespace kelmora {
namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

}  // namespace

Utf8Lead utf8_lead(unsigned char lead)
{
    if (lead < 0x80)
        return {1, 0x80, 0xBF, lead};
    if (in_range(lead, 0xC2, 0xDF))
        return {2, 0x80, 0xBF, static_cast<unsigned char>(lead & 0x1F)};
    if (in_range(lead, 0xE0, 0xEF))
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF), static_cast<unsigned char>(lead & 0x0F)};
    if (in_range(lead, 0xF0, 0xF4))
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF), static_cast<unsigned char>(lead & 0x07)};
    return {};
}

Utf8Sequence utf8_sequence(std::string_view bytes)
{
    using Status = Utf8Sequence::Status;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const Utf8Lead lead = utf8_lead(byte(0));
    if (lead.length == 0)
        return {};
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (i == bytes.size())
            return {Status::incomplete, 0};
        const bool continues =
            i == 1 ? in_range(byte(1), lead.second_low, lead.second_high) : in_range(byte(i), 0x80, 0xBF);
        if (!continues)
            return {};
    }
    return {Status::valid, lead.length};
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
