// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LIST output of several objects, taken apart object by object, so that
// each polyline can be converted as if it had been copied alone.
//
// An object starts at its header line (a type, blanks, "Слой:" or "Layer:")
// and runs up to the next object's header; VERTEX and END SEQUENCE blocks
// belong to their polyline. The lines in front of the first header (the
// command echo) come as an object of their own. From a byte 26 on, which ends
// the text, nothing starts an object: the rest belongs to the object in which
// the byte stands. Memory holds one object at a time.

#include "conversion/streaming/streaming_io.h"
#include "conversion/text/list_output_line.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora {

struct ListedObject {
    enum class Kind { before_first_header, polyline, other };
    Kind kind = Kind::before_first_header;
    std::string type;  // the header's type, "LWPOLYLINE", "TEXT"; empty before the first header
    // The object's lines with their line ends, as the source holds them.
    std::string text;
    std::size_t first_line = 1;  // the source's line number of its first line
    // Its "Метка = …" / "Handle = …" line between the header and the first
    // vertex or VERTEX block; line 0 when it has none.
    std::string handle;
    std::size_t handle_line = 0;
};

class ListedObjects {
public:
    explicit ListedObjects(ByteSource& source) : source_(source) {}

    // The next object in the source's order; nothing once the source has
    // ended. Throws what the source throws.
    std::optional<ListedObject> next();

    // When next() threw: the object being read, with the lines that had
    // ended, so that an error on one of them, which comes first in the
    // source, can be found.
    ListedObject object_so_far() const;

private:
    // Reads more of the source into the current object; false at its end.
    bool read_more();
    // Looks at the whole lines of the current object not yet looked at;
    // true when one of them starts the next object, which is then waiting.
    bool look_at_lines();
    // Whether the line, starting at `start` of the current object, is the
    // header of the next one.
    bool starts_next_object(std::string_view line, std::size_t start, std::size_t after);
    void look_for_handle(std::string_view line, LineStart start);

    ByteSource& source_;
    ListedObject current_;
    std::size_t looked_at_ = 0;  // bytes of current_.text whose lines were looked at
    std::size_t next_line_ = 1;  // the source's number of the line at looked_at_
    bool handle_may_follow_ = false;
    bool text_ended_ = false;    // a byte 26 came
    bool source_ended_ = false;
    bool finished_ = false;
    std::optional<ListedObject> waiting_;  // the next object, its header read
};

}  // namespace kelmora
