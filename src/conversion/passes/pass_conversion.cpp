// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/passes/pass_conversion.h"

#include "conversion/lists/list_layout.h"
#include "conversion/numbers/number_format.h"
#include "conversion/passes/filter_pass.h"
#include "conversion/passes/number_pass.h"

#include <optional>

namespace kelmora {
namespace {

// A vertex as a pass reads it back, with its number where the line has one.
struct PassRow {
    std::int64_t number;
    Vertex vertex;
};

// Runs the number pass over the lines that `before` wrote, the located one
// over the filtered lines "X Y Z" (no pass before).
template <typename OnRow>
void read_rows(std::optional<PassLine> before, TextFile& file, const FilteredLineOrigins& origins,
               const PaneText& source, OnRow&& on_row)
{
    if (!before) {
        run_located_number_pass<3>(file, origins, source, [&](const auto& xyz) {
            on_row(PassRow{.number = 0, .vertex = {.x = xyz[0], .y = xyz[1], .z = xyz[2]}});
        });
        return;
    }
    switch (*before) {
    case PassLine::numbered:
    case PassLine::renumbered:
        run_number_pass<4>(file, [&](const auto& nyxz) {
            on_row(PassRow{.number = static_cast<std::int64_t>(nyxz[0]),
                           .vertex = {.x = nyxz[2], .y = nyxz[1], .z = nyxz[3]}});
        });
        return;
    case PassLine::swapped_pair:
    case PassLine::indented_pair:
    case PassLine::laid_out:  // a MapCad row: Y X
    case PassLine::general_columns:
        run_number_pass<2>(file, [&](const auto& yx) {
            on_row(PassRow{.number = 0, .vertex = {.x = yx[1], .y = yx[0], .z = 0.0}});
        });
        return;
    }
}

void append_pair(std::string& line, std::string_view indent, const Vertex& vertex)
{
    line.assign(indent);
    append_general_format(line, vertex.y);
    line += "  ";
    append_general_format(line, vertex.x);
}

void append_numbered(std::string& line, std::int64_t number, const Vertex& vertex)
{
    line += general_format(number);
    line += "            ";
    append_general_format(line, vertex.y);
    line += "  ";
    append_general_format(line, vertex.x);
    line += "  ";
    append_general_format(line, vertex.z);
}

// The pass engine's state between its passes: the pane, the scratch file the
// passes go through and the rounded list.
class PassRun {
public:
    PassRun(const ListDescription& list, const PaneText& source, PaneText& pane, ScratchFolder& folder)
        : list_(list), source_(source), pane_(pane), work_(folder.file(list.scratch_file)),
          rounded_(folder.file(scratch_name::rounded_list))
    {
    }

    void run()
    {
        run_filter_pass(source_, work_.path(), pane_, origins_);
        std::optional<PassLine> before;
        for (const PassStep& step : list_.steps) {
            if (step.line == PassLine::laid_out)
                lay_out(step, before);
            else
                run_pane_pass(step, before);
            before = step.line;
        }
        finish();
    }

private:
    // A pass whose lines go into the pane.
    void run_pane_pass(const PassStep& step, std::optional<PassLine> before)
    {
        if (before == PassLine::laid_out) {
            load_pane_from_file(pane_, rounded_.path());
            write_pane_to_file(pane_, work_.path());
            pane_.clear();
            work_.open_for_reading();
        } else {
            read_back_pane(pane_, work_, PaneAfterReadBack::cleared);
        }
        for (const std::string_view line : step.lines_in_front)
            pane_.add_line(line);
        if (step.line == PassLine::renumbered)
            pane_.add_line("  " + general_format(rows_));
        std::int64_t rows = 0;
        read_rows(before, work_, origins_, source_, [&](const PassRow& row) {
            switch (step.line) {
            case PassLine::swapped_pair:
                append_pair(line_, "  ", row.vertex);
                break;
            case PassLine::indented_pair:
                append_pair(line_, "    ", row.vertex);
                break;
            case PassLine::numbered:
            case PassLine::renumbered:
                line_.clear();
                append_numbered(line_, rows + 1, row.vertex);
                break;
            case PassLine::laid_out:
            case PassLine::general_columns:
                line_.clear();
                write_general_columns(line_, list_, row.vertex);
                break;
            }
            pane_.add_line(line_);
            ++rows;
        });
        rows_ = rows;
        work_.close();
    }

    // The rounding: the list's columns in the fixed format, into the rounded
    // list; the pane keeps the lines that the pass reads.
    void lay_out(const PassStep& step, std::optional<PassLine> before)
    {
        read_back_pane(pane_, work_, PaneAfterReadBack::kept);
        rounded_.open_for_writing();
        for (const std::string_view line : step.lines_in_front) {
            rounded_.write_text(line);
            rounded_.end_line();
        }
        if (list_.counted) {
            std::uint64_t count = static_cast<std::uint64_t>(rows_);
            if (before == PassLine::renumbered) {
                count = static_cast<std::uint64_t>(work_.read_number());
                work_.skip_line();
            }
            line_.clear();
            append_count(line_, count);
            rounded_.write_text(line_);
            rounded_.end_line();
        }
        read_rows(before, work_, origins_, source_, [&](const PassRow& row) {
            line_.clear();
            if (list_.counted)
                append_count(line_, static_cast<std::uint64_t>(row.number));
            write_fixed_columns(line_, list_, row.vertex);
            rounded_.write_text(line_);
            rounded_.end_line();
        });
        work_.close();
        rounded_.close();
    }

    // A list laid out last is shown from the rounded list, and neither file
    // is kept; a list made from the rounded list keeps it.
    void finish()
    {
        const PassStep& last = list_.steps.back();
        if (last.line == PassLine::laid_out) {
            load_pane_from_file(pane_, rounded_.path());
            work_.erase();
            rounded_.erase();
        } else {
            work_.erase();
        }
        if (last.lines_in_front_deleted_at_end) {
            for (std::size_t i = 0; i < last.lines_in_front.size(); ++i)
                pane_.delete_line(0);
        }
    }

    const ListDescription& list_;
    const PaneText& source_;
    PaneText& pane_;
    TextFile work_;
    TextFile rounded_;
    FilteredLineOrigins origins_;
    std::int64_t rows_ = 0;  // the rows of the last pass
    std::string line_;
};

}  // namespace

void convert_in_passes(ListKind kind, const PaneText& source, PaneText& result, ScratchFolder& folder)
{
    PassRun(description_of(kind), source, result, folder).run();
}

}  // namespace kelmora
