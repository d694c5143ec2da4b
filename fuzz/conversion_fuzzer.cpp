// SPDX-License-Identifier: GPL-3.0-or-later
// Each conversion on arbitrary source text. The first byte picks the list
// ('0' MapCad, '1' numbered text, '2' spreadsheet, '3' clipboard text); the
// rest is the source pane's text. A conversion either completes with a list
// of plain ASCII lines ending in CR LF, leaving only the scratch files it
// keeps, or stops with I/O error 106, 2, 3, 5 or 101 or a pane file error.
// Anything else, a crash or a hang is a finding. The scratch folder's lock
// file is the folder's own, not a scratch file.

#include "conversions.h"
#include "fuzz_support.h"
#include "io_error.h"
#include "platform/folder_lock.h"

#include <dirent.h>

#include <set>
#include <string>

using namespace kelmora;
using namespace kelmora::fuzzing;

namespace {

std::set<std::string> files_in(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != platform::folder_lock_name)
                names.insert(name);
        }
        ::closedir(listing);
    }
    return names;
}

void check_list(const std::string& list)
{
    for (const char c : list)
        check((c >= ' ' && c <= '~') || c == '\r' || c == '\n', "a list holds printable ASCII only");
    check(list.empty() || list.ends_with("\r\n"), "a list ends with a line end");
    for (std::size_t i = list.find_first_of("\r\n"); i != std::string::npos; i = list.find_first_of("\r\n", i + 2))
        check(list.compare(i, 2, "\r\n") == 0, "every line end of a list is CR LF");
}

void check_counted_list(const PaneText& pane)
{
    const std::string& text = pane.text();
    check(text.size() >= 10, "a counted list starts with its count line");
    const long count = std::stol(text.substr(0, 8));
    check(static_cast<std::size_t>(count) + 1 == pane.line_count(), "the count line gives the number of vertex lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int kind = data[0] % 4;
    const PaneText source(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    PaneText result("an earlier list\r\n");
    private_folder().file("");
    ScratchFolder folder(private_folder().folder());
    try {
        switch (kind) {
        case 0:
        case 3:
            convert_to_mapcad(source, result, folder);
            check(result.text().starts_with("  \r\n  \r\n"), "a MapCad list starts with its two header lines");
            check(files_in(folder.folder()) == std::set<std::string>{"Vsp.txt"}, "a MapCad conversion keeps only Vsp.txt");
            if (kind == 3) {
                const std::size_t lines = result.line_count();
                remove_mapcad_header(result);
                check(result.line_count() == lines - 2, "the clipboard text is the list without its two header lines");
            }
            break;
        case 1:
            convert_to_numbered_text(source, result, folder);
            check_counted_list(result);
            check(files_in(folder.folder()).empty(), "a numbered text conversion deletes its scratch files");
            break;
        case 2:
            convert_to_spreadsheet(source, result, folder);
            check_counted_list(result);
            check(files_in(folder.folder()).empty(), "a spreadsheet conversion deletes its scratch files");
            break;
        }
        check_list(result.text());
    } catch (const IoError& error) {
        const int code = error.code();
        check(code == io_code::invalid_input || code == io_code::file_not_found || code == io_code::invalid_filename ||
                  code == io_code::access_denied || code == io_code::disk_full,
              "a conversion stops only with a specified I/O error");
    } catch (const PaneFileError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unexpected exception: %s\n", error.what());
        fail("a conversion throws nothing but IoError and PaneFileError");
    }
    check(source.text() == std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "the source pane is never changed");
    return 0;
}
