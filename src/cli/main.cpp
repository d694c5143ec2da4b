// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert: the window program's conversions for files and scripts.

#include "cli/command_line.h"
#include "cli/echoed_line.h"
#include "cli/folder_output.h"
#include "cli/input_bytes.h"
#include "cli/replacement_file.h"
#include "cli/spool_file.h"
#include "cli/stream_sink.h"
#include "cli/terminal_text.h"
#include "cli/whole_input.h"
#include "conversion/files/saved_file.h"
#include "conversion/lists/list_kind.h"
#include "conversion/passes/decoded_conversion.h"
#include "conversion/platform/file.h"
#include "conversion/platform/process.h"
#include "conversion/platform/system_error.h"
#include "conversion/streaming/streaming_conversion.h"
#include "kelmora_version.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace kelmora;

std::string converted(DecodedText source, ListKind kind)
{
    PaneText result;
    // No event loop ends this program first: the ending signals remove the
    // folder themselves.
    ScratchFolder scratch({}, ScratchFolder::OnEndingSignal::removed);
    convert_decoded_in_passes(kind, std::move(source), result, scratch);
    std::string list = result.text();
    return list;
}

int run_passes(const cli::Request& request, cli::SourceKind& source_kind)
{
    platform::keep_freed_memory_for_reuse();
    ScratchFolder::remove_abandoned();
    DecodedText source = decode_text(request.input ? cli::read_all(*request.input) : cli::read_all(stdin, "-"));
    source_kind = cli::source_kind(source.text);
    const std::string list = converted(std::move(source), request.kind);
    if (request.output)
        save_file(*request.output, list);
    else
        cli::write_all(stdout, list);
    return 0;
}

// The rows wait in a spool file, so that an error writes nothing, and the
// count line of a counted list goes in front of them.
void spool_and_write(ListKind kind, cli::InputBytes& input, ByteSink& out)
{
    cli::SpoolFile rows;
    const StreamedList list = convert_streaming(kind, input, rows);
    out.write(list.count_line);
    rows.copy_to(out, 0);
}

// In a file the count line fills the room kept for it in front of the rows; a
// pipe or a device is written like standard output.
int write_streamed(const cli::Request& request, ListKind kind, cli::InputBytes& input)
{
    if (request.output) {
        cli::ReplacementFile output(*request.output);
        if (output.writes_in_place()) {
            spool_and_write(kind, input, output);
            output.commit();
            return 0;
        }
        const std::string room = is_counted(kind) ? count_line_room() : std::string();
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
    cli::StreamSink out(stdout);
    spool_and_write(kind, input, out);
    out.flush();
    return 0;
}

int run_streaming(const cli::Request& request, cli::SourceKind& source_kind)
{
    cli::InputBytes input(request.input);
    try {
        return write_streamed(request, request.kind, input);
    } catch (const IoError&) {
        // The conversion stops at the first error: what was read is what
        // the source held up to there.
        source_kind = input.source_kind_so_far();
        throw;
    }
}

int run_folder(const cli::Request& request, cli::SourceKind& source_kind)
{
    cli::InputBytes input(request.input);
    try {
        cli::write_lists_to_folder(request.kind, input, *request.output, request.passes);
        return 0;
    } catch (...) {
        source_kind = input.source_kind_so_far();
        throw;
    }
}

// The line of a file error: its message, then the system's reason when known.
std::string file_error_text(const std::string& message, const std::string& detail)
{
    return "kelmora-convert: " + cli::terminal_text(detail.empty() ? message : message + ": " + detail) + "\n";
}

// The message of a conversion error, after `prefix`, and the line it names.
std::string conversion_error_text(const IoError& error, cli::SourceKind source_kind, const std::string& prefix = {})
{
    const std::string detail = error.row_fault() != RowFault::none
                                   ? std::string(text_of(error.row_fault(), error.object_type()).english)
                                   : error.detail();
    std::string message = file_error_text(prefix + error.what(), detail);
    if (error.source_line() != 0)
        message += cli::echoed_line(error.source_line(), error.source_line_text(), source_kind,
                                    error.source_column()) + "\n";
    return message;
}

}  // namespace

namespace {

// With almost no memory left once the program is loaded, the C++ run time has
// no reserve for an exception either, and the first bad_alloc would abort the
// program: such a start is refused before anything is allocated. The volatile
// keeps the compiler from leaving the allocation out.
bool has_room_to_start()
{
    constexpr std::size_t room = 256 * 1024;
    void* volatile probe = std::malloc(room);
    const bool room_found = probe != nullptr;
    std::free(probe);
    return room_found;
}

// The message is a constant: nothing is allocated once memory has run out.
int out_of_memory()
{
    platform::write_to_standard_error("kelmora-convert: out of memory\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    platform::prepare_command_line_process();
    if (!has_room_to_start()) {
        return out_of_memory();
    }
    const cli::ParseResult parsed = cli::parse_arguments(platform::command_line_arguments(argc, argv), platform::folder_exists);
    if (!parsed.request) {
        platform::write_to_standard_error("kelmora-convert: " + cli::terminal_text(parsed.error) + "\n\n"
                                          + cli::usage_text());
        return 2;
    }
    cli::SourceKind source_kind = cli::SourceKind::with_text;
    try {
        // The usage and the version fail as a list does when standard output
        // takes nothing: a script that asked for them must not go on without them.
        switch (parsed.request->action) {
        case cli::Request::Action::help:
            cli::write_all(stdout, cli::usage_text());
            return 0;
        case cli::Request::Action::version:
            cli::write_all(stdout, "kelmora-convert " KELMORA_VERSION "\n");
            return 0;
        case cli::Request::Action::convert:
            break;
        }
        if (parsed.request->output_is_folder)
            return run_folder(*parsed.request, source_kind);
        return parsed.request->passes ? run_passes(*parsed.request, source_kind)
                                      : run_streaming(*parsed.request, source_kind);
    } catch (const IoError& error) {
        platform::write_to_standard_error(conversion_error_text(error, source_kind));
        return 1;
    } catch (const cli::PolylineError& error) {
        platform::write_to_standard_error(
            conversion_error_text(error.error(), source_kind, cli::terminal_text(error.polyline()) + ": "));
        return 1;
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    } catch (const PaneFileError& error) {
        platform::write_to_standard_error(file_error_text(error.what(), error.detail()));
        return 1;
    } catch (const UnconfirmedSaveError& error) {
        // The list is in place, but may not survive a power cut: not a success.
        platform::write_to_standard_error(file_error_text(error.what(), error.detail()));
        return 1;
    } catch (const std::system_error& error) {
        // A thread the system would not start: its reason, in its own words.
        platform::write_to_standard_error("kelmora-convert: " + platform::system_error_text(error.code()) + "\n");
        return 1;
    } catch (const std::length_error&) {
        return out_of_memory();
    } catch (const std::exception&) {
        // The library's words would mean nothing to the user.
        platform::write_to_standard_error("kelmora-convert: internal error\n");
        return 1;
    }
}
