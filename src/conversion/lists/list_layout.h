// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row laid out from its list's description: each column after the separator.

#include "conversion/lists/list_kind.h"
#include "conversion/numbers/number_format.h"

#include <string>

namespace kelmora {

struct Vertex {
    double x;
    double y;
    double z;

    double operator[](Coordinate coordinate) const
    {
        switch (coordinate) {
        case Coordinate::x:
            return x;
        case Coordinate::y:
            return y;
        case Coordinate::z:
            break;
        }
        return z;
    }
};

// Appends each column after the separator; `append_value(out, column)`
// appends one column's value. The row's number, when counted, and the line
// end are the caller's. `Text` is a std::string or anything with its
// append(std::string_view).
template <typename Text, typename AppendValue>
void lay_out_columns(Text& out, const ListDescription& list, AppendValue&& append_value)
{
    for (const ListColumn& column : list.columns) {
        out.append(list.separator);
        append_value(out, column);
    }
}

// The layout pass's columns: in the fixed format.
inline void write_fixed_columns(std::string& out, const ListDescription& list, const Vertex& vertex)
{
    lay_out_columns(out, list, [&](std::string& text, const ListColumn& column) {
        append_fixed_format(text, vertex[column.shows], column.width, column.decimals);
    });
}

// The MapCad list's last pass: the rounded values in the general format.
inline void write_general_columns(std::string& out, const ListDescription& list, const Vertex& vertex)
{
    lay_out_columns(out, list, [&](std::string& text, const ListColumn& column) {
        append_general_format(text, vertex[column.shows]);
    });
}

}  // namespace kelmora
