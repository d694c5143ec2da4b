// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a line of AutoCAD's LIST output is, for both engines: a vertex line is
// read as numbers, AutoCAD's own words are skipped, and a point that is not a
// vertex, a line cut at either end, or another object is refused. Each line is
// judged by itself and by a few facts about the lines before it (LinesBefore),
// so that one pass over the source with bounded memory can judge it.
//
// Whose output: in a text with AutoCAD's command echo ("Команда:",
// "Command:"), only LIST's output is judged (its echo names LIST, an alias or
// a transparent form); from the echo of any other command, or an echo that
// names none, to the next echo, every line is passed over, numbers and all.
// The lines before the first echo are taken as LIST's output.
//
// AutoCAD's output holds only vertex lines: once a line shows the text to be
// AutoCAD's (a vertex line, a header, an echo, a labelled line, AutoCAD's
// words with a number), a line of numbers without labels is refused; one read
// before such a line is refused when it comes, naming the first of them. A
// text of rows alone, as from a spreadsheet, is read as rows.
//
// Blanks are spaces, tabs and the Unicode spaces U+00A0, U+2000 to U+200A,
// U+202F, U+205F and U+3000; any run of them counts as one blank, however
// long. A digit is a decimal digit of any script. In this order, after the
// line's leading blanks:
//   not UTF-8       a byte that no UTF-8 character has there, but for the
//                   rest of a character cut at the line's start: refused, as
//                   a text of mixed encodings (the decoder's output is UTF-8
//                   unless the text's first line beyond ASCII was);
//   object header   a type in capital Latin letters, digits and underscores
//                   (words parted by one space), blanks, "Слой:" or "Layer:".
//                   A polyline's (a type holding POLYLINE) is skipped, but
//                   refused after a vertex line as a second object; VERTEX,
//                   END SEQUENCE and SEQEND are skipped; any other type is
//                   refused with its name;
//   after the extrusion heading  the first line with a digit: refused;
//   not a vertex    "центр"/"center" (an arc's centre) or "от точки",
//                   "до точки", "from point", "to point" (a line's ends) with
//                   a digit: refused; "X=" at the start once a header or a
//                   vertex line came before, or after more than the two
//                   blanks that stand before a vertex's X (an extrusion
//                   direction): refused;
//   cut vertex      "в точке" / "at point" without a labelled "X=" after it:
//                   refused, as cut at its end, or as a label in another
//                   alphabet when a Cyrillic or fullwidth X stands there;
//   a cancel        "*Отмена*" / "*Cancel*" right after LIST's pause prompt,
//                   or on the prompt's line: refused, the rest of the
//                   polyline is missing;
//   AutoCAD's words one of the words of list_output_line.cpp (either case),
//                   then a character that is not a letter or the end:
//                   skipped, but a vertex line after them on a line of at
//                   most 256 bytes is read from its label;
//   labelled line   one with a coordinate label: a capital X, Y or Z that no
//                   letter stands right before, blanks, "=". Read when from
//                   its first label on it runs "X=" number "Y=" number "Z="
//                   number, blanks allowed around each but between a label
//                   and its "=", which only other commands print (a number being a run
//                   of digits, points and signs; what follows the last is
//                   read as in any line); read too when a number of it is
//                   glued to another character or too long, for the reading
//                   to say so; refused when it holds a digit of another
//                   script, or ends before its Z's number (cut at its end);
//                   otherwise refused, as a vertex line cut at its start when
//                   its first label is Y or Z;
//   log session     "[", blanks, "AutoCAD", and "]" as the last character
//                   before blanks: the header AutoCAD's log writes each
//                   time it is opened; skipped;
//   no digit        skipped: AutoCAD's messages, rows of dashes;
//   anything else   read as numbers, unless it holds a digit of another script.
// A vertex line is a labelled line read after "в точке" or "at point" (either
// case, blanks between the words), an optional comma and blanks. The last line
// read is refused at the text's end when its Z has fewer decimals than its X
// and Y: the selection ended inside it.

#include "conversion/errors/row_fault.h"
#include "conversion/numbers/number_bytes.h"
#include "conversion/text/line_scanner.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

// The bytes of the blank at `at`; 0 when another character or the end stands there.
std::size_t blank_size(std::string_view text, std::size_t at);
// Where the blanks from `at` on end.
std::size_t after_blanks(std::string_view text, std::size_t at);

// Where the vertex line that follows AutoCAD's words on the line starts (its
// label as AutoCAD prints it): the part of the line read; npos when none does.
std::size_t vertex_line_after_words(std::string_view line);

// The object's handle of a line "Метка = 2a3" or "Handle = 2a3" (either case,
// blanks around "="): what follows the "=" and its blanks, without trailing
// blanks; nothing when the line is not such a line.
std::optional<std::string_view> handle_in_line(std::string_view line);

enum class LineStart : std::uint8_t {
    other,
    vertex_label,
    coordinates,  // "X=" at the start
    continuing_header,
    polyline_header,
    other_header,
    arc_centre,
    line_end_point,
    extrusion_heading,
    autocad_words,
    log_session_header,  // "[ AutoCAD - Tue Oct 06 13:07:22 2026  ]"
    command_echo,        // "Команда: _list", "Command:"
    pause_prompt,        // "Нажмите ENTER для продолжения:"
    cancel_mark,         // "*Отмена*", "*Cancel*"
    cut_vertex_label,    // "в точке" without the "X=" of a vertex line after it
};

struct LineShape {
    LineStart start = LineStart::other;
    // An other_header's type, viewing the line (shape_of) or the reader's
    // start of it (LineShapeReader), which keeps it within 256 bytes.
    std::string_view object_type;
    char first_label = 0;                    // 'X', 'Y', 'Z', or 0 for a line without labels
    bool whole_vertex_run = false;           // "X=" number "Y=" number "Z=" number from the first label
    bool has_digit = false;                  // a decimal digit of any script
    bool other_script_digit = false;         // a decimal digit that is not ASCII's (fullwidth, Arabic-Indic, ...)
    bool blank_only = false;
    bool invalid_utf8 = false;               // a byte that no UTF-8 character has there
    bool indented = false;                   // more blanks before its first character than a vertex line has before its X
    bool labels_cut_at_end = false;          // "X=" and more of a vertex run, but the line ends before its Z's number
    // The vertex label and "X=" after AutoCAD's words, on a line of at most
    // 256 bytes, which both engines keep whole.
    bool vertex_after_words = false;
    bool cancel_after_prompt = false;        // a pause prompt with "*Отмена*" / "*Cancel*" after it
    bool other_alphabet_label = false;       // "в точке" then a Cyrillic or fullwidth letter for the X
    bool echoes_list = false;                // a command echo of LIST, its aliases or transparent forms
    bool malformed_number = false;           // glued to another character or too long for a token (number_bytes.h)
    bool scanned = false;                    // shape_of filled its scanner with the line
};

// The shape of a line fed in pieces of any size, in bounded memory.
class LineShapeReader {
public:
    void reset();
    // Bytes of the line that hold no line end.
    void take(const char* begin, const char* end);
    // Once every byte of the line was taken.
    LineShape shape();

private:
    void take_byte(unsigned char byte);
    void take_blank(std::string_view blank);
    void take_other(unsigned char byte);
    void follow_labels(bool blank, unsigned char byte);
    void follow_utf8(unsigned char byte);

    enum class Labels : std::uint8_t { seeking, label, before_number, in_number, after_number, next_label, whole, not_whole };

    // The bytes of a blank's encoding seen so far, when they may still be one.
    char pending_[3]{};
    std::size_t pending_size_ = 0;
    // The line after its leading blanks, each run of two or more blanks as
    // two spaces, as far as the words at its start need it.
    std::string start_;
    bool in_leading_blanks_ = true;
    std::size_t blank_run_ = 0;
    std::string first_blank_;
    Labels labels_ = Labels::seeking;
    char candidate_ = 0;  // the label letter before its '='
    bool blank_after_label_ = false;  // between the candidate and its '='
    bool spaced_label_ = false;       // a label of the run with blanks before its '='
    int number_ = 0;      // 0, 1 or 2: X, Y or Z
    bool letter_before_ = false;
    char first_label_ = 0;
    bool has_digit_ = false;
    bool other_script_digit_ = false;
    bool indented_ = false;
    std::size_t leading_blanks_ = 0;
    std::size_t line_bytes_ = 0;
    char32_t code_point_ = 0;  // of the UTF-8 sequence being read
    int continuations_left_ = 0;
    unsigned char continuation_low_ = 0x80;  // the range of the next continuation byte
    unsigned char continuation_high_ = 0xBF;
    bool invalid_utf8_ = false;
    std::size_t bytes_followed_ = 0;  // by follow_utf8, but for the rest of a cut character
    GlueCheck glue_;
    unsigned char last_other_ = 0;  // the last byte that is no blank's
    std::size_t kept_run_ = 0;  // kept bytes since the last blank
    bool long_run_ = false;
};

// The shape of a whole line without its line end. With a scanner, a vertex
// line as AutoCAD prints it is judged by the scanner's reading of it, which
// the caller then reuses (LineShape::scanned).
LineShape shape_of(std::string_view line, LineScanner* scanner = nullptr);

// Whether a vertex line's Z has fewer decimals than its X and Y, as the last
// line of a selection that ends inside its Z has: LIST prints the three alike.
bool z_cut_short(const LineShape& shape, const LineScanner& scanned);
bool z_cut_short(std::string_view line);

enum class LineUse : std::uint8_t { read, skipped, refused };

struct LineVerdict {
    LineUse use = LineUse::read;
    RowFault fault = RowFault::none;
    std::string_view object_type = {};  // other_object's, viewing the judged line as its shape does
    // A refusal that names an earlier line, the first row read before the
    // text showed itself AutoCAD's output: that line's number; 0 names this line.
    std::size_t named_line = 0;
    // Read from the vertex line after AutoCAD's words (vertex_line_after_words).
    bool from_vertex_label = false;
};

inline bool is_header(LineStart start)
{
    return start == LineStart::continuing_header || start == LineStart::polyline_header ||
           start == LineStart::other_header;
}

// A line read as a row of numbers without labels: a spreadsheet's row, or
// words with numbers, which only a text that is not AutoCAD's output may hold.
inline bool reads_as_row(const LineShape& shape)
{
    return shape.start == LineStart::other && shape.first_label == 0 && shape.has_digit && !shape.other_script_digit;
}

// Whether the line shows that the text is AutoCAD's output: a vertex line,
// a header, a command echo, a labelled line, or AutoCAD's words with a number.
// In such a text only vertex lines are read.
inline bool shows_autocad_output(const LineShape& shape)
{
    switch (shape.start) {
    case LineStart::other:
    case LineStart::cancel_mark:
        return shape.first_label != 0;
    case LineStart::autocad_words:
    case LineStart::pause_prompt:
    case LineStart::arc_centre:
    case LineStart::line_end_point:
        return shape.has_digit || shape.first_label != 0;
    default:
        return true;
    }
}

// The facts about the lines before a line that can refuse it.
enum class FactBefore : std::uint8_t {
    vertex,
    header_or_vertex,
    after_extrusion_heading,
    autocad_output,
    after_pause_prompt,
};

inline constexpr FactBefore facts_before[] = {FactBefore::vertex, FactBefore::header_or_vertex,
                                              FactBefore::after_extrusion_heading, FactBefore::autocad_output,
                                              FactBefore::after_pause_prompt};

// The fault for which the lines before refuse a line of this shape when the
// fact holds of them; none when the fact does not matter to the line. No
// other verdict depends on the lines before, but for the output of a command
// other than LIST (Section) and the rows read before the text showed itself
// AutoCAD's output (ListOutputReader).
inline RowFault refusal_if(FactBefore fact, const LineShape& shape)
{
    switch (fact) {
    case FactBefore::vertex:
        return shape.start == LineStart::polyline_header ? RowFault::second_object : RowFault::none;
    case FactBefore::header_or_vertex:
        return shape.start == LineStart::coordinates ? RowFault::extrusion_direction : RowFault::none;
    case FactBefore::after_extrusion_heading:
        return shape.has_digit && !is_header(shape.start) && shape.start != LineStart::log_session_header
                   ? RowFault::extrusion_direction
                   : RowFault::none;
    case FactBefore::autocad_output:
        return reads_as_row(shape) ? RowFault::not_a_vertex_line : RowFault::none;
    case FactBefore::after_pause_prompt:
        return shape.start == LineStart::cancel_mark ? RowFault::list_cancelled : RowFault::none;
    }
    return RowFault::none;
}

// Whether the line sets or clears the fact after_extrusion_heading.
inline bool decides_extrusion(const LineShape& shape)
{
    return shape.start == LineStart::extrusion_heading || shape.has_digit || is_header(shape.start);
}

// Whose output the lines stand in: the lines before the first command echo
// are taken as LIST's; after an echo, that command's, up to the next echo.
enum class Section : std::uint8_t { list, other_command };

// The facts about the lines before a line. A text judged in pieces, each
// piece without the lines before it, learns from each piece's lines what
// they tell the lines after them, and joins the pieces in order (then).
struct LinesBefore {
    bool header_or_vertex = false;
    bool vertex = false;
    bool after_extrusion_heading = false;  // no line with a digit or header since it
    bool extrusion_decided = false;        // a line of them set or cleared after_extrusion_heading
    bool autocad_output = false;           // a line showed the text AutoCAD's output
    bool after_pause_prompt = false;       // the last line with more than blanks was a pause prompt
    bool pause_decided = false;
    Section section = Section::list;
    bool section_decided = false;          // a command echo came

    bool holds(FactBefore fact) const
    {
        switch (fact) {
        case FactBefore::vertex:
            return vertex;
        case FactBefore::header_or_vertex:
            return header_or_vertex;
        case FactBefore::after_extrusion_heading:
            return after_extrusion_heading;
        case FactBefore::autocad_output:
            return autocad_output;
        case FactBefore::after_pause_prompt:
            return after_pause_prompt;
        }
        return false;
    }

    // Whether the fact is known from these lines alone, whatever lines came
    // before them: a line makes the first two, and autocad_output, true for good.
    bool decides(FactBefore fact) const
    {
        switch (fact) {
        case FactBefore::after_extrusion_heading:
            return extrusion_decided;
        case FactBefore::after_pause_prompt:
            return pause_decided;
        default:
            return holds(fact);
        }
    }

    // Whether the LIST rules judge the line: not a command echo, nor a line
    // of another command's output, which are passed over, numbers and all.
    bool judge_as_list_output(const LineShape& shape) const
    {
        return shape.start != LineStart::command_echo && section == Section::list;
    }

    // Adds what a line of this shape, so judged, tells about the lines after it.
    void note(const LineShape& shape, LineUse use)
    {
        if (shape.start == LineStart::command_echo) {
            section = shape.echoes_list ? Section::list : Section::other_command;
            section_decided = autocad_output = pause_decided = true;
            after_pause_prompt = false;
            return;
        }
        if (section == Section::other_command)
            return;
        if (shape.start == LineStart::vertex_label && use == LineUse::read)
            header_or_vertex = vertex = true;
        else if (is_header(shape.start) && use == LineUse::skipped)
            header_or_vertex = true;
        if (decides_extrusion(shape)) {
            after_extrusion_heading = shape.start == LineStart::extrusion_heading;
            extrusion_decided = true;
        }
        autocad_output = autocad_output || shows_autocad_output(shape);
        if (!shape.blank_only) {
            after_pause_prompt = shape.start == LineStart::pause_prompt;
            pause_decided = true;
        }
    }

    // These lines, then the `later` ones.
    void then(const LinesBefore& later)
    {
        header_or_vertex = header_or_vertex || later.header_or_vertex;
        vertex = vertex || later.vertex;
        autocad_output = autocad_output || later.autocad_output;
        if (later.extrusion_decided) {
            after_extrusion_heading = later.after_extrusion_heading;
            extrusion_decided = true;
        }
        if (later.pause_decided) {
            after_pause_prompt = later.after_pause_prompt;
            pause_decided = true;
        }
        if (later.section_decided) {
            section = later.section;
            section_decided = true;
        }
    }
};

// The verdict of a line that the lines before do not refuse.
inline LineVerdict verdict_by_itself(const LineShape& shape)
{
    // A later line of a text decided as UTF-8 by its first line beyond ASCII:
    // its words and labels would not be known.
    if (shape.invalid_utf8)
        return {LineUse::refused, RowFault::mixed_encodings};
    switch (shape.start) {
    case LineStart::continuing_header:
    case LineStart::polyline_header:
    case LineStart::log_session_header:
    case LineStart::extrusion_heading:
    case LineStart::command_echo:
    case LineStart::cancel_mark:
        return {LineUse::skipped, RowFault::none};
    case LineStart::autocad_words:
    case LineStart::pause_prompt:
        if (shape.cancel_after_prompt)
            return {LineUse::refused, RowFault::list_cancelled};
        if (shape.vertex_after_words && shape.whole_vertex_run)
            return {LineUse::read, RowFault::none, {}, 0, true};
        return {LineUse::skipped, RowFault::none};
    case LineStart::other_header:
        return {LineUse::refused, RowFault::other_object, shape.object_type};
    case LineStart::arc_centre:
        if (shape.has_digit)
            return {LineUse::refused, RowFault::arc_centre};
        return {LineUse::skipped, RowFault::none};
    case LineStart::line_end_point:
        if (shape.has_digit)
            return {LineUse::refused, RowFault::line_end_point};
        return {LineUse::skipped, RowFault::none};
    case LineStart::coordinates:
        // Indented: the extrusion direction or another object's point, not a
        // vertex line whose start was not copied.
        if (shape.indented)
            return {LineUse::refused, RowFault::extrusion_direction};
        break;
    case LineStart::cut_vertex_label:
        if (shape.other_alphabet_label)
            return {LineUse::refused, RowFault::label_in_other_alphabet};
        return {LineUse::refused, shape.first_label == 0 || shape.labels_cut_at_end ? RowFault::cut_vertex_line_end
                                                                                    : RowFault::labelled_line};
    default:
        break;
    }
    if (shape.other_script_digit)
        return {LineUse::refused, RowFault::other_script_digit};
    if (shape.first_label != 0) {
        if (shape.whole_vertex_run || shape.malformed_number)
            return {LineUse::read, RowFault::none};
        if (shape.labels_cut_at_end)
            return {LineUse::refused, RowFault::cut_vertex_line_end};
        return {LineUse::refused, shape.first_label == 'X' ? RowFault::labelled_line : RowFault::cut_vertex_line};
    }
    if (!shape.has_digit)
        return {LineUse::skipped, RowFault::none};
    return {LineUse::read, RowFault::none};
}

// A vertex line that verdict_by_itself reads: no fact but those about the
// extrusion, the section and AutoCAD's output can change its verdict.
inline bool is_vertex_line_read_by_itself(const LineShape& shape)
{
    return shape.start == LineStart::vertex_label && shape.whole_vertex_run && !shape.invalid_utf8 &&
           !shape.other_script_digit;
}

// Inline: the streaming engine asks for every line.
inline LineVerdict verdict_of(const LineShape& shape, const LinesBefore& before)
{
    if (!before.judge_as_list_output(shape))
        return {LineUse::skipped, RowFault::none};
    for (const FactBefore fact : facts_before) {
        if (before.holds(fact)) {
            if (const RowFault fault = refusal_if(fact, shape); fault != RowFault::none)
                return {LineUse::refused, fault};
        }
    }
    return verdict_by_itself(shape);
}

// The verdicts of a source's lines in order. Rows read before any line
// showed the text AutoCAD's output are refused once one does, naming the
// first of them: such a text holds only vertex lines.
class ListOutputReader {
public:
    // `number`: the line's number, by which a later refusal names it.
    LineVerdict next(std::string_view line, std::size_t number = 0)
    {
        const LineShape shape = shape_of(line);
        LineVerdict verdict = verdict_of(shape, before_);
        if (before_.section == Section::list && !before_.autocad_output) {
            if (verdict.use == LineUse::read && reads_as_row(shape)) {
                if (first_row_ == 0)
                    first_row_ = number;
            } else if (first_row_ != 0 && shows_autocad_output(shape)) {
                verdict = {LineUse::refused, RowFault::not_a_vertex_line, {}, first_row_};
            }
        }
        before_.note(shape, verdict.use);
        return verdict;
    }

private:
    LinesBefore before_;
    std::size_t first_row_ = 0;
};

}  // namespace kelmora
