// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/list_output_line.h"

#include "conversion/text/utf8_sequence.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

namespace kelmora {
namespace {

constexpr std::size_t no_match = std::string_view::npos;

struct Character {
    char32_t folded;   // lower case for Latin and Cyrillic letters
    std::size_t size;  // 0 at the end of the text
};

constexpr char32_t not_a_letter_we_know = 0xFFFFFFFF;

// One character of UTF-8 text, its case folded for the letters the words use.
constexpr Character character_at(std::string_view text, std::size_t at)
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

constexpr bool is_type_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}


// What AutoCAD's words say of the line they stand in, in the order in which
// start_of tries them: the rows of the table stand in this order too.
enum class WordsOf : std::uint8_t {
    vertex_label,       // before a vertex's coordinates
    layer_label,        // after the type of an object's header
    continuing_type,    // a header's type that goes on with the polyline before it
    polyline_type,      // within the type of every polyline's header
    log_session,        // after the "[" of the header AutoCAD's log writes
    coordinates,        // at the start of an extrusion direction's line
    arc_centre,         // an arc's centre
    line_end_point,     // a line's ends
    extrusion_heading,  // the heading of an extrusion direction's lines
    command_echo,       // the command line's prompt, before the command typed
    pause_prompt,       // LIST's prompt to go on with the next page
    cancel_mark,        // a command cancelled
    handle_label,       // the object's handle; AutoCAD's words as the next are
    autocad_words,      // the command echo, pause prompts, the lines of widths, arcs and heights
};

// The language of AutoCAD that prints the words; both for the words that
// every AutoCAD prints alike.
enum class Language : std::uint8_t { russian, english, both };

struct AutocadWords {
    std::string_view words;
    Language language;
    WordsOf line;
};

constexpr AutocadWords autocad_words[] = {
    {"в точке", Language::russian, WordsOf::vertex_label},
    {"at point", Language::english, WordsOf::vertex_label},
    {"Слой:", Language::russian, WordsOf::layer_label},
    {"Layer:", Language::english, WordsOf::layer_label},
    {"VERTEX", Language::both, WordsOf::continuing_type},
    {"END SEQUENCE", Language::both, WordsOf::continuing_type},
    {"SEQEND", Language::both, WordsOf::continuing_type},
    {"POLYLINE", Language::both, WordsOf::polyline_type},
    {"AutoCAD", Language::both, WordsOf::log_session},
    {"X=", Language::both, WordsOf::coordinates},
    {"центр", Language::russian, WordsOf::arc_centre},
    {"center", Language::english, WordsOf::arc_centre},
    {"от точки", Language::russian, WordsOf::line_end_point},
    {"до точки", Language::russian, WordsOf::line_end_point},
    {"from point", Language::english, WordsOf::line_end_point},
    {"to point", Language::english, WordsOf::line_end_point},
    {"Направление выдавливания", Language::russian, WordsOf::extrusion_heading},
    {"Extrusion direction", Language::english, WordsOf::extrusion_heading},
    {"Команда:", Language::russian, WordsOf::command_echo},
    {"Command:", Language::english, WordsOf::command_echo},
    {"Нажмите ENTER", Language::russian, WordsOf::pause_prompt},
    {"Press ENTER", Language::english, WordsOf::pause_prompt},
    {"*Отмена*", Language::russian, WordsOf::cancel_mark},
    {"*Cancel*", Language::english, WordsOf::cancel_mark},
    {"Метка", Language::russian, WordsOf::handle_label},
    {"Handle", Language::english, WordsOf::handle_label},
    {"Выберите объекты", Language::russian, WordsOf::autocad_words},
    {"найдено", Language::russian, WordsOf::autocad_words},
    {"Пространство", Language::russian, WordsOf::autocad_words},
    {"Цвет", Language::russian, WordsOf::autocad_words},
    {"Тип линий", Language::russian, WordsOf::autocad_words},
    {"Замкнутая", Language::russian, WordsOf::autocad_words},
    {"Разомкнутая", Language::russian, WordsOf::autocad_words},
    {"Постоянная ширина", Language::russian, WordsOf::autocad_words},
    {"площадь", Language::russian, WordsOf::autocad_words},
    {"периметр", Language::russian, WordsOf::autocad_words},
    {"длина", Language::russian, WordsOf::autocad_words},
    {"начальная ширина", Language::russian, WordsOf::autocad_words},
    {"конечная ширина", Language::russian, WordsOf::autocad_words},
    {"выпуклость", Language::russian, WordsOf::autocad_words},
    {"радиус", Language::russian, WordsOf::autocad_words},
    {"начальный угол", Language::russian, WordsOf::autocad_words},
    {"конечный угол", Language::russian, WordsOf::autocad_words},
    {"уровень", Language::russian, WordsOf::autocad_words},
    {"толщина", Language::russian, WordsOf::autocad_words},
    {"Вес линий", Language::russian, WordsOf::autocad_words},
    {"Масштаб типа линий", Language::russian, WordsOf::autocad_words},
    {"Прозрачность", Language::russian, WordsOf::autocad_words},
    {"Select objects", Language::english, WordsOf::autocad_words},
    {"Space", Language::english, WordsOf::autocad_words},
    {"Color", Language::english, WordsOf::autocad_words},
    {"Linetype", Language::english, WordsOf::autocad_words},
    {"Closed", Language::english, WordsOf::autocad_words},
    {"Open", Language::english, WordsOf::autocad_words},
    {"Constant width", Language::english, WordsOf::autocad_words},
    {"area", Language::english, WordsOf::autocad_words},
    {"perimeter", Language::english, WordsOf::autocad_words},
    {"length", Language::english, WordsOf::autocad_words},
    {"starting width", Language::english, WordsOf::autocad_words},
    {"ending width", Language::english, WordsOf::autocad_words},
    {"bulge", Language::english, WordsOf::autocad_words},
    {"radius", Language::english, WordsOf::autocad_words},
    {"start angle", Language::english, WordsOf::autocad_words},
    {"end angle", Language::english, WordsOf::autocad_words},
    {"elevation", Language::english, WordsOf::autocad_words},
    {"thickness", Language::english, WordsOf::autocad_words},
    {"Lineweight", Language::english, WordsOf::autocad_words},
    {"Linetype scale", Language::english, WordsOf::autocad_words},
    {"Transparency", Language::english, WordsOf::autocad_words},
    {"(Inserted by curve fitting)", Language::english, WordsOf::autocad_words},
};

// Each row has words, and the rows of each kind stand together in their
// kind's order.
constexpr bool rows_in_order()
{
    for (std::size_t i = 0; i < std::size(autocad_words); ++i) {
        if (autocad_words[i].words.empty() || autocad_words[i].words[0] == ' ')
            return false;
        if (i > 0 && autocad_words[i].line < autocad_words[i - 1].line)
            return false;
    }
    return true;
}

static_assert(rows_in_order());

// The rows of one kind.
constexpr std::span<const AutocadWords> rows_of(WordsOf line)
{
    const auto is_of = [line](const AutocadWords& row) { return row.line == line; };
    const AutocadWords* const first = std::find_if(std::begin(autocad_words), std::end(autocad_words), is_of);
    return {first, std::find_if_not(first, std::end(autocad_words), is_of)};
}

// The rows of this kind and of every kind after it.
constexpr std::span<const AutocadWords> rows_from(WordsOf line)
{
    return std::span<const AutocadWords>(autocad_words).subspan(
        static_cast<std::size_t>(rows_of(line).data() - std::begin(autocad_words)));
}

// The words of a kind that AutoCAD in this language prints.
constexpr std::string_view words_in(WordsOf line, Language language)
{
    for (const AutocadWords& row : rows_of(line)) {
        if (row.language == language)
            return row.words;
    }
    return {};
}

constexpr auto vertex_labels = rows_of(WordsOf::vertex_label);
constexpr auto layer_labels = rows_of(WordsOf::layer_label);
constexpr auto continuing_types = rows_of(WordsOf::continuing_type);
constexpr std::string_view polyline_type = words_in(WordsOf::polyline_type, Language::both);
constexpr std::string_view log_session_name = words_in(WordsOf::log_session, Language::both);
constexpr std::string_view coordinate_label = words_in(WordsOf::coordinates, Language::both);
constexpr auto handle_labels = rows_of(WordsOf::handle_label);
static_assert(coordinate_label.size() == 2 && !polyline_type.empty() && !log_session_name.empty());

constexpr char log_session_opening = '[';

// The lead byte of a Latin or Cyrillic letter's UTF-8.
constexpr unsigned char lead_byte(char32_t c)
{
    return static_cast<unsigned char>(c < 0x80 ? c : 0xC0U | (c >> 6));
}

// The capital of a letter that character_at folds to lower case.
constexpr char32_t capital_of(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - ('a' - 'A');
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

// Bytes that can start a header's type, the log's header, or any of the
// words in either case: a line that starts with another byte is no known one.
constexpr std::array<bool, 256> may_start_known_line = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < table.size(); ++c)
        table[c] = is_type_char(static_cast<char>(c));
    table[static_cast<unsigned char>(log_session_opening)] = true;
    for (const AutocadWords& row : autocad_words) {
        table[static_cast<unsigned char>(row.words[0])] = true;
        const Character first = character_at(row.words, 0);
        if (first.folded != not_a_letter_we_know)
            table[lead_byte(first.folded)] = table[lead_byte(capital_of(first.folded))] = true;
    }
    return table;
}();

// The Unicode spaces, in UTF-8.
constexpr std::array<std::string_view, 14> unicode_blanks{
    "\u00A0", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F",
};
constexpr std::string_view ideographic_space = "\u3000";

// The words at a line's start are all within this many bytes of the start
// as LineShapeReader keeps it.
constexpr std::size_t start_limit = 256;

// How the bytes so far relate to a Unicode blank's encoding.
enum class BlankMatch { none, prefix, whole };

BlankMatch match_unicode_blank(std::string_view bytes)
{
    BlankMatch match = BlankMatch::none;
    const auto consider = [&](std::string_view blank) {
        if (blank == bytes)
            match = BlankMatch::whole;
        else if (match == BlankMatch::none && blank.starts_with(bytes))
            match = BlankMatch::prefix;
    };
    for (const std::string_view blank : unicode_blanks)
        consider(blank);
    consider(ideographic_space);
    return match;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_number_byte(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
}

bool is_ascii_letter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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
            if (blank_size(text, at) == 0)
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

std::size_t match_any(std::string_view text, std::size_t at, std::span<const AutocadWords> rows)
{
    for (const AutocadWords& row : rows) {
        if (const std::size_t end = match_words(text, at, row.words); end != no_match)
            return end;
    }
    return no_match;
}

// A letter: Latin, or any character beyond ASCII that is not a blank.
bool is_letter_at(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return is_ascii_letter(c) || (c >= 0x80 && blank_size(text, at) == 0);
}

// What the first of the rows whose words start the text, ending before a
// letter, says of the line; other when none do.
LineStart start_by_words(std::string_view text, std::span<const AutocadWords> rows)
{
    for (const AutocadWords& row : rows) {
        const std::size_t end = match_words(text, 0, row.words);
        if (end == no_match || is_letter_at(text, end))
            continue;
        switch (row.line) {
        case WordsOf::arc_centre:
            return LineStart::arc_centre;
        case WordsOf::line_end_point:
            return LineStart::line_end_point;
        case WordsOf::extrusion_heading:
            return LineStart::extrusion_heading;
        case WordsOf::command_echo:
            return LineStart::command_echo;
        case WordsOf::pause_prompt:
            return LineStart::pause_prompt;
        case WordsOf::cancel_mark:
            return LineStart::cancel_mark;
        case WordsOf::handle_label:
        case WordsOf::autocad_words:
            return LineStart::autocad_words;
        default:
            return LineStart::other;
        }
    }
    return LineStart::other;
}

bool starts_with_coordinates(std::string_view text, std::size_t at)
{
    return at + 1 < text.size() && text[at] == coordinate_label[0] && text[at + 1] == coordinate_label[1];
}

// The label as AutoCAD prints it, compared as a constant: nearly every line
// of a source is a vertex line.
std::size_t after_printed_vertex_label(std::string_view text)
{
    constexpr std::string_view printed = words_in(WordsOf::vertex_label, Language::russian);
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

// The label's words, then blanks or a comma, so that the "X" is a label.
// Where a vertex line's X stands: after the label's words, then blanks or a
// comma; no_match when the text does not start so.
std::size_t after_vertex_label(std::string_view text)
{
    std::size_t at = after_printed_vertex_label(text);
    if (at == no_match)
        at = match_any(text, 0, vertex_labels);
    if (at == no_match)
        return no_match;
    const std::size_t label_end = at;
    at = after_blanks(text, at);
    if (at < text.size() && text[at] == ',')
        at = after_blanks(text, at + 1);
    return at != label_end ? at : no_match;
}

bool is_vertex_line(std::string_view text)
{
    const std::size_t x = after_vertex_label(text);
    return x != no_match && starts_with_coordinates(text, x);
}

// The zeros of the decimal digits other than ASCII's, each followed by its
// nine digits (Unicode 15's Nd).
constexpr char32_t other_script_zeros[] = {
    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,   0xC66,   0xCE6,
    0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,
    0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,
    0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450,
    0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60,
    0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950,
    0x1FBF0,
};

bool is_other_script_digit(char32_t c)
{
    if (c < other_script_zeros[0])
        return false;
    return std::any_of(std::begin(other_script_zeros), std::end(other_script_zeros),
                       [c](char32_t zero) { return c >= zero && c < zero + 10; });
}

// The command a command echo names, as typed: "_list", "'_.LIST", "СПИСОК".
constexpr std::string_view list_command_names[] = {"list", "li", "ls", "список"};

bool echoes_list_command(std::string_view text)
{
    std::size_t at = match_any(text, 0, rows_of(WordsOf::command_echo));
    if (at == no_match)
        return false;
    at = after_blanks(text, at);
    // A prompt left empty before the next one: "Команда: Команда: _list".
    for (std::size_t next; (next = match_any(text, at, rows_of(WordsOf::command_echo))) != no_match;)
        at = after_blanks(text, next);
    // The transparent, English-name and built-in forms.
    while (at < text.size() && (text[at] == '\'' || text[at] == '_' || text[at] == '.' || text[at] == '-'))
        ++at;
    return std::any_of(std::begin(list_command_names), std::end(list_command_names), [&](std::string_view name) {
        const std::size_t end = match_words(text, at, name);
        return end != no_match && !is_letter_at(text, end) && (end == text.size() || !is_digit(text[end]));
    });
}


bool holds_cancel_mark(std::string_view text)
{
    const auto marks = rows_of(WordsOf::cancel_mark);
    return std::any_of(marks.begin(), marks.end(),
                       [text](const AutocadWords& row) { return text.find(row.words) != std::string_view::npos; });
}

// "в точке", blanks or a comma, then an X of another alphabet: Cyrillic Х or х, fullwidth Ｘ or ｘ.
bool has_other_alphabet_label(std::string_view text)
{
    const std::size_t x = after_vertex_label(text);
    if (x == no_match)
        return false;
    const std::string_view rest = text.substr(x);
    return rest.starts_with("\u0425") || rest.starts_with("\u0445") || rest.starts_with("\uFF38") ||
           rest.starts_with("\uFF58");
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
        if (blank_size(text, at) == 0)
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

LineStart start_of(std::string_view text, std::string_view& object_type)
{
    if (text.empty() || !may_start_known_line[static_cast<unsigned char>(text[0])])
        return LineStart::other;
    if (is_vertex_line(text))
        return LineStart::vertex_label;
    if (const std::size_t end = match_any(text, 0, vertex_labels); end != no_match && !is_letter_at(text, end))
        return LineStart::cut_vertex_label;
    if (match_any(text, 0, rows_of(WordsOf::command_echo)) != no_match)
        return LineStart::command_echo;
    if (const std::string_view type = header_type(text); !type.empty()) {
        if (std::any_of(continuing_types.begin(), continuing_types.end(),
                        [type](const AutocadWords& row) { return row.words == type; }))
            return LineStart::continuing_header;
        if (type.find(polyline_type) != std::string_view::npos)
            return LineStart::polyline_header;
        object_type = type;
        return LineStart::other_header;
    }
    if (text[0] == log_session_opening && text.substr(after_blanks(text, 1)).starts_with(log_session_name))
        return LineStart::log_session_header;
    if (starts_with_coordinates(text, 0))
        return LineStart::coordinates;
    return start_by_words(text, rows_from(WordsOf::arc_centre));
}

std::size_t after_spaces(std::string_view line, std::size_t at)
{
    while (at < line.size() && line[at] == ' ')
        ++at;
    return at;
}

// The bytes before "X=" of a vertex line as AutoCAD prints it: spaces, the
// label, spaces. Where its "X" stands; no_match for any other line.
std::size_t printed_vertex_label_end(std::string_view line)
{
    // Eight spaces at a step first: AutoCAD indents every line.
    constexpr std::uint64_t eight_spaces = 0x2020202020202020ULL;
    std::size_t at = 0;
    for (std::uint64_t eight = 0; at + 8 <= line.size(); at += 8) {
        std::memcpy(&eight, line.data() + at, 8);
        if (eight != eight_spaces)
            break;
    }
    at = after_spaces(line, at);
    const std::size_t label = after_printed_vertex_label(line.substr(at));
    if (label == no_match)
        return no_match;
    const std::size_t label_end = at + label;
    at = after_spaces(line, label_end);
    return at != label_end && starts_with_coordinates(line, at) ? at : no_match;
}

bool starts_number_at(std::string_view line, std::size_t at)
{
    return at < line.size() && is_number_byte(line[at]);
}

// Where the label and its '=' end, after spaces; no_match when another byte
// stands first. The two spaces that AutoCAD prints before it, and the label,
// are compared at once.
template <char Label>
std::size_t after_label(std::string_view line, std::size_t at)
{
    constexpr char printed[4] = {' ', ' ', Label, '='};
    if (at + sizeof printed <= line.size() && std::memcmp(line.data() + at, printed, sizeof printed) == 0)
        return at + sizeof printed;
    at = after_spaces(line, at);
    return at + 1 < line.size() && line[at] == Label && line[at + 1] == '=' ? at + 2 : no_match;
}

// A printed vertex line that the scanner read as a row is judged by its
// tokens: a row's tokens stand whole in the line, for nothing was dropped
// between their bytes. If "X=", spaces, the first token, spaces, "Y=", and so
// on to the third token's start follow one another, the line runs as a
// vertex line does. False when the line needs a closer look.
bool is_whole_printed_vertex_line(std::string_view line, std::size_t x, const LineScanner& scanner)
{
    if (scanner.kind() != LineScanner::Kind::row)
        return false;
    std::size_t at = after_spaces(line, x + coordinate_label.size());
    if (!starts_number_at(line, at))
        return false;
    at = after_label<'Y'>(line, at + scanner.token(0).size());
    if (at == no_match)
        return false;
    at = after_spaces(line, at);
    if (!starts_number_at(line, at))
        return false;
    at = after_label<'Z'>(line, at + scanner.token(1).size());
    return at != no_match && starts_number_at(line, after_spaces(line, at));
}

// Where the run of number bytes at `at` ends, eight bytes a step; the line
// has at least eight bytes.
std::size_t number_run_end(std::string_view line, std::size_t at)
{
    const char* const end = line.data() + line.size();
    while (at < line.size()) {
        // The zero bytes that stand for those past the end are no number bytes.
        const auto run = detail::bytes_before_mark(
            glue_check_detail::not_number_byte_marks(detail::load_word_within(line.data() + at, end)));
        at += static_cast<std::size_t>(run);
        if (run < 8)
            break;
    }
    return at;
}

// The coordinates of a vertex line as AutoCAD prints them, from its "X=":
// "X=", spaces, a token, at least one space, "Y=", and so on to the third
// token, then spaces to the line's end, each token a run of number bytes no
// longer than a token. So the filter keeps each token as it stands, and the
// scanner takes them without it; nullopt where the line needs the filter.
std::optional<std::array<std::string_view, tokens_per_row>> plainly_printed_coordinates(std::string_view line,
                                                                                        std::size_t x)
{
    static_assert(coordinate_label.size() >= 2 && tokens_per_row == 3);
    if (line.size() < 8)
        return std::nullopt;
    std::array<std::string_view, tokens_per_row> tokens;
    std::size_t at = x + coordinate_label.size();
    for (std::size_t i = 0; i < tokens_per_row; ++i) {
        if (i == 1)
            at = after_label<'Y'>(line, at);
        else if (i == 2)
            at = after_label<'Z'>(line, at);
        if (at == no_match)
            return std::nullopt;
        const std::size_t start = after_spaces(line, at);
        at = number_run_end(line, start);
        if (at == start || at - start > max_token_length || (at != line.size() && line[at] != ' '))
            return std::nullopt;
        tokens[i] = line.substr(start, at - start);
    }
    if (after_spaces(line, at) != line.size())
        return std::nullopt;
    return tokens;
}

bool holds_non_ascii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80U; });
}

bool holds_digit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The reader keeps a header's type as the line has it after its leading
// blanks; the shape views it there, for the reader goes.
LineShape read_whole_line(std::string_view line)
{
    LineShapeReader reader;
    reader.take(line.data(), line.data() + line.size());
    LineShape shape = reader.shape();
    if (!shape.object_type.empty())
        shape.object_type = line.substr(after_blanks(line, 0), shape.object_type.size());
    return shape;
}

}  // namespace

std::size_t vertex_line_after_words(std::string_view line)
{
    std::size_t first = std::string_view::npos;
    for (const AutocadWords& row : vertex_labels) {
        for (std::size_t at = line.find(row.words, 1); at < first; at = line.find(row.words, at + 1)) {
            if (is_vertex_line(line.substr(at)))
                first = at;
        }
    }
    return first;
}

std::size_t after_blanks(std::string_view text, std::size_t at)
{
    while (const std::size_t size = blank_size(text, at))
        at += size;
    return at;
}

std::optional<std::string_view> handle_in_line(std::string_view line)
{
    line = line.substr(0, vertex_line_after_words(line));
    const std::size_t start = after_blanks(line, 0);
    std::size_t at = match_any(line, start, handle_labels);
    if (at == no_match)
        return std::nullopt;
    at = after_blanks(line, at);
    if (at >= line.size() || line[at] != '=')
        return std::nullopt;
    at = after_blanks(line, at + 1);
    std::size_t end = at;
    while (end < line.size() && blank_size(line, end) == 0)
        ++end;
    if (after_blanks(line, end) != line.size())
        return std::string_view(line.data() + at, line.size() - at);
    return line.substr(at, end - at);
}

std::size_t blank_size(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const char c = text[at];
    if (is_space_or_tab(c))
        return 1;
    if (static_cast<unsigned char>(c) < 0x80)
        return 0;
    const std::string_view rest = text.substr(at, 3);
    for (const std::string_view blank : unicode_blanks) {
        if (rest.starts_with(blank))
            return blank.size();
    }
    return rest.starts_with(ideographic_space) ? ideographic_space.size() : 0;
}

void LineShapeReader::reset()
{
    *this = LineShapeReader();
}

void LineShapeReader::take(const char* begin, const char* end)
{
    line_bytes_ += static_cast<std::size_t>(end - begin);
    char kept[256];
    for (const char* at = begin; at != end;) {
        const auto count = std::min(sizeof kept, static_cast<std::size_t>(end - at));
        const std::size_t kept_count = glue_.keep(at, at + count, kept);
        for (std::size_t i = 0; i < kept_count; ++i) {
            kept_run_ = separates_tokens(kept[i]) ? 0 : kept_run_ + 1;
            long_run_ = long_run_ || kept_run_ > max_token_length;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(at[i]);
            if (byte >= 0x80U || continuations_left_ > 0 || bytes_followed_ == 0)
                follow_utf8(byte);
            take_byte(byte);
        }
        at += count;
    }
}

// As utf8_sequence judges a sequence: the decoder's output is UTF-8 but for
// a later line of a text whose first such line was UTF-8.
void LineShapeReader::follow_utf8(unsigned char byte)
{
    if (continuations_left_ > 0) {
        if (byte >= continuation_low_ && byte <= continuation_high_) {
            continuation_low_ = 0x80;
            continuation_high_ = 0xBF;
            code_point_ = (code_point_ << 6) | (byte & 0x3FU);
            if (--continuations_left_ == 0 && is_other_script_digit(code_point_))
                has_digit_ = other_script_digit_ = true;
            return;
        }
        invalid_utf8_ = true;
        continuations_left_ = 0;
    }
    const bool at_line_start = bytes_followed_ == 0;
    ++bytes_followed_;
    if (byte < 0x80U)
        return;
    if (byte <= 0xBFU && at_line_start) {
        // The rest of a character that a selection cut at the line's start.
        bytes_followed_ = 0;
        return;
    }
    const Utf8Lead lead = utf8_lead(byte);
    if (lead.length == 0) {
        invalid_utf8_ = true;
        return;
    }
    continuations_left_ = static_cast<int>(lead.length) - 1;
    continuation_low_ = lead.second_low;
    continuation_high_ = lead.second_high;
    code_point_ = lead.bits;
}

void LineShapeReader::take_byte(unsigned char byte)
{
    has_digit_ = has_digit_ || (byte >= '0' && byte <= '9');
    if (pending_size_ == 0) {
        if (is_space_or_tab(static_cast<char>(byte)))
            take_blank(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        else if (byte < 0x80 || match_unicode_blank(std::string_view(reinterpret_cast<const char*>(&byte), 1)) == BlankMatch::none)
            take_other(byte);
        else
            pending_[pending_size_++] = static_cast<char>(byte);
        return;
    }
    pending_[pending_size_++] = static_cast<char>(byte);
    const std::string_view pending(pending_, pending_size_);
    switch (match_unicode_blank(pending)) {
    case BlankMatch::whole:
        pending_size_ = 0;
        take_blank(pending);
        return;
    case BlankMatch::prefix:
        return;
    case BlankMatch::none: {
        // Its first byte is no blank's: the bytes after it may start one.
        char rest[2];
        const std::size_t rest_size = pending_size_ - 1;
        std::memcpy(rest, pending_ + 1, rest_size);
        pending_size_ = 0;
        take_other(static_cast<unsigned char>(pending[0]));
        for (std::size_t i = 0; i < rest_size; ++i)
            take_byte(static_cast<unsigned char>(rest[i]));
        return;
    }
    }
}

void LineShapeReader::take_blank(std::string_view blank)
{
    follow_labels(true, 0);
    letter_before_ = false;
    if (in_leading_blanks_) {
        // A selection may start in the two spaces that AutoCAD prints before a vertex's X.
        indented_ = ++leading_blanks_ > 2;
        return;
    }
    if (++blank_run_ == 1)
        first_blank_.assign(blank);
    else if (blank_run_ == 2 && start_.size() < start_limit)
        start_.append("  ");
}

void LineShapeReader::take_other(unsigned char byte)
{
    follow_labels(false, byte);
    letter_before_ = byte >= 0x80 || is_ascii_letter(byte);
    last_other_ = byte;
    in_leading_blanks_ = false;
    if (start_.size() >= start_limit) {
        blank_run_ = 0;
        return;
    }
    if (blank_run_ == 1)
        start_.append(first_blank_);
    blank_run_ = 0;
    start_.push_back(static_cast<char>(byte));
}

// From the first label on: "X=" number "Y=" number "Z=" number.
void LineShapeReader::follow_labels(bool blank, unsigned char byte)
{
    constexpr char labels[] = {'X', 'Y', 'Z'};
    switch (labels_) {
    case Labels::seeking:
        break;
    case Labels::label:
        if (blank) {
            blank_after_label_ = true;
            return;
        }
        if (byte == '=') {
            spaced_label_ = blank_after_label_;
            first_label_ = candidate_;
            labels_ = candidate_ == 'X' ? Labels::before_number : Labels::not_whole;
            return;
        }
        labels_ = Labels::seeking;
        break;
    case Labels::before_number:
        if (blank)
            return;
        labels_ = is_number_byte(byte) ? (number_ == 2 ? Labels::whole : Labels::in_number) : Labels::not_whole;
        return;
    case Labels::in_number:
    case Labels::after_number:
        if (!blank && labels_ == Labels::in_number && is_number_byte(byte))
            return;
        if (blank) {
            labels_ = Labels::after_number;
            return;
        }
        if (byte == static_cast<unsigned char>(labels[number_ + 1])) {
            ++number_;
            labels_ = Labels::next_label;
            return;
        }
        labels_ = Labels::not_whole;
        return;
    case Labels::next_label:
        if (blank) {
            spaced_label_ = true;
            return;
        }
        labels_ = byte == '=' ? Labels::before_number : Labels::not_whole;
        return;
    case Labels::whole:
    case Labels::not_whole:
        return;
    }
    if (!blank && !letter_before_ && (byte == 'X' || byte == 'Y' || byte == 'Z')) {
        candidate_ = static_cast<char>(byte);
        blank_after_label_ = false;
        labels_ = Labels::label;
    }
}

LineShape LineShapeReader::shape()
{
    if (pending_size_ > 0) {
        const std::string_view pending(pending_, pending_size_);
        pending_size_ = 0;
        for (const char c : pending)
            take_other(static_cast<unsigned char>(c));
    }
    if (blank_run_ == 1 && start_.size() < start_limit)
        start_.append(first_blank_);
    blank_run_ = 0;
    LineShape shape;
    shape.start = start_of(start_, shape.object_type);
    if (shape.start == LineStart::log_session_header && last_other_ != ']')
        shape.start = LineStart::other;
    switch (shape.start) {
    case LineStart::command_echo:
        shape.echoes_list = echoes_list_command(start_);
        break;
    case LineStart::pause_prompt:
        shape.cancel_after_prompt = holds_cancel_mark(start_);
        [[fallthrough]];
    case LineStart::autocad_words:
        shape.vertex_after_words = line_bytes_ <= start_limit && vertex_line_after_words(start_) != std::string_view::npos;
        break;
    case LineStart::cut_vertex_label:
        shape.other_alphabet_label = has_other_alphabet_label(start_);
        break;
    default:
        break;
    }
    shape.first_label = first_label_;
    // AutoCAD prints a vertex's label and its "=" together; "X = 1.0000" is
    // the answer of ID or another command.
    shape.whole_vertex_run = labels_ == Labels::whole && !spaced_label_;
    shape.labels_cut_at_end = first_label_ == 'X' && (labels_ == Labels::before_number || labels_ == Labels::in_number ||
                                                      labels_ == Labels::after_number || labels_ == Labels::next_label);
    shape.has_digit = has_digit_;
    shape.other_script_digit = other_script_digit_;
    shape.invalid_utf8 = invalid_utf8_ || continuations_left_ > 0;
    shape.blank_only = in_leading_blanks_;
    shape.indented = indented_;
    shape.malformed_number = glue_.glued() || long_run_;
    return shape;
}

bool z_cut_short(const LineShape& shape, const LineScanner& scanned)
{
    if (shape.first_label != 'X' || !shape.whole_vertex_run || scanned.kind() != LineScanner::Kind::row)
        return false;
    const auto decimals = [&](std::size_t token) {
        const std::string_view text = scanned.token(token);
        const std::size_t point = text.find('.');
        return point == std::string_view::npos ? std::size_t{0} : text.size() - point - 1;
    };
    return decimals(2) < decimals(0) && decimals(2) < decimals(1);
}

bool z_cut_short(std::string_view line)
{
    const LineShape shape = read_whole_line(line);
    // A vertex line after AutoCAD's words is read from its label.
    const std::size_t from = shape.vertex_after_words ? vertex_line_after_words(line) : 0;
    LineScanner scanner;
    scanner.take(line.data() + from, line.data() + line.size());
    return z_cut_short(shape, scanner);
}

LineShape shape_of(std::string_view line, LineScanner* scanner)
{
    if (scanner != nullptr) {
        if (const std::size_t x = printed_vertex_label_end(line); x != no_match) {
            // Spaces, the label, spaces and "X=": no number byte.
            static_assert(!holds_number_byte(words_in(WordsOf::vertex_label, Language::russian))
                          && !holds_number_byte(coordinate_label));
            const auto tokens = plainly_printed_coordinates(line, x);
            if (tokens)
                scanner->take_row(line, *tokens);
            else
                scanner->take_line_from(line.data(), line.data() + x + coordinate_label.size(), line.data() + line.size());
            // Bytes beyond ASCII after the numbers may hold a digit of another script.
            if (tokens || (is_whole_printed_vertex_line(line, x, *scanner) && !holds_non_ascii(line.substr(x)))) {
                LineShape shape;
                shape.start = LineStart::vertex_label;
                shape.first_label = 'X';
                shape.whole_vertex_run = true;
                const char first = scanner->token(0)[0];
                shape.has_digit = (first >= '0' && first <= '9') || holds_digit(line.substr(x));
                shape.scanned = true;
                return shape;
            }
            LineShape shape = read_whole_line(line);
            shape.scanned = true;
            return shape;
        }
    }
    return read_whole_line(line);
}

}  // namespace kelmora
