// SPDX-License-Identifier: GPL-3.0-or-later
#include "echoed_line.h"

namespace kelmora::cli {

std::string echoed_line(std::string_view text, SourceKind source)
{
    if (source == SourceKind::empty)
        return "(the source is empty)";
    if (source == SourceKind::blank)
        return "(the source has only blank lines)";
    if (is_blank(text))
        return "(blank line)";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace kelmora::cli
