// SPDX-License-Identifier: GPL-3.0-or-later
// The slips of a selection dragged in AutoCAD's text window: each gives the
// list of the vertex lines it holds whole, or stops at the line to fix with
// the reason, in both engines and every list; never a wrong vertex.

#include "both_engines.h"
#include "conversion/text/list_output_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmora {
namespace {

using testing::EngineOutcome;

const std::string nbsp = "\u00A0";
// It starts at the X label, without the words before it, so that slips can cut the coordinates by
// position and later tests can put the label words back in front.
const std::string first_vertex = "X=2252858.7749  Y=580841.6513  Z=   0.0000";
const std::string first_vertex_line = "          в точке  " + first_vertex;
// Both lines end in CR LF, so a slip can append this after its own faulty line and its line end.
// With the first vertex line in front, the whole list has three vertices.
const std::string other_vertices = "          в точке  X=2253078.3339  Y=581058.6991  Z=   0.0000\r\n"
                                   "          в точке  X=2253399.8738  Y=581083.8814  Z=   0.0000\r\n";
const std::string vertices = first_vertex_line + "\r\n" + other_vertices;

// An LWPOLYLINE's header that ends in its extrusion direction, before its vertices.
const std::vector<std::string> header_lines = {
    "                  LWPOLYLINE  Слой: \"0\"",
    "                            Пространство: Пространство модели",
    "                   Метка = 2a3",
    "            Замкнутая",
    "    Постоянная ширина    0.0000",
    "          площадь   43243.6023",
    "  Направление выдавливания относительно ПСК:",
    "                   X=   0.0000  Y=   0.7071  Z=   0.7071",
};

std::string lines_from(std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < header_lines.size(); ++i)
        text += header_lines[i] + "\r\n";
    return text + vertices;
}

// One selection and what must come of it. Line numbers count from 1, which leaves 0 free to mean
// that the outcome must equal that of the plain vertex list. The object type is compared for every
// refusal, so it has to stay empty unless the fault names a type.
struct Slip {
    std::string name;
    std::string text;
    std::size_t line = 0;  // 0: the list of `vertices`
    RowFault fault = RowFault::none;
    std::string object_type = {};
};

// Builds the table anew on each call. Cuts at each byte or line come from loops, single cases are
// pushed one by one, and those about the surrounding text go through a table of their own that is
// copied in at the end.
std::vector<Slip> slips()
{
    std::vector<Slip> slips;
    for (std::size_t at = 1; at <= first_vertex.find('Z'); ++at) {
        slips.push_back({"a start inside the first vertex line at " + first_vertex.substr(at, 6),
                         first_vertex.substr(at) + "\r\n" + other_vertices, 1, RowFault::cut_vertex_line});
    }
    // These cuts lose no coordinate, so the full list is expected. Offsets are bytes and run from
    // 0, the whole line, to 25, where the X stands. Cyrillic letters take two bytes in UTF-8, so
    // some cuts leave half a letter at the start.
    for (std::size_t at = 0; at <= first_vertex_line.find('X'); ++at) {
        slips.push_back({"a start inside the label words at byte " + std::to_string(at),
                         first_vertex_line.substr(at) + "\r\n" + other_vertices});
    }
    for (std::size_t first = 0; first + 1 < header_lines.size(); ++first) {
        slips.push_back({"a start at the header's line " + std::to_string(first + 1), lines_from(first),
                         header_lines.size() - first, RowFault::extrusion_direction});
    }
    for (const char* type : {"TEXT", "MTEXT", "INSERT", "POINT"}) {
        slips.push_back({std::string("a ") + type + " alone",
                         std::string("                  ") + type + "      Слой: \"0\"\r\n"
                             "                            Пространство: Пространство модели\r\n"
                             "                   Метка = 2b0\r\n"
                             "                   в точке  X=  10.0000  Y=  20.0000  Z=   0.0000\r\n",
                         1, RowFault::other_object, type});
    }
    slips.push_back({"an English INSERT alone",
                     "                  INSERT  Layer: \"0\"\r\n  at point  X=  10.0000  Y=  20.0000  Z=   0.0000\r\n", 1,
                     RowFault::other_object, "INSERT"});
    slips.push_back({"a LINE's deltas among the vertices",
                     first_vertex_line + "\r\n    Дельта X =  10.0000, Дельта Y =  10.0000, Дельта Z =   0.0000\r\n" +
                         other_vertices,
                     2, RowFault::labelled_line});
    slips.push_back({"a LINE's deltas in English",
                     first_vertex_line + "\r\n   Delta X =  10.0000, Delta Y =  10.0000, Delta Z =   0.0000\r\n" +
                         other_vertices,
                     2, RowFault::labelled_line});
    // No-break spaces are two bytes each in UTF-8 and must count as blanks here, or the word for
    // the centre would not be recognised and its point could pass for a vertex.
    slips.push_back({"no-break spaces before an arc's centre",
                     first_vertex_line + "\r\n" + nbsp + nbsp + "центр" + nbsp + " X=136.6538  Y=39.0116  Z=0.0000\r\n" +
                         other_vertices,
                     2, RowFault::arc_centre});
    slips.push_back({"no-break spaces before a second header",
                     first_vertex_line + "\r\n" + nbsp + nbsp + "LWPOLYLINE" + nbsp + nbsp + "Слой: \"0\"\r\n" +
                         other_vertices,
                     2, RowFault::second_object});
    slips.push_back({"no-break spaces before the direction",
                     header_lines[0] + "\r\n" + nbsp + nbsp + "Направление" + nbsp + "выдавливания:\r\n" + nbsp +
                         "   X=   0.0000  Y=   0.7071  Z=   0.7071\r\n" + vertices,
                     3, RowFault::extrusion_direction});
    // However long the run of blanks, the word before it still decides what the numbers after it
    // are. The same run is tried inside a second header and a TEXT's header below.
    slips.push_back({"1,100 blanks inside an arc's centre line",
                     first_vertex_line + "\r\n   центр" + std::string(1100, ' ') + "X=136.6538  Y=39.0116  Z=0.0000\r\n" +
                         other_vertices,
                     2, RowFault::arc_centre});
    slips.push_back({"1,100 blanks inside a second header",
                     first_vertex_line + "\r\n   LWPOLYLINE" + std::string(1100, ' ') + "Слой: \"0\"\r\n" + other_vertices,
                     2, RowFault::second_object});
    slips.push_back({"1,100 blanks inside a TEXT's header",
                     "   TEXT" + std::string(1100, ' ') + "Слой: \"0\"\r\n" + vertices, 1, RowFault::other_object, "TEXT"});
    // The type must come back whole, all 240 letters of it, as the object type is compared with
    // the outcome.
    slips.push_back({"a header of a 240-letter type", std::string(240, 'B') + "  Layer: \"0\"\r\n" + vertices, 1,
                     RowFault::other_object, std::string(240, 'B')});
    // A type is only looked for as far as any of AutoCAD's words at a line's start.
    slips.push_back({"a header of a 100,000-letter type", std::string(100'000, 'B') + "  Layer: \"0\"\r\n" + vertices,
                     1, RowFault::fewer_numbers});
    // The cancel words here do not follow a pause prompt, so they are passed over and the full
    // list is expected. The same word after a pause prompt is refused as a cancelled list in the
    // table below.
    slips.push_back({"AutoCAD's messages and rows of dashes among the vertices",
                     "Регенерация модели.\r\n" + first_vertex_line + "\r\n*Отмена*\r\nОтменено.\r\n" +
                         "Подготовка к печати...\r\n*Прервано*\r\n" + std::string(60, '-') + "\r\n - . \r\n" +
                         other_vertices + "Команда: *Прервано*\r\n"});
    // What the text around the vertex lines holds: AutoCAD's log or the
    // command window, with other commands, cancelled listings and cut ends.
    const std::string v1 = first_vertex_line + "\r\n";
    // The text ends right after the decimal point, with no line end, so digits may be missing and
    // the line is refused. A bare point is accepted in the test of printed lines, where a line end
    // and more lines follow.
    const std::string cut_last = "          в точке  X=2253399.8738  Y=581083.8814  Z=   0.";
    // Only the digits are from another script; the point is ASCII. Such a number must be refused
    // by name, not dropped or read in part.
    const std::string wide_digits = "\uFF12\uFF15\uFF12\uFF12\uFF18\uFF15\uFF18.\uFF17";
    const std::string arabic_digits = "\u0662\u0665\u0662.\u0667";
    const struct {
        const char* name;
        std::string text;
        LineUse use;  // of the line that the slip is about
        std::size_t line;
        // Where two faults meet on one line, one has to win: "2253399.87.38" before a cut Z is
        // reported as an unreadable number, not as a short last Z.
        RowFault fault;
    } around[] = {
        {"an ID after the LIST", "Команда: _list\r\nВыберите объекты: найдено: 1\r\n" + vertices +
             "Команда: _id\r\nУкажите точку:\r\nX = 1.0000     Y = 2.0000     Z = 0.0000\r\nКоманда:\r\n",
         LineUse::skipped, 0, RowFault::none},
        {"an English ID before the LIST", "Command: ID\r\nSpecify point:  X = 1.0000     Y = 2.0000     Z = 0.0000\r\n"
             "Command: LIST\r\n" + vertices,
         LineUse::skipped, 0, RowFault::none},
        {"a DIST between two pages of the LIST", "Команда: '_list\r\n" + v1 + "Команда: _dist\r\n"
             "Расстояние = 10.0000,  Угол в плоскости XY = 0,  Угол от плоскости XY = 0\r\n"
             "Дельта X = 10.0000,  Дельта Y = 0.0000,   Дельта Z = 0.0000\r\nКоманда: LI\r\n" + other_vertices,
         LineUse::skipped, 0, RowFault::none},
        {"an empty prompt before the LIST's echo", "Команда: *Отмена*\r\nКоманда: Команда: _LIST\r\n" + vertices,
         LineUse::skipped, 0, RowFault::none},
        {"an ID's answer at the top of a selection", "X = 1.0000     Y = 2.0000     Z = 0.0000\r\nКоманда: _list\r\n" +
             vertices, LineUse::refused, 1, RowFault::labelled_line},
        {"a command we do not know", "Команда: ОБЛАСТЬ\r\nТочка 1: 2.5 3.5\r\n(1.5 2.5 0.0)\r\nКоманда: СПИСОК\r\n" +
             vertices, LineUse::skipped, 0, RowFault::none},
        {"words with numbers among the vertices", v1 + "Точка 1: 2.5 3.5\r\n" + other_vertices, LineUse::refused, 2,
         RowFault::not_a_vertex_line},
        {"a point in brackets among the vertices", v1 + "(1.5 2.5 0.0)\r\n" + other_vertices, LineUse::refused, 2,
         RowFault::not_a_vertex_line},
        {"a row before the first vertex line", "1.5 2.5 0.0\r\n\r\n" + vertices, LineUse::refused, 1,
         RowFault::not_a_vertex_line},
        {"a row before the command echo", "Точка 1: 2.5 3.5\r\nКоманда: _list\r\n" + vertices, LineUse::refused, 1,
         RowFault::not_a_vertex_line},
        {"a LIST cancelled at its pause prompt", v1 + "Нажмите ENTER для продолжения:\r\n*Отмена*\r\n" + other_vertices,
         LineUse::refused, 3, RowFault::list_cancelled},
        {"an English LIST cancelled on the prompt's line", v1 + "Press ENTER to continue: *Cancel*\r\n",
         LineUse::refused, 2, RowFault::list_cancelled},
        {"a cancel after the selection prompt", "Выберите объекты: *Отмена*\r\n" + vertices, LineUse::skipped, 0,
         RowFault::none},
        {"a selection that ends inside the last Z", vertices + cut_last, LineUse::refused, 4, RowFault::short_last_z},
        {"a last Z cut short after a number that cannot be read",
         vertices + "          в точке  X=2253399.87.38  Y=581083.8814  Z=   0.", LineUse::refused, 4,
         RowFault::unreadable_number},
        {"a selection that ends inside the Z of a vertex line after the pause prompt",
         vertices + "Нажмите ENTER для продолжения:" + cut_last, LineUse::refused, 4, RowFault::short_last_z},
        {"a selection that ends after the last label", vertices + "          в точке  X", LineUse::refused, 4,
         RowFault::cut_vertex_line_end},
        {"a selection that ends at the last Z's label", vertices + "          в точке  X=1.0000  Y=2.0000  Z=",
         LineUse::refused, 4, RowFault::cut_vertex_line_end},
        {"a vertex line after the pause prompt", v1 + "Нажмите ENTER для продолжения:" + other_vertices, LineUse::read, 0,
         RowFault::none},
        {"a vertex line after the handle", "   Метка = 2a3" + first_vertex_line + "\r\n" + other_vertices,
         LineUse::read, 0, RowFault::none},
        {"a vertex line after the area", "      площадь   43243.6023" + first_vertex_line + "\r\n" + other_vertices,
         LineUse::read, 0, RowFault::none},
        {"the extrusion direction at the top", header_lines.back() + "\r\n" + vertices, LineUse::refused, 1,
         RowFault::extrusion_direction},
        {"fullwidth digits", v1 + "          в точке  X=" + wide_digits + "  Y=1.0000  Z=0.0000\r\n" + other_vertices,
         LineUse::refused, 2, RowFault::other_script_digit},
        {"Arabic-Indic digits without labels", "1 2 3\r\n" + arabic_digits + " 1 2\r\n", LineUse::refused, 2,
         RowFault::other_script_digit},
        {"a Cyrillic X", v1 + "          в точке  \u0425=2252858.7749  Y=1.0000  Z=0.0000\r\n" + other_vertices,
         LineUse::refused, 2, RowFault::label_in_other_alphabet},
        {"an arc's centre in Windows-1251 after UTF-8 lines",
         v1 + "          \xF6\xE5\xED\xF2\xF0  X=136.6538  Y=39.0116  Z=0.0000\r\n" + other_vertices, LineUse::refused, 2,
         RowFault::mixed_encodings},
        {"bytes that are no UTF-8 in a printed vertex line's number",
         v1 + "          в точке  X=2253078.3339  Y=581058.6991  Z=   0.\xFF\xFF" "00\r\n" + other_vertices,
         LineUse::refused, 2, RowFault::mixed_encodings},
        {"a fullwidth digit after a printed vertex line's numbers", v1 + first_vertex_line + " \uFF13\r\n" + other_vertices,
         LineUse::refused, 2, RowFault::other_script_digit},
        {"a character cut at the selection's start", first_vertex_line.substr(11) + "\r\n" + other_vertices,
         LineUse::read, 0, RowFault::none},
        {"a fullwidth X", v1 + "          в точке  \uFF38=1.0000  Y=1.0000  Z=0.0000\r\n" + other_vertices,
         LineUse::refused, 2, RowFault::label_in_other_alphabet},
    };
    for (const auto& slip : around) {
        // Keeps the table consistent: a refused line needs a number, and a read or skipped one
        // must have 0. Read and skipped are not told apart beyond this, since both expect the full
        // list.
        EXPECT_EQ(slip.use == LineUse::refused, slip.line != 0) << slip.name;
        // The object type is left empty, so a case that expects another object's type cannot go
        // into this table.
        slips.push_back({slip.name, slip.text, slip.line, slip.fault});
    }
    // The same three vertices without labels. Leading, trailing and doubled tabs must not make
    // empty columns, and a plain 0 must give the same outcome as 0.0000.
    slips.push_back({"tabbed rows",
                     "2252858.7749\t580841.6513\t0.0000\r\n2253078.3339\t581058.6991\t0\r\n"
                     "\t2253399.8738 \t581083.8814\t\t0.0000\t\r\n"});
    return slips;
}

// The pass engine is held to the table, and the streaming engine is then held to the pass engine
// for each set of options. A mismatch in the last loop alone thus means that the engines disagree.
TEST(Slips, GiveTheListOfTheWholeVertexLinesOrStopAtTheLineToFix)
{
    for (const Slip& slip : slips()) {
        for (const ListKind kind : testing::all_lists()) {
            SCOPED_TRACE(slip.name + ", " + testing::name_of(kind));
            ScratchFolder folder;
            const EngineOutcome passes = testing::pass_outcome(kind, slip.text, folder);
            if (slip.line == 0) {
                const EngineOutcome expected = testing::pass_outcome(kind, vertices, folder);
                // Without this, a plain list that failed in the same way as the slip would count
                // as a match. It ends the whole test, as no comparison would mean anything after
                // it.
                ASSERT_EQ("", expected.error);
                EXPECT_EQ(expected, passes);
            } else {
                // The error text is the same for each refusal; the line, the fault and the type
                // tell them apart.
                EXPECT_EQ("Invalid input", passes.error);
                EXPECT_EQ(slip.line, passes.line);
                EXPECT_EQ(slip.fault, passes.fault);
                EXPECT_EQ(slip.object_type, passes.object_type);
            }
            for (const StreamingOptions& options : testing::streaming_option_sets())
                EXPECT_EQ(passes, testing::streaming_outcome(kind, slip.text, options));
        }
    }
}

// A vertex line as AutoCAD prints it is read straight from its bytes where
// its numbers stand plainly between its labels; every line that only looks
// so must be read as the filter reads it, by both engines alike.
TEST(Slips, PrintedVertexLinesAreReadAsTheFilterReadsThem)
{
    const std::string label = "          в точке  ";
    // Parentheses are needed: braces would take 255 and '1' as a list of characters. This is the
    // longest number accepted, and one more digit is refused, in the first number as in the last.
    const std::string digits_255(255, '1');
    const struct {
        const char* name;
        // What touches a number decides the fault. A Latin m right after it gives a labelled line,
        // a Cyrillic one a character of another kind, and a comma, an exponent or the next label a
        // glued number. A word set apart after the last number is harmless, but a fourth number is
        // not.
        std::string coordinates;
        RowFault fault;  // none: read
    } lines[] = {
        {"as printed", first_vertex, RowFault::none},
        {"spaces after", first_vertex + "   ", RowFault::none},
        {"a word after", first_vertex + "  м", RowFault::none},
        {"a number after", first_vertex + " 5", RowFault::more_numbers},
        {"tabs", "X=2252858.7749\tY=580841.6513\tZ=\t0.0000", RowFault::none},
        {"signs and bare points", "X=-2252858.7749  Y=.5  Z=  -0.", RowFault::none},
        {"no spaces around the numbers", "X=1.5  Y=2.5  Z=3.5", RowFault::none},
        {"many spaces", "X=" + std::string(1000, ' ') + "1.5  Y=2.5  Z=" + std::string(1000, ' ') + "3.5",
         RowFault::none},
        {"a number glued to the next label", "X=2252858.7749Y=580841.6513  Z=   0.0000", RowFault::glued_number},
        {"a unit after a number", "X=2252858.7749m  Y=580841.6513  Z=   0.0000", RowFault::labelled_line},
        {"a Cyrillic unit after a number", "X=2252858.7749м  Y=580841.6513  Z=   0.0000",
         RowFault::number_next_to_other_character},
        {"decimal commas", "X=2252858,7749  Y=580841,6513  Z=   0,0000", RowFault::glued_number},
        {"exponents", "X=2.2529E+06  Y=5.8084E+05  Z=   0.0000", RowFault::glued_number},
        {"a 255-digit number", "X=" + digits_255 + "  Y=1  Z=2", RowFault::none},
        {"a 256-digit number", "X=" + digits_255 + "1  Y=1  Z=2", RowFault::number_too_long},
        {"a 256-digit last number", "X=1  Y=1  Z=" + digits_255 + "1", RowFault::number_too_long},
        {"two points", "X=1.2.3  Y=1  Z=2", RowFault::unreadable_number},
        {"a sign alone", "X=-  Y=1  Z=2", RowFault::unreadable_number},
        {"no last number", "X=1  Y=2  Z=", RowFault::cut_vertex_line_end},
        {"a short line", "X=1 Y=2 Z=3", RowFault::none},
    };
    for (const auto& line : lines) {
        const std::string text = label + line.coordinates + "\r\n" + other_vertices;
        for (const ListKind kind : testing::all_lists()) {
            SCOPED_TRACE(std::string(line.name) + ", " + testing::name_of(kind));
            ScratchFolder folder;
            const EngineOutcome passes = testing::pass_outcome(kind, text, folder);
            if (line.fault == RowFault::none) {
                // This shows only that the line was accepted. The comparison below then holds the
                // streaming engine to the same outcome.
                EXPECT_EQ("", passes.error);
            } else {
                EXPECT_EQ(1U, passes.line);
                EXPECT_EQ(line.fault, passes.fault);
            }
            for (const StreamingOptions& options : testing::streaming_option_sets())
                EXPECT_EQ(passes, testing::streaming_outcome(kind, text, options));
        }
    }
}

TEST(Slips, ReasonsNameTheFaultAndTheType)
{
    // The article as the type is read aloud: a letter spelt out before a consonant.
    const struct {
        const char* type;
        // The letter rule alone is not enough: MTEXT and XLINE take "an", but SPLINE takes "a"
        // although a consonant follows its S, because it is read as a word. 3DFACE goes by the
        // sound of its digit.
        const char* english;
    } other_objects[] = {
        {"TEXT", "a TEXT, not a polyline"},     {"MTEXT", "an MTEXT, not a polyline"},
        {"INSERT", "an INSERT, not a polyline"}, {"POINT", "a POINT, not a polyline"},
        {"LINE", "a LINE, not a polyline"},     {"ARC", "an ARC, not a polyline"},
        {"CIRCLE", "a CIRCLE, not a polyline"}, {"3DFACE", "a 3DFACE, not a polyline"},
        {"XLINE", "an XLINE, not a polyline"},  {"HATCH", "a HATCH, not a polyline"},
        {"SPLINE", "a SPLINE, not a polyline"},
    };
    for (const auto& o : other_objects)
        EXPECT_EQ(o.english, text_of(RowFault::other_object, o.type).english);
    // Russian has no article, so the type stands bare. The Russian texts end in a full stop and
    // the English ones do not, which the exact comparisons here fix.
    EXPECT_EQ("TEXT, а не полилиния.", text_of(RowFault::other_object, "TEXT").russian);
    EXPECT_EQ("строка вершины обрезана в начале. Выделяйте строки целиком.",
              text_of(RowFault::cut_vertex_line).russian);
    EXPECT_EQ("a vertex line cut at its start: copy whole lines", text_of(RowFault::cut_vertex_line).english);
    EXPECT_EQ("строка с метками X=, Y=, Z=, но не вершина.", text_of(RowFault::labelled_line).russian);
}

}  // namespace
}  // namespace kelmora
