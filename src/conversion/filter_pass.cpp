// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter_pass.h"

#include "number_bytes.h"
#include "text_file.h"

namespace kelmora {

// Copies the source pane to a scratch file, reads it back line by line and adds each line that is
// not empty to the target, reduced to its number bytes. For each line added, the origins record
// where it starts in the target and which source line it came from.
void keep_number_bytes(std::string_view line, std::string& kept)
{
    kept.resize(line.size());
    char* const out = kept.data();
    std::size_t count = 0;
    for (const char c : line) {
        // Each byte is stored without a test, and a table entry of 0 leaves count in place so that
        // the next byte overwrites it.
        out[count] = c;
        count += kept_bytes[static_cast<unsigned char>(c)];
    }
    kept.resize(count);
}

void run_filter_pass(const PaneText& source, const std::string& scratch_path, PaneText& target)
{
    FilteredLineOrigins origins;
    run_filter_pass(source, scratch_path, target, origins);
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
    GlueCheck glue;
    std::size_t source_line = 0;
    while (!scratch.at_end()) {
        scratch.read_line(line);
        scratch.skip_line();
        ++source_line;
        if (line.empty())
            continue;
        keep_number_bytes(line, kept);
        glue.reset();
        glue.take(line.data(), line.data() + line.size());
        // Must come before add_line(), while the target's size is still the offset at which this
        // line will start.
        origins.add(target.text().size(), source_line, glue.glued());
        target.add_line(kept);
    }
    origins.set_source_line_count(source_line);
    scratch.close();
}

}  // namespace kelmora
