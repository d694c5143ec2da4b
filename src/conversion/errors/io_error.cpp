// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/errors/io_error.h"

namespace kelmora {

// Makes an error from a code, whose message the base class keeps, and adds a source line or a
// detail by returning a changed copy. The calls can be chained in either order, since each copy
// keeps what the other set.
IoError::IoError(int code) : std::runtime_error(io_error_message(code)), code_(code) {}

IoError IoError::at_source_line(std::size_t line, std::string text, RowFault fault, std::size_t column,
                                std::string object_type) const
{
    IoError located(*this);
    located.source_line_ = line;
    located.source_line_text_ = std::move(text);
    located.row_fault_ = fault;
    located.object_type_ = std::move(object_type);
    located.source_column_ = column;
    return located;
}

IoError IoError::with_detail(std::string detail) const
{
    IoError explained(*this);
    explained.detail_ = std::move(detail);
    return explained;
}

}  // namespace kelmora
