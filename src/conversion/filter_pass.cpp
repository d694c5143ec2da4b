#include "filter_pass.h"

#include "text_file.h"

namespace kelmora {

std::string kept_text(std::string_view line)
{
    std::string kept;
    kept.reserve(line.size());
    for (const char c : line) {
        if (c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9'))
            kept += c;
    }
    return kept;
}

void run_filter_pass(const PaneText& source, const std::string& scratch_path, PaneText& target)
{
    write_pane_to_file(source, scratch_path);
    TextFile scratch(scratch_path);
    scratch.open_for_reading();
    target.clear();
    while (!scratch.at_end()) {
        const std::string line = scratch.read_line();
        scratch.skip_line();
        if (line.empty())
            continue;
        target.add_line(kept_text(line));
    }
    scratch.close();
}

}  // namespace kelmora
