// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_fault.h"

#include <array>
#include <cstddef>

namespace kelmora {
namespace {

// Turns a fault into its English and Russian reasons. text_of uses the enumerator's number as an
// index into the table, so the order of the rows and the order of RowFault must agree. The last
// enumerator, other_object, has no row: its reason is put together from the object's type, with
// article_of choosing the English article.
struct FixedText {
    std::string_view english;
    std::string_view russian;
};

// Row 0, the empty pair, belongs to none, row 1 to fewer_numbers and row 17 to unusable_handle. A
// new fault goes in at the same place here and in the enumeration, before other_object.
constexpr std::array<FixedText, 18> fixed_texts{{
    {"", ""},
    {"fewer than three numbers", "меньше трёх чисел."},
    {"more than three numbers", "больше трёх чисел."},
    {"a number with a letter, comma or exponent inside",
     "в числе буква, запятая или порядок. Числа должны быть записаны цифрами с точкой."},
    {"a number next to a character that is not a plain digit, point or minus sign (a dash, a wide digit, a unit)",
     "число слитно с другим знаком: тире вместо минуса, широкой цифрой или единицей измерения."},
    {"a number longer than 255 characters", "число длиннее 255 знаков."},
    {"a number that cannot be read", "число не читается."},
    {"a line without numbers at the end of the text: copy up to the last vertex line",
     "строка без чисел в конце текста. Копируйте до последней строки с вершиной."},
    {"the text holds no vertex", "в тексте нет ни одной вершины."},
    {"an arc's centre, not a vertex (arcs are not listed)", "центр дуги, а не вершина. Дуги в списки не входят."},
    {"a second object: LIST one polyline at a time", "вторая полилиния. Копируйте вывод одной полилинии."},
    {"an end of a line, not a vertex of a polyline", "конец отрезка, а не вершина полилинии."},
    {"an extrusion direction: the object does not lie in the plane of the coordinates",
     "направление выдавливания: объект не лежит в плоскости координат."},
    {"text after a Ctrl+Z (byte 26), which ends the text: it would be lost",
     "после знака Ctrl+Z (код 26), которым кончается текст, есть ещё текст: он был бы потерян."},
    {"a vertex line cut at its start: copy whole lines", "строка вершины обрезана в начале. Выделяйте строки целиком."},
    {"a labelled line that is not a vertex line", "строка с метками X=, Y=, Z=, но не вершина."},
    {"a second polyline with the same handle, whose list would take the same file name",
     "вторая полилиния с той же меткой: её список получил бы то же имя файла."},
    {"a handle that is not a hexadecimal number of 1 to 16 digits",
     "метка не шестнадцатеричное число от 1 до 16 цифр."},
}};

// Compares the array's declared size only: swapped rows still compile and give the wrong reason,
// and a row left out leaves an empty pair at the end. An enumerator placed after other_object
// would pass this check too, yet index beyond the table.
static_assert(fixed_texts.size() == static_cast<std::size_t>(RowFault::other_object));

// "an" where the type's first letter is heard as a vowel: A, E, I, O, U, and
// M, N, L, R, F, H, X spelt out as letters, which they are before a
// consonant ("an MTEXT", "an XLINE", but "a LINE"). An S starts a word as
// "SPLINE" or "SHAPE" do. Y after a consonant is a vowel's sound.
std::string_view article_of(std::string_view type)
{
    constexpr std::string_view vowels = "AEIOU";
    constexpr std::string_view letters_named_from_a_vowel = "MNLRFHX";
    if (type.empty())
        return "a";
    if (vowels.find(type[0]) != std::string_view::npos)
        return "an";
    // Only a capital from A to Z can count as a consonant, so a lone letter, or one before a digit
    // or hyphen, gets "a". LWPOLYLINE has W after L and gets "an"; RAY has A after R and gets "a".
    const bool consonant_next = type.size() > 1 && type[1] >= 'A' && type[1] <= 'Z' &&
                                vowels.find(type[1]) == std::string_view::npos && type[1] != 'Y';
    return consonant_next && letters_named_from_a_vowel.find(type[0]) != std::string_view::npos ? "an" : "a";
}

}  // namespace

bool found_at_end_of_text(RowFault fault)
{
    return fault == RowFault::no_numbers_at_end || fault == RowFault::no_vertex
           || fault == RowFault::text_after_end_of_file;
}

RowFaultText text_of(RowFault fault, std::string_view object_type)
{
    // Must be answered before the lookup: its value is 18, one past the last row.
    if (fault == RowFault::other_object) {
        return {std::string(article_of(object_type)).append(" ").append(object_type).append(", not a polyline"),
                std::string(object_type).append(", а не полилиния.")};
    }
    const FixedText& text = fixed_texts[static_cast<std::size_t>(fault)];
    return {std::string(text.english), std::string(text.russian)};
}

}  // namespace kelmora
