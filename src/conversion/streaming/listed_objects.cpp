// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/listed_objects.h"

#include "conversion/text/line_ends.h"

namespace kelmora {
namespace {

// Cuts a byte source into objects at their header lines. next() alternates between
// look_at_lines(), which walks the whole lines of the current object's text, and read_more(),
// which appends a block when no header has turned up. A header splits that text: the front is
// handed out, the rest waits and becomes the current object. looked_at_ and next_line_ carry the
// position across calls.
constexpr std::size_t read_size = 64 * 1024;

// The header's type as the line starts with it: "LWPOLYLINE", "END SEQUENCE".
std::string type_of_header(std::string_view line, const LineShape& shape)
{
    if (!shape.object_type.empty())
        return std::string(shape.object_type);
    const std::size_t start = after_blanks(line, 0);
    std::size_t end = start;
    while (end < line.size() && blank_size(line, end) == 0)
        ++end;
    return std::string(line.substr(start, end - start));
}

}  // namespace

std::optional<ListedObject> ListedObjects::next()
{
    if (finished_)
        return std::nullopt;
    for (;;) {
        if (look_at_lines()) {
            ListedObject done = std::move(current_);
            // looked_at_ already counts within this text, so the walk goes on after its header.
            current_ = std::move(*waiting_);
            waiting_.reset();
            return done;
        }
        if (source_ended_) {
            finished_ = true;
            if (current_.kind == ListedObject::Kind::before_first_header && current_.text.empty())
                return std::nullopt;
            return std::move(current_);
        }
        // At the source's end the loop looks once more: only then can an unclosed last line or a
        // held-back CR be settled.
        source_ended_ = !read_more();
    }
}

bool ListedObjects::read_more()
{
    const std::size_t had = current_.text.size();
    current_.text.resize(had + read_size);
    const std::size_t got = source_.read(current_.text.data() + had, read_size);
    current_.text.resize(had + got);
    return got != 0;
}

bool ListedObjects::look_at_lines()
{
    const std::string_view text = current_.text;
    while (looked_at_ < text.size()) {
        const std::size_t start = looked_at_;
        std::size_t end = find_line_end(text, start);
        std::size_t after = 0;
        if (end == std::string_view::npos) {
            // looked_at_ stays at the line's start, so the line is searched again from there once
            // more bytes have come.
            if (!source_ended_)
                return false;
            end = after = text.size();
        } else {
            // A CR at the end of what came may still get its LF.
            if (end + 1 == text.size() && may_start_two_byte_line_end(text[end]) && !source_ended_)
                return false;
            after = end + line_end_length(text, end);
        }
        const std::string_view line = text.substr(start, end - start);
        // The line holding the byte 26 is itself no header, even when the byte stands after a
        // header's words.
        if (!text_ended_ && line.find(end_of_file_char) != std::string_view::npos)
            text_ended_ = true;
        if (!text_ended_ && starts_next_object(line, start, after))
            return true;
        looked_at_ = after;
        ++next_line_;
    }
    return false;
}

bool ListedObjects::starts_next_object(std::string_view line, std::size_t start, std::size_t after)
{
    const LineShape shape = shape_of(line);
    if (shape.start != LineStart::polyline_header && shape.start != LineStart::other_header) {
        look_for_handle(line, shape.start);
        return false;
    }
    ListedObject object;
    object.kind = shape.start == LineStart::polyline_header ? ListedObject::Kind::polyline : ListedObject::Kind::other;
    object.type = type_of_header(line, shape);
    object.first_line = next_line_;
    handle_may_follow_ = true;
    if (start == 0) {
        // Nothing came before the first header: no echo to pass on.
        object.text = std::move(current_.text);
        current_ = std::move(object);
        return false;
    }
    // With a header at 100 and the line after it at 130, the current text keeps 100 bytes, the
    // waiting text starts with the header, and looked_at_ becomes 30.
    object.text = current_.text.substr(start);
    current_.text.resize(start);
    waiting_ = std::move(object);
    looked_at_ = after - start;
    // Counted here because look_at_lines() returns before its own increment.
    ++next_line_;
    return true;
}

void ListedObjects::look_for_handle(std::string_view line, LineStart start)
{
    // False until the first header, so a handle in the echo is ignored.
    if (!handle_may_follow_)
        return;
    if (const auto handle = handle_in_line(line)) {
        current_.handle = std::string(*handle);
        current_.handle_line = next_line_;
        handle_may_follow_ = false;
    } else if (start == LineStart::vertex_label || start == LineStart::continuing_header) {
        handle_may_follow_ = false;
    }
}

ListedObject ListedObjects::object_so_far() const
{
    ListedObject object = current_;
    // Drops the unfinished line and, when the read threw, the room read_more() had added for it.
    object.text.resize(looked_at_);
    return object;
}

}  // namespace kelmora
