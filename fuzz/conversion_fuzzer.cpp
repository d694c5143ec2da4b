// SPDX-License-Identifier: GPL-3.0-or-later
// Each conversion on arbitrary source text. The first byte picks the list
// ('0' MapCad, '1' numbered text, '2' spreadsheet, '3' clipboard text); the
// rest is the source pane's text. A conversion either completes with a list
// of plain ASCII lines ending in CR LF, leaving only the scratch files it
// keeps, or stops with I/O error 106, 2, 3, 5 or 101 or a pane file error.
// Anything else, a crash or a hang is a finding. The scratch folder's lock
// file is the folder's own, not a scratch file.

#include "conversion/errors/io_error.h"
#include "conversion/passes/pass_conversion.h"
#include "conversion/platform/folder_lock.h"
#include "fuzz_support.h"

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

std::string read_file(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file))
            bytes.append(buffer, count);
        std::fclose(file);
    }
    return bytes;
}

// The pane text, the error and the scratch files that a conversion leaves.
struct Outcome {
    std::string pane;
    int error = 0;
    std::size_t source_line = 0;
    std::set<std::string> files;
    std::string rounded_list;

    bool operator==(const Outcome&) const = default;
};

Outcome outcome_of(ListKind kind, const PaneText& source, PaneText& result, ScratchFolder& folder)
{
    Outcome outcome;
    try {
        convert_in_passes(kind, source, result, folder);
    } catch (const IoError& error) {
        outcome.error = error.code();
        outcome.source_line = error.source_line();
    }
    outcome.pane = result.text();
    outcome.files = files_in(folder.folder());
    if (outcome.files.contains("Vsp.txt"))
        outcome.rounded_list = read_file(folder.file("Vsp.txt"));
    return outcome;
}

// The clipboard text is made as the MapCad list is, up to its header lines:
// the same error, the same pane at that moment, the same scratch files. A
// pane file error goes on to the caller's checks.
void check_clipboard_text(const PaneText& source, PaneText& result, ScratchFolder& folder)
{
    PaneText mapcad_pane = result;
    ScratchFolder mapcad_folder(private_folder().folder());
    Outcome mapcad = outcome_of(ListKind::mapcad, source, mapcad_pane, mapcad_folder);
    const Outcome clipboard = outcome_of(ListKind::clipboard, source, result, folder);
    if (mapcad.error == 0) {
        check(mapcad.pane.starts_with("  \r\n  \r\n"), "a MapCad list starts with its two header lines");
        mapcad.pane.erase(0, 8);
    }
    check(clipboard == mapcad, "the clipboard text is the MapCad list without its header lines, made the same way");
    if (clipboard.error != 0)
        throw IoError(clipboard.error);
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
            convert_in_passes(ListKind::mapcad, source, result, folder);
            check(result.text().starts_with("  \r\n  \r\n"), "a MapCad list starts with its two header lines");
            check(files_in(folder.folder()) == std::set<std::string>{"Vsp.txt"}, "a MapCad conversion keeps only Vsp.txt");
            break;
        case 3:
            check_clipboard_text(source, result, folder);
            break;
        case 1:
            convert_in_passes(ListKind::numbered_text, source, result, folder);
            check_counted_list(result);
            check(files_in(folder.folder()).empty(), "a numbered text conversion deletes its scratch files");
            break;
        case 2:
            convert_in_passes(ListKind::spreadsheet, source, result, folder);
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
