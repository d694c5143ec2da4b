// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a line of AutoCAD's LIST output is, for both engines: a vertex line is
// read as numbers, AutoCAD's own words are skipped, and a point that is not a
// vertex, a line cut at its start, or another object is refused. Each line is
// judged by itself and by three facts about the lines before it, so that one
// pass over the source with bounded memory can judge it.
//
// Blanks are spaces, tabs and the Unicode spaces U+00A0, U+2000 to U+200A,
// U+202F, U+205F and U+3000; any run of them counts as one blank, however
// long. In this order, after the line's leading blanks:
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
//                   vertex line came before (an extrusion direction): refused;
//   AutoCAD's words one of the words of list_output_line.cpp (either case),
//                   then a character that is not a letter or the end: skipped;
//   labelled line   one with a coordinate label: a capital X, Y or Z that no
//                   letter stands right before, blanks, "=". Read when from
//                   its first label on it runs "X=" number "Y=" number "Z="
//                   number, blanks allowed around each (a number being a run
//                   of digits, points and signs; what follows the last is
//                   read as in any line); read too when a number of it is
//                   glued to another character or too long, for the reading
//                   to say so;
//                   otherwise refused, as a vertex line cut at its start when
//                   its first label is Y or Z;
//   log session     "[", blanks, "AutoCAD", and "]" as the last character
//                   before blanks: the header AutoCAD's log writes each
//                   time it is opened; skipped;
//   no digit        skipped: AutoCAD's messages, rows of dashes;
//   anything else   read as numbers.
// A vertex line is a labelled line read after "в точке" or "at point" (either
// case, blanks between the words), an optional comma and blanks.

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
};

struct LineShape {
    LineStart start = LineStart::other;
    // An other_header's type, viewing the line (shape_of) or the reader's
    // start of it (LineShapeReader), which keeps it within 256 bytes.
    std::string_view object_type;
    char first_label = 0;                    // 'X', 'Y', 'Z', or 0 for a line without labels
    bool whole_vertex_run = false;           // "X=" number "Y=" number "Z=" number from the first label
    bool has_digit = false;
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
    int number_ = 0;      // 0, 1 or 2: X, Y or Z
    bool letter_before_ = false;
    char first_label_ = 0;
    bool has_digit_ = false;
    GlueCheck glue_;
    unsigned char last_other_ = 0;  // the last byte that is no blank's
    std::size_t kept_run_ = 0;  // kept bytes since the last blank
    bool long_run_ = false;
};

// The shape of a whole line without its line end. With a scanner, a vertex
// line as AutoCAD prints it is judged by the scanner's reading of it, which
// the caller then reuses (LineShape::scanned).
LineShape shape_of(std::string_view line, LineScanner* scanner = nullptr);

enum class LineUse : std::uint8_t { read, skipped, refused };

struct LineVerdict {
    LineUse use = LineUse::read;
    RowFault fault = RowFault::none;
    std::string_view object_type = {};  // other_object's, viewing the judged line as its shape does
};

inline bool is_header(LineStart start)
{
    return start == LineStart::continuing_header || start == LineStart::polyline_header ||
           start == LineStart::other_header;
}

// The facts about the lines before a line that can refuse it.
enum class FactBefore : std::uint8_t { vertex, header_or_vertex, after_extrusion_heading };

inline constexpr FactBefore facts_before[] = {FactBefore::vertex, FactBefore::header_or_vertex,
                                              FactBefore::after_extrusion_heading};

// The fault for which the lines before refuse a line of this shape when the
// fact holds of them; none when the fact does not matter to the line. No
// other verdict depends on the lines before.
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
    }
    return RowFault::none;
}

// Whether the line sets or clears the fact after_extrusion_heading.
inline bool decides_extrusion(const LineShape& shape)
{
    return shape.start == LineStart::extrusion_heading || shape.has_digit || is_header(shape.start);
}

// The facts about the lines before a line. A text judged in pieces, each
// piece without the lines before it, learns from each piece's lines what
// they tell the lines after them, and joins the pieces in order (then).
struct LinesBefore {
    bool header_or_vertex = false;
    bool vertex = false;
    bool after_extrusion_heading = false;  // no line with a digit or header since it
    bool extrusion_decided = false;        // a line of them set or cleared after_extrusion_heading

    bool holds(FactBefore fact) const
    {
        switch (fact) {
        case FactBefore::vertex:
            return vertex;
        case FactBefore::header_or_vertex:
            return header_or_vertex;
        case FactBefore::after_extrusion_heading:
            return after_extrusion_heading;
        }
        return false;
    }

    // Whether the fact is known from these lines alone, whatever lines came
    // before them: a line makes the first two true for good.
    bool decides(FactBefore fact) const
    {
        return fact == FactBefore::after_extrusion_heading ? extrusion_decided : holds(fact);
    }

    // Adds what a line of this shape, so judged, tells about the lines after it.
    void note(const LineShape& shape, LineUse use)
    {
        if (shape.start == LineStart::vertex_label && use == LineUse::read)
            header_or_vertex = vertex = true;
        else if (is_header(shape.start) && use == LineUse::skipped)
            header_or_vertex = true;
        if (decides_extrusion(shape)) {
            after_extrusion_heading = shape.start == LineStart::extrusion_heading;
            extrusion_decided = true;
        }
    }

    // These lines, then the `later` ones.
    void then(const LinesBefore& later)
    {
        header_or_vertex = header_or_vertex || later.header_or_vertex;
        vertex = vertex || later.vertex;
        if (later.extrusion_decided) {
            after_extrusion_heading = later.after_extrusion_heading;
            extrusion_decided = true;
        }
    }
};

// The verdict of a line that the lines before do not refuse.
inline LineVerdict verdict_by_itself(const LineShape& shape)
{
    switch (shape.start) {
    case LineStart::continuing_header:
    case LineStart::polyline_header:
    case LineStart::log_session_header:
    case LineStart::extrusion_heading:
    case LineStart::autocad_words:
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
    default:
        break;
    }
    if (shape.first_label != 0) {
        if (shape.whole_vertex_run || shape.malformed_number)
            return {LineUse::read, RowFault::none};
        return {LineUse::refused, shape.first_label == 'X' ? RowFault::labelled_line : RowFault::cut_vertex_line};
    }
    if (!shape.has_digit)
        return {LineUse::skipped, RowFault::none};
    return {LineUse::read, RowFault::none};
}

// Inline: the streaming engine asks for every line.
inline LineVerdict verdict_of(const LineShape& shape, const LinesBefore& before)
{
    for (const FactBefore fact : facts_before) {
        if (before.holds(fact)) {
            if (const RowFault fault = refusal_if(fact, shape); fault != RowFault::none)
                return {LineUse::refused, fault};
        }
    }
    return verdict_by_itself(shape);
}

// The verdicts of a source's lines in order.
class ListOutputReader {
public:
    LineVerdict next(std::string_view line)
    {
        const LineShape shape = shape_of(line);
        const LineVerdict verdict = verdict_of(shape, before_);
        before_.note(shape, verdict.use);
        return verdict;
    }

private:
    LinesBefore before_;
};

}  // namespace kelmora
