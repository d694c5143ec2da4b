// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/list_writer.h"

#include "conversion/text/source_line.h"

#include <algorithm>

namespace kelmora::streaming {
namespace {

// Joins jobs converted apart into one list, by settling what each could not know about the source
// before it. take() first throws any error that the earlier lines or the job itself give, then
// adds the job to the running state, numbers its rows and writes them. finish() judges what only
// the end can show. Jobs must come in source order, for each is judged by the state the earlier
// ones left.
constexpr std::uint64_t widest_patched_number = 99'999'999;

}  // namespace

ListWriter::ListWriter(ListKind kind, ByteSink& sink) : kind_(kind), sink_(sink)
{
    const std::string header = header_text(description_of(kind_));
    if (!header.empty())
        sink_.write(header);
}

// The answer rests on the jobs taken so far, so ask it only after the job before this one was
// taken.
bool ListWriter::needs_conversion_after_other_command(const Job& job) const
{
    return lines_before_.section == Section::other_command && job.judged_before_echo;
}

void ListWriter::take(Job& job)
{
    const auto job_error_at_or_after = [&job](std::uint64_t line) {
        return job.error_line == 0 || line <= job.error_line;
    };
    // The row stands in an earlier job and this one first shows the output, so the row is named by
    // its own source line, already counted from the start of the source.
    if (first_row_line_ != 0 && job.first_autocad_output_line != 0 && job_error_at_or_after(job.first_autocad_output_line)) {
        throw IoError(io_code::invalid_input)
            .at_source_line(first_row_line_, std::move(first_row_shown_.text), RowFault::not_a_vertex_line,
                            first_row_shown_.column);
    }
    // Several facts may each refuse a line; the earliest line wins, as when reading from the top.
    RefusalIfBefore* refused = nullptr;
    for (const FactBefore fact : facts_before) {
        RefusalIfBefore& refusal = job.refusals_if_before[static_cast<std::size_t>(fact)];
        if (lines_before_.holds(fact) && refusal.line != 0 && (refused == nullptr || refusal.line < refused->line))
            refused = &refusal;
    }
    if (refused != nullptr && job_error_at_or_after(refused->line)) {
        throw IoError(io_code::invalid_input)
            .at_source_line(lines_ + refused->line, std::move(refused->shown.text), refused->fault,
                            refused->shown.column);
    }
    if (job.error_line != 0) {
        throw IoError(io_code::invalid_input)
            .at_source_line(lines_ + (job.error_named_line != 0 ? job.error_named_line : job.error_line),
                            std::move(job.error_shown.text), job.error_fault,
                            job.error_shown.column, std::move(job.error_object_type));
    }
    const RefusalIfBefore& first_row = job.refusals_if_before[static_cast<std::size_t>(FactBefore::autocad_output)];
    if (!lines_before_.autocad_output && first_row_line_ == 0 && first_row.line != 0) {
        first_row_line_ = lines_ + first_row.line;
        first_row_shown_ = first_row.shown;
    }
    // Once the output has been shown, no earlier row can be refused for lack of it.
    if (lines_before_.autocad_output || job.lines_before_next.autocad_output)
        first_row_line_ = 0;
    if (job.last_read_line != 0) {
        last_read_line_ = lines_ + job.last_read_line;
        std::swap(last_read_shown_, job.last_read_shown);
        last_read_z_cut_short_ = job.last_read_z_cut_short;
    }
    // Only now, for the checks above need the facts as they stood before this job.
    lines_before_.then(job.lines_before_next);
    if (is_counted(kind_))
        number_rows(job);
    sink_.write(job.output);
    if (job.last_filtered_line != 0) {
        last_filtered_line_ = lines_ + job.last_filtered_line;
        std::swap(last_filtered_shown_, job.last_filtered_shown);
    }
    // A job with rows decides this alone; one without rows can set it but not clear it, as no row
    // came in between.
    ends_without_numbers_ = job.rows > 0 ? job.ends_without_numbers : ends_without_numbers_ || job.ends_without_numbers;
    lines_ += job.lines;
    rows_ += job.rows;
}

StreamedList ListWriter::finish(const EndOfFileMark& mark)
{
    if (last_read_z_cut_short_) {
        throw IoError(io_code::invalid_input)
            .at_source_line(last_read_line_, last_read_shown_.text, RowFault::short_last_z, last_read_shown_.column);
    }
    // A cycle starts on the filtered lines without numbers after the last
    // row and finds no number.
    if (ends_without_numbers_) {
        throw IoError(io_code::invalid_input)
            .at_source_line(last_filtered_line_, last_filtered_shown_.text, RowFault::no_numbers_at_end,
                            last_filtered_shown_.column);
    }
    if (mark.text_after) {
        throw IoError(io_code::invalid_input)
            .at_source_line(lines_ + (mark.at_line_start ? 1 : 0), cut_to_characters(mark.text, shown_line_characters),
                            RowFault::text_after_end_of_file, mark.column);
    }
    // Comes last, so a source with only numberless lines gets no_numbers_at_end instead.
    if (rows_ == 0)
        throw IoError(io_code::invalid_input).at_source_line(0, {}, RowFault::no_vertex);
    StreamedList list;
    list.vertices = rows_;
    if (is_counted(kind_))
        list.count_line = count_line(rows_);
    return list;
}

void ListWriter::number_rows(Job& job)
{
    std::uint64_t number = rows_;
    // The job's last number decides: after 99,999,990 rows, 9 more are patched in place, 10 more
    // are not.
    if (rows_ + job.rows <= widest_patched_number) {
        for (const std::uint32_t start : job.row_starts)
            write_count(job.output.data() + start, ++number);
        return;
    }
    // A wider number would shift the starts behind it, so the output is rebuilt from pieces of the
    // old one, leaving out the count_width blanks at each start.
    std::string numbered;
    std::size_t copied = 0;
    for (const std::uint32_t start : job.row_starts) {
        numbered.append(job.output, copied, start - copied);
        append_count(numbered, ++number);
        copied = start + count_width;
    }
    numbered.append(job.output, copied);
    job.output.swap(numbered);
}

}  // namespace kelmora::streaming
