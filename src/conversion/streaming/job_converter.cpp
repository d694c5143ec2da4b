// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/streaming/job_converter.h"

#include "conversion/text/line_ends.h"
#include "conversion/text/source_line.h"

#include <string_view>

namespace kelmora::streaming {
namespace {

// Turns the lines of one job into rows, without knowing what the lines of earlier jobs said. Each
// line is judged by the lines before it in the job; a line to be read goes through the scanner to
// take(), which appends its row or stops the job. Where the verdict hangs on a fact from earlier
// jobs, the refusal that fact would bring is noted in the job, for ListWriter to apply or drop.
// Line numbers count from 1 within the job, and 0 means none.
class JobConverter {
public:
    JobConverter(ListKind kind, Job& job, bool after_other_command)
        : kind_(kind), job_(job), after_other_command_(after_other_command)
    {
    }

    void run()
    {
        // The same job can be converted twice, the second time as standing after another command,
        // so nothing of the first result may stay.
        job_.output.clear();
        job_.row_starts.clear();
        job_.lines = job_.rows = job_.last_filtered_line = job_.error_line = job_.error_named_line = 0;
        job_.first_autocad_output_line = job_.last_read_line = 0;
        job_.judged_before_echo = job_.last_read_z_cut_short = false;
        job_.ends_without_numbers = false;
        job_.error_fault = RowFault::none;
        job_.error_object_type.clear();
        job_.refusals_if_before = {};
        job_.lines_before_next = {};
        if (after_other_command_)
            job_.lines_before_next.section = Section::other_command;
        // A scanned line is a job of one line that has its shape and its scanner already filled
        // in, with only the line's start at hand as text.
        if (job_.scanned_line) {
            job_.lines = 1;
            const LineShape shape = job_.line_shape.shape();
            if (judge(shape, job_.line_start) == LineUse::read) {
                note_read(job_.line_start, false);
                if (read_from_vertex_label_) {
                    // Such a line is short enough to be kept whole (LineShape::vertex_after_words).
                    const std::string_view line = job_.line_start;
                    // The scanner is still as constructed here, so it needs no reset.
                    scanner_.take(line.data() + vertex_line_after_words(line), line.data() + line.size());
                }
                const LineScanner& scanned = read_from_vertex_label_ ? scanner_ : job_.line;
                job_.last_read_z_cut_short = z_cut_short(shape, scanned);
                take(scanned, job_.line_start);
            }
        } else {
            convert_lines();
            if (last_read_is_vertex_run_)
                job_.last_read_z_cut_short = z_cut_short(last_read_);
        }
        // Only views of the last lines are kept while converting; the text an error would show is
        // made once, here, and not for each line.
        if (job_.last_read_line != 0)
            job_.last_read_shown = shown(last_read_);
        job_.last_filtered_shown = shown(last_filtered_);
    }

private:
    void convert_lines()
    {
        // The callback returns false to stop at a line, so job_.lines ends as the number of the
        // line that stopped the job.
        for_each_line(job_.input, [this](std::string_view text, std::size_t) {
            ++job_.lines;
            if (text.empty())
                return true;
            const LineShape shape = shape_of(text, &scanner_);
            LinesBefore& before = job_.lines_before_next;
            // Nearly every line: a vertex line read, which no fact about the
            // lines before can refuse once the extrusion is decided.
            if (shape.scanned && is_vertex_line_read_by_itself(shape) && before.extrusion_decided &&
                !before.after_extrusion_heading && before.autocad_output && before.section == Section::list)
                [[likely]] {
                before.note(shape, LineUse::read);
                note_read(text, true);
                return take(scanner_, text);
            }
            const LineUse use = judge(shape, text);
            if (use == LineUse::refused)
                return false;
            if (use == LineUse::read) {
                note_read(text, shape.first_label == 'X' && shape.whole_vertex_run);
                // The scanner holds this line from its first byte only if shape_of scanned it.
                // Otherwise, or when reading starts at a later vertex label, it is filled anew,
                // after a reset so that no tokens of another pass stay in it.
                if (!shape.scanned || read_from_vertex_label_) {
                    const std::size_t from = read_from_vertex_label_ ? vertex_line_after_words(text) : 0;
                    scanner_.reset();
                    scanner_.take(text.data() + from, text.data() + text.size());
                }
                return take(scanner_, text);
            }
            return true;
        });
    }

    // A line that the reader scanned is shown from what it kept of it.
    ShownLine shown(std::string_view line) const
    {
        if (!job_.scanned_line)
            return shown_line(line);
        // Columns count from 1: after 4 leading blanks the column is 5.
        return {cut_to_characters(job_.line_shown_start, shown_line_characters), job_.line_leading_blanks + 1};
    }

    // Whether the line is read, skipped or refused, by the lines of the job
    // before it; notes what the lines before the job would change.
    LineUse judge(const LineShape& shape, std::string_view text)
    {
        LinesBefore& before = job_.lines_before_next;
        // Such a line was judged without knowing whether it stands in another command's output.
        // ListWriter reads this flag to decide whether the job must be converted again.
        if (!before.section_decided && shape.start != LineStart::command_echo && !shape.blank_only)
            job_.judged_before_echo = true;
        if (before.judge_as_list_output(shape)) {
            for (const FactBefore fact : facts_before) {
                // A fact decided within the job no longer depends on earlier jobs, so it can bring
                // no refusal from them.
                if (before.decides(fact))
                    continue;
                if (const RowFault fault = refusal_if(fact, shape); fault != RowFault::none)
                    note_first(job_.refusals_if_before[static_cast<std::size_t>(fact)], text, fault);
            }
        }
        // Taken before note() changes it, to tell the line that first shows the output from the
        // later ones.
        const bool showed_output = before.autocad_output;
        const LineVerdict verdict = verdict_of(shape, before);
        read_from_vertex_label_ = verdict.from_vertex_label;
        before.note(shape, verdict.use);
        if (!showed_output && before.autocad_output) {
            job_.first_autocad_output_line = job_.lines;
            // Rows read before it, which such a text may not hold.
            const RefusalIfBefore& first_row =
                job_.refusals_if_before[static_cast<std::size_t>(FactBefore::autocad_output)];
            if (first_row.line != 0) {
                stop_at(text, first_row.fault);
                job_.error_named_line = first_row.line;
                job_.error_shown = first_row.shown;
                return LineUse::refused;
            }
        }
        if (verdict.use == LineUse::refused)
            stop_at(text, verdict.fault, verdict.object_type);
        return verdict.use;
    }

    void note_read(std::string_view text, bool vertex_run)
    {
        job_.last_read_line = job_.lines;
        last_read_ = text;
        last_read_is_vertex_run_ = vertex_run;
    }

    // Later refusals for the same fact are dropped, since the conversion would have stopped at the
    // first.
    void note_first(RefusalIfBefore& refusal, std::string_view text, RowFault fault) const
    {
        if (refusal.line == 0) {
            refusal.line = job_.lines;
            refusal.shown = shown(text);
            refusal.fault = fault;
        }
    }

    // The line is numbered within the job; ListWriter adds the lines of the jobs before it.
    void stop_at(std::string_view text, RowFault fault, std::string_view object_type = {})
    {
        job_.error_line = job_.lines;
        job_.error_shown = shown(text);
        job_.error_fault = fault;
        job_.error_object_type = object_type;
    }

    // False when the line stops the conversion.
    bool take(const LineScanner& line, std::string_view text)
    {
        const LineScanner::Kind kind = line.kind();
        if (kind == LineScanner::Kind::empty)
            return true;
        // Lines without numbers count here as well as rows, so that an error at the end of the
        // source can name the last of them.
        job_.last_filtered_line = job_.lines;
        last_filtered_ = text;
        if (kind == LineScanner::Kind::without_numbers) {
            job_.ends_without_numbers = true;
            return true;
        }
        // The start is taken before the row is appended, as the place where its number goes later.
        // A row that then fails leaves a start too many, which does no harm: the job has an error,
        // and ListWriter throws before it numbers rows. Starts are held in 32 bits, so a job's
        // output must stay below 4 GiB.
        if (is_counted(kind_))
            job_.row_starts.push_back(static_cast<std::uint32_t>(job_.output.size()));
        // append_row checks all three tokens before it writes, so a failing line leaves no part of
        // a row in the output.
        if (kind == LineScanner::Kind::not_a_row || !append_row(kind_, line, job_.output)) {
            stop_at(text, line.fault());
            return false;
        }
        ++job_.rows;
        // A row clears what lines without numbers before it set; only those after the last row
        // count.
        job_.ends_without_numbers = false;
        return true;
    }

    ListKind kind_;
    Job& job_;
    bool after_other_command_;
    bool read_from_vertex_label_ = false;
    LineScanner scanner_;
    std::string_view last_filtered_;
    std::string_view last_read_;
    bool last_read_is_vertex_run_ = false;
};

}  // namespace

// A new converter for each call: its scanner and views start empty, and what one job leaves behind
// goes on only through the job itself.
void convert_job(ListKind kind, Job& job, bool after_other_command)
{
    JobConverter(kind, job, after_other_command).run();
}

}  // namespace kelmora::streaming
