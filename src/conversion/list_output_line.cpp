// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_output_line.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kelmora {
namespace {

constexpr std::size_t no_match = std::string_view::npos;

// The lines that AutoCAD prints around the vertices: the command echo, pause
// prompts, the object's header and the lines of widths, arcs and heights.
constexpr std::array<std::string_view, 46> autocad_words{
    "Команда", "Выберите объекты", "найдено", "Нажмите ENTER", "Пространство", "Метка", "Цвет", "Тип линий",
    "Замкнутая", "Разомкнутая", "Постоянная ширина", "площадь", "периметр", "длина", "начальная ширина",
    "конечная ширина", "выпуклость", "радиус", "начальный угол", "конечный угол", "уровень", "толщина",
    "Направление выдавливания",
    "Command", "Select objects", "Press ENTER", "Space", "Handle", "Color", "Linetype", "Closed", "Open",
    "Constant width", "area", "perimeter", "length", "starting width", "ending width", "bulge", "radius",
    "start angle", "end angle", "elevation", "thickness", "Extrusion direction", "(Inserted by curve fitting)",
};

constexpr std::array<std::string_view, 2> vertex_labels{"в точке", "at point"};
constexpr std::array<std::string_view, 2> layer_labels{"Слой:", "Layer:"};
constexpr std::array<std::string_view, 3> continuing_types{"VERTEX", "END SEQUENCE", "SEQEND"};
constexpr std::array<std::string_view, 2> arc_centre_words{"центр", "center"};
constexpr std::array<std::string_view, 4> line_end_words{"от точки", "до точки", "from point", "to point"};
constexpr std::string_view coordinate_label = "X=";

// Bytes that can start one of the words above, a header's type or the label.
constexpr std::array<bool, 256> may_start_known_line = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        table[c] = table[c + ('a' - 'A')] = true;
    for (unsigned c = '0'; c <= '9'; ++c)
        table[c] = true;
    table['_'] = table['('] = true;
    table[0xD0] = table[0xD1] = true;  // the first byte of a Cyrillic letter
    return table;
}();

struct Character {
    char32_t folded;  // lower case for Latin and Cyrillic letters
    std::size_t size;  // 0 at the end of the text
};

constexpr char32_t not_a_letter_we_know = 0xFFFFFFFF;

// One character of UTF-8 text, its case folded for the letters the words use.
Character character_at(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return {0, 0};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        const char32_t c = lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead;
        return {c, 1};
    }
    if ((lead & 0xE0U) == 0xC0U && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if ((next & 0xC0U) == 0x80U) {
            char32_t c = (static_cast<char32_t>(lead & 0x1FU) << 6) | (next & 0x3FU);
            if (c >= 0x410 && c <= 0x42F)
                c += 0x20;
            else if (c >= 0x400 && c <= 0x40F)
                c += 0x50;
            return {c, 2};
        }
    }
    return {not_a_letter_we_know, 1};
}

std::size_t after_blanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_space_or_tab(text[at]))
        ++at;
    return at;
}

// The same, eight spaces at a step first: AutoCAD indents every line.
std::size_t after_leading_blanks(std::string_view line)
{
    constexpr std::uint64_t eight_spaces = 0x2020202020202020ULL;
    std::size_t at = 0;
    for (std::uint64_t eight = 0; at + 8 <= line.size(); at += 8) {
        std::memcpy(&eight, line.data() + at, 8);
        if (eight != eight_spaces)
            break;
    }
    return after_blanks(line, at);
}

// Where `words` ends if the text has them at `at`, letters in either case and
// a space of theirs matching one or more blanks; no_match otherwise.
std::size_t match_words(std::string_view text, std::size_t at, std::string_view words)
{
    // As AutoCAD prints them: one comparison instead of a character at a time.
    if (text.substr(at).starts_with(words))
        return at + words.size();
    for (std::size_t w = 0; w < words.size();) {
        if (words[w] == ' ') {
            if (at >= text.size() || !is_space_or_tab(text[at]))
                return no_match;
            at = after_blanks(text, at);
            ++w;
            continue;
        }
        const Character want = character_at(words, w);
        const Character have = character_at(text, at);
        if (have.size == 0 || have.folded != want.folded)
            return no_match;
        w += want.size;
        at += have.size;
    }
    return at;
}

template <std::size_t N>
std::size_t match_any(std::string_view text, std::size_t at, const std::array<std::string_view, N>& choices)
{
    for (const std::string_view words : choices) {
        if (const std::size_t end = match_words(text, at, words); end != no_match)
            return end;
    }
    return no_match;
}

bool is_letter_at(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_type_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool starts_with_coordinates(std::string_view text, std::size_t at)
{
    return at + 1 < text.size() && text[at] == coordinate_label[0] && text[at + 1] == coordinate_label[1];
}

// The label as AutoCAD prints it, compared as a constant: nearly every line
// of a source is a vertex line.
std::size_t after_printed_vertex_label(std::string_view text)
{
    constexpr std::string_view printed = vertex_labels[0];
    static_assert(printed.size() >= 8 && printed.size() <= 16);
    if (text.size() < printed.size())
        return no_match;
    // Its first and last eight bytes, which overlap.
    const std::size_t tail = printed.size() - 8;
    std::uint64_t have[2];
    std::uint64_t want[2];
    std::memcpy(&have[0], text.data(), 8);
    std::memcpy(&have[1], text.data() + tail, 8);
    std::memcpy(&want[0], printed.data(), 8);
    std::memcpy(&want[1], printed.data() + tail, 8);
    return have[0] == want[0] && have[1] == want[1] ? printed.size() : no_match;
}

bool is_vertex_line(std::string_view text)
{
    std::size_t at = after_printed_vertex_label(text);
    if (at == no_match)
        at = match_any(text, 0, vertex_labels);
    if (at == no_match)
        return false;
    at = after_blanks(text, at);
    if (at < text.size() && text[at] == ',')
        at = after_blanks(text, at + 1);
    return starts_with_coordinates(text, at);
}

// The header's type, or an empty view when the line is no object's header.
std::string_view header_type(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_type_char(text[at]))
        ++at;
    if (at == 0)
        return {};
    for (;;) {
        const std::size_t type_end = at;
        if (at == text.size() || !is_space_or_tab(text[at]))
            return {};
        if (match_any(text, after_blanks(text, at), layer_labels) != no_match)
            return text.substr(0, type_end);
        if (text[at] != ' ' || at + 1 == text.size() || !is_type_char(text[at + 1]))
            return {};
        at += 1;
        while (at < text.size() && is_type_char(text[at]))
            ++at;
    }
}

bool holds_coordinates(std::string_view text)
{
    return text.find(coordinate_label) != std::string_view::npos;
}

}  // namespace

LineShape shape_of(std::string_view line)
{
    const std::string_view text = line.substr(after_leading_blanks(line), line_shape_window);
    if (text.empty() || !may_start_known_line[static_cast<unsigned char>(text[0])])
        return LineShape::other;
    if (is_vertex_line(text))
        return LineShape::vertex;
    if (const std::string_view type = header_type(text); !type.empty()) {
        for (const std::string_view continuing : continuing_types) {
            if (type == continuing)
                return LineShape::continuing_header;
        }
        return LineShape::object_header;
    }
    if (starts_with_coordinates(text, 0))
        return LineShape::direction;
    if (match_any(text, 0, arc_centre_words) != no_match && holds_coordinates(text))
        return LineShape::arc_centre;
    if (match_any(text, 0, line_end_words) != no_match && holds_coordinates(text))
        return LineShape::line_end_point;
    for (const std::string_view words : autocad_words) {
        const std::size_t end = match_words(text, 0, words);
        if (end != no_match && !is_letter_at(text, end))
            return LineShape::autocad_words;
    }
    return LineShape::other;
}

}  // namespace kelmora
