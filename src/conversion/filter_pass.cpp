#include "filter_pass.h"

#include "text_file.h"

namespace kelmora {

void keep_number_bytes(std::string_view line, std::string& kept)
{
    kept.resize(line.size());
    std::size_t count = 0;
    for (const char c : line) {
        kept[count] = c;
        count += (c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9')) ? 1 : 0;
    }
    kept.resize(count);
}

std::string kept_text(std::string_view line)
{
    std::string kept;
    keep_number_bytes(line, kept);
    return kept;
}

void run_filter_pass(const PaneText& source, const std::string& scratch_path, PaneText& target)
{
    write_pane_to_file(source, scratch_path);
    TextFile scratch(scratch_path);
    scratch.open_for_reading();
    target.clear();
    std::string line;
    std::string kept;
    while (!scratch.at_end()) {
        scratch.read_line(line);
        scratch.skip_line();
        if (line.empty())
            continue;
        keep_number_bytes(line, kept);
        target.add_line(kept);
    }
    scratch.close();
}

}  // namespace kelmora
