// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/passes/filter_pass.h"

#include "conversion/files/text_file.h"
#include "conversion/numbers/number_bytes.h"
#include "conversion/text/list_output_line.h"

namespace kelmora {

// Reduces source lines to the bytes numbers are made of and records in the origins where each kept
// line came from. The source is written to the scratch file and read back line by line; a verdict
// on each line then skips it, notes it as refused or lets it be filtered into the target. Offsets
// in the origins are positions in the target's text, so they must be taken before the line is
// added.
bool keep_number_bytes(std::string_view line, std::string& kept)
{
    kept.resize(line.size());
    GlueCheck glue;
    kept.resize(glue.keep(line.data(), line.data() + line.size(), kept.data()));
    return glue.glued() || has_run_longer_than_token(kept);
}

void run_filter_pass(const PaneText& source, const std::string& scratch_path, PaneText& target,
                     FilteredLineOrigins& origins)
{
    origins.clear();
    write_pane_to_file(source, scratch_path);
    TextFile scratch(scratch_path);
    scratch.open_for_reading();
    target.clear();
    std::string line;
    std::string kept;
    std::size_t source_line = 0;
    ListOutputReader list_output;
    std::string last_read;
    std::size_t last_read_line = 0;
    std::uint64_t last_read_end = 0;
    while (!scratch.at_end()) {
        scratch.read_line(line);
        scratch.skip_line();
        // Empty and skipped lines count too, so that the numbers match the source's lines.
        ++source_line;
        if (line.empty())
            continue;
        const LineVerdict verdict = list_output.next(line, source_line);
        if (verdict.use == LineUse::skipped)
            continue;
        if (verdict.use == LineUse::refused) {
            // The refused line adds no text, so its offset is where the next kept line would
            // start. A named line of 0 means the current one.
            origins.refuse(target.text().size(), verdict.named_line != 0 ? verdict.named_line : source_line,
                           verdict.fault, verdict.object_type);
            continue;
        }
        last_read.assign(line);
        last_read_line = source_line;
        // Filtering starts after the words of a labelled vertex line, so their bytes cannot get
        // into its numbers.
        const std::size_t read_from = verdict.from_vertex_label ? vertex_line_after_words(line) : 0;
        const bool glued = keep_number_bytes(std::string_view(line).substr(read_from), kept);
        origins.add(target.text().size(), source_line, glued);
        target.add_line(kept);
        // Taken after the line is added, so a cut-short Z is noted behind that line's own numbers.
        last_read_end = target.text().size();
    }
    // A selection that ends inside the last vertex line's Z; the line's own
    // numbers are read first, as their faults come first.
    if (last_read_line != 0 && z_cut_short(last_read))
        origins.refuse(last_read_end, last_read_line, RowFault::short_last_z);
    origins.set_source_line_count(source_line);
    origins.set_text_after_end(text_after_end_of_file(source.text()));
    scratch.close();
}

}  // namespace kelmora
