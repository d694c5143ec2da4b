// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert: the window program's conversions for files and scripts.

#include "command_line.h"
#include "conversions.h"
#include "file_bytes.h"
#include "platform/process.h"

#include <cstdio>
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

int run(const cli::Request& request)
{
    std::string source = request.input ? cli::read_all(*request.input) : cli::read_all(stdin, "-");
    const std::string list = converted(std::move(source), request.kind);
    if (request.output)
        cli::replace_file(*request.output, list);
    else
        cli::write_all(stdout, list);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    platform::prepare_command_line_process();
    const cli::ParseResult parsed = cli::parse_arguments(platform::command_line_arguments(argc, argv));
    if (!parsed.request) {
        platform::write_to_standard_error("kelmora-convert: " + parsed.error + "\n\n" + cli::usage_text);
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
        return run(*parsed.request);
    } catch (const std::exception& error) {
        platform::write_to_standard_error(std::string("kelmora-convert: ") + error.what() + "\n");
        return 1;
    }
}
