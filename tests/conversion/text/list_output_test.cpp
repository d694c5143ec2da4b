// SPDX-License-Identifier: GPL-3.0-or-later
// Whole LIST outputs as users copy them from AutoCAD's text window, Russian
// and English: each gives exactly the list of its vertex lines alone, in both
// engines and every list; and the points that are no vertex, and a second
// object, stop the conversion at their line with the reason.

#include "conversion/text/list_output_line.h"
#include "engine_outcomes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelmora {
namespace {

using testing::all_lists;
using testing::EngineOutcome;
using testing::name_of;

// A LIST output, line by line; the vertex lines are marked, so that the
// source of the vertex lines alone can be made from it.
class Listing {
public:
    // Adds a line that the list must not depend on. Returning the object lets the calls be chained
    // into a listing that reads top to bottom.
    Listing& line(std::string text)
    {
        lines_.push_back({std::move(text), false});
        return *this;
    }
    // Differs from line() only in the mark, which makes vertices_alone() keep the text.
    Listing& vertex(std::string text)
    {
        lines_.push_back({std::move(text), true});
        return *this;
    }
    // Appends copies with their marks. The result may refer to a temporary, as in
    // russian_echo().lines(...), so it has to be copied or used within the same expression. The
    // other listing must not be this one, because a vector cannot insert a range of its own
    // elements.
    Listing& lines(const Listing& other)
    {
        lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
        return *this;
    }
    std::string text() const { return joined(false); }
    std::string vertices_alone() const { return joined(true); }

private:
    struct Line {
        std::string text;
        bool vertex;
    };
    // Ends each line it keeps with CR LF, the last one too, so texts made here can be joined with
    // further lines without gluing two of them together.
    std::string joined(bool vertices_only) const
    {
        std::string text;
        for (const Line& l : lines_) {
            if (!vertices_only || l.vertex)
                text += l.text + "\r\n";
        }
        return text;
    }
    std::vector<Line> lines_;
};

// The integer part with one digit repeated as its fraction: "2252858", 4 and '1' give
// "2252858.1111". With 0 decimals the point is left out as well, giving a bare "2252858".
std::string coordinate(const char* integer, int decimals, char digit)
{
    std::string value = integer;
    if (decimals > 0)
        value += "." + std::string(static_cast<std::size_t>(decimals), digit);
    return value;
}

// "X=2252858.7749  Y=580841.6513  Z=   0.0000" with the decimals asked for.
std::string coordinates(int decimals, int index)
{
    // Runs from '1' to '9' and then starts over, so neighbouring vertices have different fractions
    // and a lost or swapped row shows in the list. Index 0 gives '1', index 8 gives '9', index 9
    // gives '1' again.
    const char digit = static_cast<char>('1' + index % 9);
    // Even indexes take a negative Y, odd ones a positive Y. Index 0 with 4 decimals gives
    // X=2253078.1111 and Y=-581058.1111, index 1 gives X=2252858.2222 and Y=580841.2222.
    return "X=" + coordinate(index % 2 ? "2252858" : "2253078", decimals, digit) + "  Y=" +
           coordinate(index % 2 ? "580841" : "-581058", decimals, digit) + "  Z=   " + coordinate("0", decimals, '0');
}

// Four lines, the last one empty; the refusal test counts on that number. The "1" in the second
// line is a number that must not be read as a coordinate.
Listing russian_echo()
{
    return Listing().line("Команда: _list").line("Выберите объекты: найдено: 1").line("Выберите объекты:").line("");
}

Listing english_echo()
{
    return Listing().line("Command: _list").line("Select objects: 1 found").line("Select objects:").line("");
}

// An LWPOLYLINE: closed with a constant width and an area, or open with a
// width per vertex and a length; a pause prompt where the window filled.
Listing russian_lwpolyline(bool closed, int decimals, int vertices = 4)
{
    Listing listing;
    listing.line("                  LWPOLYLINE  Слой: \"0\"")
        .line("                            Пространство: Пространство модели")
        .line("                   Метка = 2a3");
    if (closed) {
        // The pause prompt stands between the width and the area, so header lines have to be
        // recognised on both sides of it.
        listing.line("            Замкнутая")
            .line("    Постоянная ширина    0.0000")
            .line("Нажмите ENTER для продолжения:")
            .line("          площадь   43243.6023")
            .line("         периметр   887.9497");
    } else {
        listing.line("          Разомкнутая").line("             длина   887.9497");
    }
    listing.line("");
    // In the open form two width lines with numbers follow each vertex and must be skipped without
    // ending the object. The prompt after the second vertex interrupts the rows; a call for fewer
    // than two vertices leaves it out.
    for (int i = 0; i < vertices; ++i) {
        listing.vertex("          в точке  " + coordinates(decimals, i));
        if (!closed)
            listing.line("   начальная ширина    0.5000").line("    конечная ширина    1.0000");
        if (i == 1)
            listing.line("Нажмите ENTER для продолжения:");
    }
    return listing;
}

Listing english_lwpolyline(bool closed, int decimals, int vertices = 4)
{
    Listing listing;
    listing.line("                  LWPOLYLINE  Layer: \"0\"")
        .line("                            Space: Model space")
        .line("                   Handle = 240")
        .line("                   Color: BYLAYER    Linetype: BYLAYER");
    if (closed) {
        listing.line("            Closed")
            .line("    Constant width    0.0000")
            .line("Press ENTER to continue:")
            .line("              area   43243.6023")
            .line("         perimeter   887.9497");
    } else {
        listing.line("            Open").line("            length   887.9497").line("         elevation   0.0000");
    }
    listing.line("");
    for (int i = 0; i < vertices; ++i) {
        listing.vertex("          at point  " + coordinates(decimals, i));
        if (!closed)
            listing.line("    starting width    0.5000").line("      ending width    1.0000");
        // Comes after the third vertex, so the refusal test, which asks for a single vertex, gets
        // no prompt between it and the arc.
        if (i == 2)
            listing.line("Press ENTER to continue:");
    }
    return listing;
}

// An old-style 2D POLYLINE (Russian) or a 3D POLYLINE (English): a VERTEX
// block for each vertex and END SEQUENCE at the end.
Listing russian_2d_polyline(int decimals)
{
    // Each VERTEX block has a header and a handle of its own, yet belongs to the polyline above
    // it: it must not count as a second object, nor may its handle or widths be read as
    // coordinates.
    Listing listing;
    listing.line("                  POLYLINE    Слой: \"0\"")
        .line("                            Пространство: Пространство модели")
        .line("                   Метка = 2b1")
        .line("            Разомкнутая")
        .line("   начальная ширина    0.0000")
        .line("    конечная ширина    0.0000")
        .line("           уровень    0.0000")
        .line("           толщина    0.0000");
    // The handles run on from the header's 2b1: 2b2, 2b3 and 2b4 for the vertices, then 2b5 for
    // END SEQUENCE. substr(2) cuts the leading "X=" off the coordinates, because this form puts a
    // comma before the label and two blanks after it.
    for (int i = 0; i < 3; ++i) {
        listing.line("                  VERTEX      Слой: \"0\"")
            .line("                            Пространство: Пространство модели")
            .line("                   Метка = 2b" + std::to_string(i + 2))
            .vertex("              в точке, X=  " + coordinates(decimals, i).substr(2))
            .line("   начальная ширина    0.0000")
            .line("    конечная ширина    0.0000");
    }
    // The object goes on after the last vertex, with a header, a handle and a length that must add
    // no row.
    listing.line("              END SEQUENCE  Слой: \"0\"")
        .line("                            Пространство: Пространство модели")
        .line("                   Метка = 2b5")
        .line("             длина   60.0000");
    return listing;
}

Listing english_3d_polyline(int decimals)
{
    Listing listing;
    listing.line("                  POLYLINE  Layer: \"0\"")
        .line("                            Space: Model space")
        .line("                   Handle = 25f")
        .line("            Open");
    // The handles are 260, 261 and 262, digits throughout, so they would pass for numbers if the
    // word before them were not recognised. The remark in brackets after the second vertex must
    // not part it from the third.
    for (int i = 0; i < 3; ++i) {
        listing.line("                  VERTEX  Layer: \"0\"")
            .line("                            Space: Model space")
            .line("                   Handle = 26" + std::to_string(i))
            .vertex("              at point, X=  " + coordinates(decimals, i).substr(2));
        if (i == 1)
            listing.line("(Inserted by curve fitting)");
    }
    // The English listing closes with SEQEND where the Russian one has END SEQUENCE; both have to
    // be taken as part of the polyline.
    listing.line("              SEQEND  Layer: \"0\"")
        .line("                            Space: Model space")
        .line("                   Handle = 264")
        .line("            length   12.0000");
    return listing;
}

// One listing with the name that a failure is reported under.
struct WholeOutput {
    std::string name;
    Listing listing;
};

std::vector<WholeOutput> whole_outputs()
{
    std::vector<WholeOutput> outputs;
    // Four precisions times six shapes give 24 listings, and the six added below make 30. The
    // precisions go from bare integers, with no point to split on, to eight decimals, more than
    // the lists write.
    for (const int decimals : {0, 2, 4, 8}) {
        const std::string d = ", " + std::to_string(decimals) + " decimals";
        outputs.push_back({"Russian closed LWPOLYLINE" + d, russian_echo().lines(russian_lwpolyline(true, decimals))});
        outputs.push_back({"Russian open LWPOLYLINE with widths" + d,
                           russian_echo().lines(russian_lwpolyline(false, decimals))});
        outputs.push_back({"English closed LWPOLYLINE" + d, english_echo().lines(english_lwpolyline(true, decimals))});
        outputs.push_back({"English open LWPOLYLINE with widths" + d,
                           english_echo().lines(english_lwpolyline(false, decimals))});
        outputs.push_back({"Russian 2D POLYLINE" + d, russian_echo().lines(russian_2d_polyline(decimals))});
        outputs.push_back({"English 3D POLYLINE" + d, english_echo().lines(english_3d_polyline(decimals))});
    }
    // The selection starts inside the header, even inside one of its lines.
    outputs.push_back({"a selection from the handle", Listing()
                                                          .line("                   Метка = 7d087")
                                                          .line("            Замкнутая")
                                                          .vertex("          в точке  " + coordinates(4, 0))
                                                          .vertex("          в точке  " + coordinates(4, 1))});
    // The first line is the tail of a header line and matches no known wording, but as it holds no
    // number it must pass as plain words. The area line after it still has to be recognised by its
    // own label.
    outputs.push_back({"a selection from the middle of a header line",
                       Listing()
                           .line("ранство модели")
                           .line("          площадь   43243.6023")
                           .vertex("          в точке  " + coordinates(4, 0))
                           .vertex("          в точке  " + coordinates(4, 1))});
    // The label has to be found in capitals, with tabs or several blanks between its words, and
    // with a comma directly before the X.
    outputs.push_back({"the vertex lines in capitals, tabs and a comma",
                       Listing()
                           .line("\tLWPOLYLINE\tСЛОЙ: 0")
                           .vertex("\tВ ТОЧКЕ\t\tX=1.5  Y=2.5  Z=0")
                           .vertex("  AT   POINT,X=3  Y=4  Z=0")});
    // The log header holds a day, a time and a year, numbers that would make a row if the line
    // were not recognised as a whole.
    outputs.push_back({"AutoCAD's log around the output",
                       Listing()
                           .line("[ AutoCAD - Tue Oct 06 13:07:22 2026  ]")
                           .line(std::string(40, '-'))
                           .line("Команда: LOGFILEON")
                           .lines(russian_echo().lines(russian_lwpolyline(true, 4)))
                           .line("Команда: LOGFILEOFF")});
    // The log's header decides that no extrusion direction follows, though
    // it holds digits.
    outputs.push_back({"AutoCAD's log opened right after an extrusion heading",
                       Listing()
                           .line("  Extrusion direction relative to UCS:")
                           .line("[ AutoCAD - Tue Oct 06 13:07:22 2026  ]")
                           .lines(english_echo().lines(english_lwpolyline(true, 4)))});
    // What follows the last vertex must neither add a row nor count as the start of another
    // object.
    outputs.push_back({"the prompts after the last vertex",
                       russian_echo().lines(russian_lwpolyline(true, 4)).line("Команда:").line("Command: *Cancel*")});
    return outputs;
}

// Besides the defaults, blocks of 1, 7 and 16 bytes cut labels, numbers and line ends apart, and
// even the two bytes of a Cyrillic letter. The low long_line values put ordinary lines over that
// limit, and the sets run both without workers and with three.
std::vector<StreamingOptions> option_sets()
{
    return {
        {},
        {.workers = 0, .block_size = 1, .long_line = 1},
        {.workers = 0, .block_size = 7, .long_line = 64},
        {.workers = 3, .block_size = 16, .long_line = 100},
    };
}

// The pass conversion of the vertex lines alone sets the expected list; the whole text then has to
// give the same in the passes and in the streaming engine under each option set.
TEST(ListOutput, WholeOutputsGiveTheListOfTheirVertexLinesAlone)
{
    for (const WholeOutput& output : whole_outputs()) {
        for (const ListKind kind : all_lists()) {
            SCOPED_TRACE(output.name + ", " + name_of(kind));
            ScratchFolder folder;
            const EngineOutcome expected = testing::pass_outcome(kind, output.listing.vertices_alone(), folder);
            // Without this check, two conversions that fail in the same way would compare equal
            // and the test would prove nothing.
            ASSERT_EQ("", expected.error);
            EXPECT_EQ(expected, testing::pass_outcome(kind, output.listing.text(), folder));
            for (const StreamingOptions& options : option_sets())
                EXPECT_EQ(expected, testing::streaming_outcome(kind, output.listing.text(), options));
        }
    }
}

// Each case is refused at the first line that breaks a rule, with the reason for it. The expected
// values are checked against the passes, and the streaming engine is then compared with the
// passes.
TEST(ListOutput, PointsThatAreNoVertexAndSecondObjectsAreRefusedAtTheirLine)
{
    const std::string vertex = "          в точке  " + coordinates(4, 0) + "\r\n";
    // The centre is the second of the five lines and has X, Y and Z just like a vertex, so only
    // its label tells them apart. The line expected in the cases is thus one below the arc's first
    // line.
    const std::string arc = "        выпуклость   -0.2599\r\n"
                            "             центр  X=136.6538  Y=39.0116  Z=0.0000\r\n"
                            "            радиус   25.4000\r\n"
                            "    начальный угол   212\r\n"
                            "     конечный угол   270\r\n";
    const std::string english_arc = "             bulge   -0.2599\r\n"
                                    "            center  X=136.6538  Y=39.0116  Z=0.0000\r\n"
                                    "            radius   25.4000\r\n"
                                    "       start angle   212\r\n"
                                    "         end angle   270\r\n";
    // The echo and a closed header without vertices, to which each case adds its own rows.
    const std::string header = russian_echo().lines(russian_lwpolyline(true, 4, 0)).text();
    // Four echo lines, three of header, five of the closed form and one empty. It has to change
    // along with russian_echo() and russian_lwpolyline().
    const std::size_t header_lines = 13;
    const struct {
        const char* name;
        std::string text;
        std::size_t line;
        RowFault fault;
        // Left empty except for other_object, the one reason here that comes with the type of the
        // object found.
        std::string_view object_type = {};
    } cases[] = {
        {"an arc in the middle", header + vertex + vertex + arc + vertex, header_lines + 4, RowFault::arc_centre},
        {"an arc in English", english_echo().lines(english_lwpolyline(true, 4, 1)).text() + english_arc + vertex, 17,
         RowFault::arc_centre},
        {"a selection that starts at an arc's centre", "  центр  X=136.6538  Y=39.0116  Z=0.0000\r\n" + vertex, 1,
         RowFault::arc_centre},
        {"a second LWPOLYLINE after the vertices", header + vertex + vertex + header + vertex, header_lines + 7,
         RowFault::second_object},
        {"a LINE after the vertices", header + vertex + "                  LINE      Слой: \"0\"\r\n", header_lines + 2,
         RowFault::other_object, "LINE"},
        {"a LINE alone", "   LINE  Layer: \"0\"\r\n  from point, X=   1.0000  Y=   2.0000  Z=   0.0000\r\n"
                         "    to point, X=   3.0000  Y=   4.0000  Z=   0.0000\r\n",
         1, RowFault::other_object, "LINE"},
        {"a LINE's end without its header", "  from point, X=   1.0000  Y=   2.0000  Z=   0.0000\r\n", 1,
         RowFault::line_end_point},
        {"a line's end in Russian", "  от точки, X=1  Y=2  Z=0\r\n" + vertex, 1, RowFault::line_end_point},
        {"an extrusion direction in the header",
         "  LWPOLYLINE  Слой: \"0\"\r\n  Направление выдавливания относительно ПСК:\r\n"
         "                   X=    0.0000  Y=    0.0000  Z=   -1.0000\r\n" + vertex,
         3, RowFault::extrusion_direction},
        {"an extrusion direction after a vertex", vertex + "Extrusion direction relative to UCS:\r\nX= 0 Y= 0 Z= -1\r\n",
         3, RowFault::extrusion_direction},
        {"a row without labels before an arc stops first", vertex + "  1  2\r\n" + arc, 2, RowFault::not_a_vertex_line},
        {"an arc before a short row stops first", vertex + arc + "  1  2\r\n", 3, RowFault::arc_centre},
        {"an arc after spaces and words", vertex + "   \r\nИтого\r\n" + arc + vertex, 5, RowFault::arc_centre},
        {"an arc at the end after spaces", vertex + "   \r\n" + arc, 4, RowFault::arc_centre},
    };
    for (const auto& c : cases) {
        for (const ListKind kind : all_lists()) {
            SCOPED_TRACE(std::string(c.name) + ", " + name_of(kind));
            ScratchFolder folder;
            const EngineOutcome passes = testing::pass_outcome(kind, c.text, folder);
            EXPECT_EQ("Invalid input", passes.error);
            EXPECT_EQ(c.line, passes.line);
            EXPECT_EQ(c.fault, passes.fault);
            EXPECT_EQ(c.object_type, passes.object_type);
            // Comparing whole outcomes holds the streaming engine to the passes beyond the three
            // values checked above.
            for (const StreamingOptions& options : option_sets())
                EXPECT_EQ(passes, testing::streaming_outcome(kind, c.text, options));
        }
    }
}

// A line starting with "X=" is an extrusion direction only inside an object:
// a user's own lines of coordinates are read as they always were.
TEST(ListOutput, CoordinateLinesOutsideAnObjectAreRead)
{
    // Both lines begin with "X=", as a direction would, but no object header comes before them, so
    // they have to be read as rows.
    const std::string source = "X=1 Y=2 Z=3\r\nX=4 Y=5 Z=6\r\n";
    for (const ListKind kind : all_lists()) {
        SCOPED_TRACE(name_of(kind));
        ScratchFolder folder;
        const EngineOutcome passes = testing::pass_outcome(kind, source, folder);
        EXPECT_EQ("", passes.error);
        // One byte a block and a line limit of 1 cut each line up, and the decision must still
        // come out the same.
        EXPECT_EQ(passes, testing::streaming_outcome(kind, source, {.workers = 0, .block_size = 1, .long_line = 1}));
    }
}

// The words at a line's start, however many blanks part them.
TEST(ListOutput, StartsOfLines)
{
    // Two bytes in UTF-8, and a blank wherever it stands: before a label, between its words or
    // after them.
    const std::string no_break_space = "\u00A0";
    // Many cases come in pairs that differ in one detail. A label has to end as a word, so "Open"
    // is known and "Opened" is not. Type names need capitals and a layer word with its colon,
    // while the vertex label may be in any case. The runs of 1100 and 2000 blanks check that no
    // length of blanks hides what follows.
    const struct {
        std::string line;
        LineStart start;
    } cases[] = {
        {"          в точке  X=2252858.7749  Y=580841.6513  Z=   0.0000", LineStart::vertex_label},
        {"  В Точке, X=1", LineStart::vertex_label},
        {"at\tpoint X=1", LineStart::vertex_label},
        {"  AT POINT ,  X=1", LineStart::vertex_label},
        {no_break_space + "в" + no_break_space + "точке" + no_break_space + "X=1", LineStart::vertex_label},
        {"в точкеX=1", LineStart::other},
        {"в  точке  Y=1", LineStart::cut_vertex_label},
        {"bei Punkt X=1 Y=2 Z=3", LineStart::other},
        {"LWPOLYLINE  Слой: \"0\"", LineStart::polyline_header},
        {"3D POLYLINE" + std::string(1100, ' ') + "Layer: 0", LineStart::polyline_header},
        {"  3DFACE Layer: 0", LineStart::other_header},
        {"ACAD_TABLE  layer: 0", LineStart::other_header},
        {"TEXT" + no_break_space + "Слой: 0", LineStart::other_header},
        {"END SEQUENCE  Слой: \"0\"", LineStart::continuing_header},
        {"VERTEX Layer: 0", LineStart::continuing_header},
        {"SEQEND  Layer: 0", LineStart::continuing_header},
        {"END  SEQUENCE  Layer: 0", LineStart::other},
        {"Lwpolyline  Слой: 0", LineStart::other},
        {"LWPOLYLINE Слой 0", LineStart::other},
        {"  центр  X=136.6538", LineStart::arc_centre},
        {"CENTER X=1", LineStart::arc_centre},
        {"центр" + std::string(1100, ' ') + "X=1", LineStart::arc_centre},
        {"центральный 1 2 3", LineStart::other},
        {"от  точки, X=1", LineStart::line_end_point},
        {"to point X=1", LineStart::line_end_point},
        {"  X=    0.0000  Y=    0.0000  Z=    1.0000", LineStart::coordinates},
        {"x=1", LineStart::other},
        {"Направление выдавливания относительно ПСК:", LineStart::extrusion_heading},
        {"Extrusion direction relative to UCS:", LineStart::extrusion_heading},
        {"[ AutoCAD - Tue Oct 06 13:07:22 2026  ]", LineStart::log_session_header},
        {"  [AutoCAD - Tue Oct 06 13:07:22 2026]" + no_break_space, LineStart::log_session_header},
        {"[ AutoCAD - Tue Oct 06 13:07:22 2026 ] 1 2", LineStart::other},
        {"[ autocad ]", LineStart::other},
        {"[ 1 2 3 ]", LineStart::other},
        {"Команда: _list", LineStart::command_echo},
        {"команда:", LineStart::command_echo},
        {"Командами", LineStart::other},
        {"ПЛОЩАДЬ 1", LineStart::autocad_words},
        {"Пространство: Пространство модели", LineStart::autocad_words},
        {"Нажмите ENTER для продолжения:", LineStart::pause_prompt},
        {"Тип линий: ПОСЛОЮ", LineStart::autocad_words},
        {"Space: Model space", LineStart::autocad_words},
        {"Spaces 1 2 3", LineStart::other},
        {"Handle = 240", LineStart::autocad_words},
        {"(Inserted by curve fitting)", LineStart::autocad_words},
        {"Open", LineStart::autocad_words},
        {"Open" + no_break_space + "1", LineStart::autocad_words},
        {"Opened 1 2 3", LineStart::other},
        {"Цвет: ПОСЛОЮ", LineStart::autocad_words},
        {"Цветной 1 2 3", LineStart::other},
        {"area: 12", LineStart::autocad_words},
        {"2252858.7749 580841.6513 0", LineStart::other},
        {"", LineStart::other},
        {std::string(2000, ' ') + "Handle = 1", LineStart::autocad_words},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Compared as integers, so that a failure shows two plain numbers.
        EXPECT_EQ(static_cast<int>(c.start), static_cast<int>(shape_of(c.line).start));
    }
}

}  // namespace
}  // namespace kelmora
