// SPDX-License-Identifier: GPL-3.0-or-later
// Reading lines and skipping line ends on arbitrary bytes. Reading a line and
// skipping its line end, again and again, must yield the lines that the pane
// rules count, and the same text that loading the file into a pane gives:
// CR LF, CR and LF each one line end, nothing read after a byte 26. Writing a
// pane and loading it back must keep its text, line ends made CR LF.

#include "conversion/files/text_file.h"
#include "conversion/text/pane_text.h"
#include "fuzz_support.h"

#include <string>

using namespace kelmora;
using namespace kelmora::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string before_end_of_file = bytes.substr(0, bytes.find('\x1a'));

    const std::string path = private_folder().file("lines.txt");
    write_file(path, bytes);
    TextFile file(path);
    file.open_for_reading();
    std::string joined;
    std::string line;
    std::size_t line_count = 0;
    while (!file.at_end()) {
        check(line_count <= size, "every line read moves forward");
        file.read_line(line);
        joined += line;
        joined += "\r\n";
        file.skip_line();
        ++line_count;
    }
    file.read_line(line);
    check(line.empty(), "reading a line at the end of the file gives nothing");
    file.skip_line();
    check(file.at_end(), "skipping at the end of the file stays there");
    file.close();

    const PaneText pane(before_end_of_file);
    check(line_count == pane.line_count(), "the lines read are the lines the pane counts");
    std::string expected = with_crlf_line_ends(before_end_of_file);
    if (!expected.empty() && !expected.ends_with("\r\n"))
        expected += "\r\n";
    check(joined == expected, "the lines read are the file's lines in order");

    PaneText loaded;
    load_pane_from_file(loaded, path);
    check(loaded.text() == with_crlf_line_ends(bytes), "loading a file makes every line end CR LF");

    write_pane_to_file(PaneText(bytes), path);
    PaneText reloaded;
    load_pane_from_file(reloaded, path);
    check(reloaded == loaded, "a pane written and loaded again keeps its text");

    PaneText added;
    std::size_t count = 0;
    for (std::size_t start = 0; start <= before_end_of_file.size() && count < 64; ++count) {
        const std::size_t end = before_end_of_file.find_first_of("\r\n", start);
        added.add_line(std::string_view(before_end_of_file).substr(start, end - start));
        check(added.line_count() == count + 1 && added.text().ends_with("\r\n"), "adding a line adds one line");
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    while (added.line_count() > 0) {
        const std::size_t lines = added.line_count();
        added.delete_line(lines / 2);
        check(added.line_count() == lines - 1, "deleting a line removes one line");
    }
    check(added.empty(), "deleting every line leaves the pane empty");
    return 0;
}
