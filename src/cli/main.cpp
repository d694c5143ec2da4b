// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert: the window program's conversions for files and scripts.

#include "command_line.h"
#include "conversions.h"
#include "file_bytes.h"
#include "streaming_conversion.h"

#include <csignal>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <exception>
#include <string>
#include <vector>

namespace {

using namespace kelmora;

std::string converted(std::string source_text, cli::ListKind kind)
{
    const PaneText source(std::move(source_text));
    PaneText result;
    ScratchFolder scratch;
    switch (kind) {
    case cli::ListKind::mapcad:
        convert_to_mapcad(source, result, scratch);
        break;
    case cli::ListKind::clipboard:
        convert_to_mapcad(source, result, scratch);
        remove_mapcad_header(result);
        break;
    case cli::ListKind::numbered_text:
        convert_to_numbered_text(source, result, scratch);
        break;
    case cli::ListKind::spreadsheet:
        convert_to_spreadsheet(source, result, scratch);
        break;
    }
    std::string list = result.text();
    return list;
}

int run_passes(const cli::Request& request)
{
#if defined(__GLIBC__)
    // The passes free and allocate pane-sized buffers again and again; keeping
    // freed memory in the heap saves the kernel clearing fresh pages each time.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
    std::string source = request.input ? cli::read_all(*request.input) : cli::read_all(stdin, "-");
    const std::string list = converted(std::move(source), request.kind);
    if (request.output)
        cli::replace_file(*request.output, list);
    else
        cli::write_all(stdout, list);
    return 0;
}

ListKind list_kind(cli::ListKind kind)
{
    switch (kind) {
    case cli::ListKind::mapcad: return ListKind::mapcad;
    case cli::ListKind::numbered_text: return ListKind::numbered_text;
    case cli::ListKind::spreadsheet: return ListKind::spreadsheet;
    case cli::ListKind::clipboard: return ListKind::clipboard;
    }
    return ListKind::mapcad;
}

// The count line of a counted list goes in front of its rows: in a file it
// fills the room kept for it; for standard output the rows wait in a spool
// file, as they do anyway so that an error writes nothing.
int run_streaming(const cli::Request& request)
{
    const ListKind kind = list_kind(request.kind);
    cli::InputBytes input(request.input);
    if (request.output) {
        cli::ReplacementFile output(*request.output);
        const std::string room = streaming::is_counted(kind) ? std::string(8, ' ') + "\r\n" : std::string();
        output.write(room);
        const StreamedList list = convert_streaming(kind, input, output);
        if (list.count_line.size() == room.size()) {
            output.write_at(0, list.count_line);
            output.commit();
        } else {
            cli::ReplacementFile widened(*request.output);
            widened.write(list.count_line);
            output.copy_to(widened, room.size());
            widened.commit();
        }
        return 0;
    }
    cli::SpoolFile rows;
    const StreamedList list = convert_streaming(kind, input, rows);
    cli::StreamSink out(stdout);
    out.write(list.count_line);
    rows.copy_to(out, 0);
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write then fails like one on a full disk and is
    // reported, instead of the signal ending the program before it can remove
    // its private folder and the temporary file beside the output.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const cli::ParseResult parsed = cli::parse_arguments(arguments);
    if (!parsed.request) {
        std::fprintf(stderr, "kelmora-convert: %s\n\n%s", parsed.error.c_str(), cli::usage_text);
        return 2;
    }
    switch (parsed.request->action) {
    case cli::Request::Action::help:
        std::fputs(cli::usage_text, stdout);
        return 0;
    case cli::Request::Action::version:
        std::puts("kelmora-convert 1.3");
        return 0;
    case cli::Request::Action::convert:
        break;
    }
    try {
        return parsed.request->passes ? run_passes(*parsed.request) : run_streaming(*parsed.request);
    } catch (const IoError& error) {
        std::fprintf(stderr, "kelmora-convert: %s\n", error.what());
        if (error.source_line() != 0) {
            const std::string& text = error.source_line_text();
            std::fprintf(stderr, "line %zu: ", error.source_line());
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fputc('\n', stderr);
        }
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelmora-convert: %s\n", error.what());
        return 1;
    }
}
