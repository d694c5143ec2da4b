// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 test texts in the encodings Windows users have, made here
// independently of the decoder they test.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelmora::testing {

// The code points of valid UTF-8 text.
inline std::u32string code_points(std::string_view utf8)
{
    std::u32string points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte. For Ё, bytes D0 81, the length is 2, the mask
        // 0x1F leaves 0x10, and the loop makes (0x10 << 6) | 0x01 = 0x401.
        char32_t point = length == 1 ? lead : lead & (0xFFU >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
        points += point;
        i += length;
    }
    return points;
}

// Writes each unit as two bytes in the order asked for. No byte order mark is added; a test that
// wants one must put it into the text as U+FEFF.
inline std::string utf16(std::string_view utf8, bool little_endian)
{
    std::string bytes;
    const auto unit = [&](char32_t value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
        bytes += little_endian ? low : high;
        bytes += little_endian ? high : low;
    };
    for (const char32_t point : code_points(utf8)) {
        if (point < 0x10000) {
            unit(point);
        } else {
            // Beyond U+FFFF a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600: its upper
            // bits 0x3D give D83D, its lower ten bits 0x200 give DE00.
            unit(0xD800 + ((point - 0x10000) >> 10));
            unit(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

// Windows-1251 of ASCII and the Russian letters, Ё and ё.
inline std::string windows_1251(std::string_view utf8)
{
    std::string bytes;
    for (const char32_t point : code_points(utf8)) {
        // А to я are 64 consecutive code points and fill 0xC0 to 0xFF in the same order; я is 0xC0
        // + 0x3F. Ё and ё lie outside that run and need bytes of their own. Other characters
        // throw, so a test cannot use them unnoticed.
        if (point < 0x80)
            bytes += static_cast<char>(point);
        else if (point >= U'А' && point <= U'я')
            bytes += static_cast<char>(0xC0 + (point - U'А'));
        else if (point == U'Ё' || point == U'ё')
            bytes += static_cast<char>(point == U'Ё' ? 0xA8 : 0xB8);
        else
            throw std::invalid_argument("no Windows-1251 byte in the tests for this character");
    }
    return bytes;
}

inline std::string le(std::string_view utf8)
{
    return utf16(utf8, true);
}

inline std::string be(std::string_view utf8)
{
    return utf16(utf8, false);
}

}  // namespace kelmora::testing
