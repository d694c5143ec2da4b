// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_text.h"

#include "conversion/text/utf8_sequence.h"

namespace kelmora::cli {
namespace {

// Walks text one UTF-8 character at a time, copying it or, for control characters and invalid
// bytes, writing each byte as \xHH.
bool is_control(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return lead < 0x20 || lead == 0x7F;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F, so C2 A0, the no-break space, is kept.
    return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

void append_escaped(std::string& shown, std::string_view bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        shown += "\\x";
        // High half first: 0x1B gives 1, then B.
        shown += hex[byte >> 4];
        shown += hex[byte & 0xF];
    }
}

}  // namespace

std::string terminal_text(std::string_view text)
{
    std::string shown;
    // A lower estimate, as each escaped byte grows to four characters.
    shown.reserve(text.size());
    while (!text.empty()) {
        const Utf8Sequence sequence = utf8_sequence(text);
        const bool valid = sequence.status == Utf8Sequence::Status::valid;
        // Invalid input gives up one byte, so a good character right after a stray byte is still
        // decoded.
        const std::string_view character = text.substr(0, valid ? sequence.length : 1);
        if (!valid || is_control(character))
            append_escaped(shown, character);
        else
            shown += character;
        text.remove_prefix(character.size());
    }
    return shown;
}

}  // namespace kelmora::cli
