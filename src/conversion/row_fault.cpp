// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_fault.h"

#include <array>
#include <cstddef>

namespace kelmora {
namespace {

constexpr std::array<RowFaultText, 14> fault_texts{{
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
}};

}  // namespace

RowFaultText text_of(RowFault fault)
{
    return fault_texts[static_cast<std::size_t>(fault)];
}

}  // namespace kelmora
