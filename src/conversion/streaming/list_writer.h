// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes the converted jobs in source order and writes their rows; knows the
// source lines and vertices before each job, and the error at the end.

#include "conversion/errors/io_error.h"
#include "conversion/streaming/block_reader.h"
#include "conversion/streaming/list_rows.h"
#include "conversion/streaming/stream_job.h"
#include "conversion/streaming/streaming_io.h"

namespace kelmora::streaming {

class ListWriter {
public:
    ListWriter(ListKind kind, ByteSink& sink);
    // Throws the job's error, naming its line in the whole source, or the
    // error of a line that the lines before the job refuse.
    void take(Job& job);
    // Whether the job must be converted again, as standing in another
    // command's output (convert_job's after_other_command), before take().
    bool needs_conversion_after_other_command(const Job& job) const;
    // After the last job: the error of the end of the source, if any, or the
    // count of the list.
    StreamedList finish(const EndOfFileMark& mark);

private:
    void number_rows(Job& job);

    ListKind kind_;
    ByteSink& sink_;
    std::uint64_t lines_ = 0;
    std::uint64_t rows_ = 0;
    bool ends_without_numbers_ = false;
    std::uint64_t last_filtered_line_ = 0;
    ShownLine last_filtered_shown_;
    LinesBefore lines_before_;
    // The first row read while no line had shown the text AutoCAD's output.
    std::uint64_t first_row_line_ = 0;
    ShownLine first_row_shown_;
    std::uint64_t last_read_line_ = 0;
    ShownLine last_read_shown_;
    bool last_read_z_cut_short_ = false;
};

}  // namespace kelmora::streaming
