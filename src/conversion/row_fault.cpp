// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_fault.h"

#include <array>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>

namespace kelmora {
namespace {

constexpr std::array<RowFaultText, 17> fault_texts{{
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
    {"an object that is not a polyline", "объект, а не полилиния."},
}};

// The faults that name a type take the values after the fixed ones, in the
// order the types were first met; their texts live as long as the program.
struct NamedType {
    std::string type;
    std::string english;
    std::string russian;
};

class NamedTypes {
public:
    RowFault fault_of(std::string_view type)
    {
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < types_.size(); ++i) {
            if (types_[i].type == type)
                return static_cast<RowFault>(fault_texts.size() + i);
        }
        if (fault_texts.size() + types_.size() > std::numeric_limits<std::underlying_type_t<RowFault>>::max())
            return RowFault::other_object;
        const bool vowel = type.find_first_of("AEIOU") == 0;
        types_.push_back({std::string(type), std::string(vowel ? "an " : "a ").append(type).append(", not a polyline"),
                          std::string(type).append(", а не полилиния.")});
        return static_cast<RowFault>(fault_texts.size() + types_.size() - 1);
    }

    RowFaultText text_of(std::size_t index)
    {
        const std::lock_guard lock(mutex_);
        if (index >= types_.size())
            return {};
        return {types_[index].english, types_[index].russian};
    }

private:
    std::mutex mutex_;
    std::deque<NamedType> types_;
};

NamedTypes& named_types()
{
    static NamedTypes types;
    return types;
}

}  // namespace

RowFault other_object_fault(std::string_view type)
{
    return named_types().fault_of(type);
}

RowFaultText text_of(RowFault fault)
{
    const auto index = static_cast<std::size_t>(fault);
    if (index < fault_texts.size())
        return fault_texts[index];
    return named_types().text_of(index - fault_texts.size());
}

}  // namespace kelmora
