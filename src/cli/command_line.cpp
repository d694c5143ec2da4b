// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include "conversion/platform/folders.h"

#include <algorithm>

namespace kelmora::cli {

// Builds the help text and turns the arguments into a Request or an error message. Parsing goes
// once through the arguments, setting options and collecting the positional ones, and only then
// judges kind, input and output, since whether a folder is allowed depends on the kind. The first
// error found ends it. The help lines and the words for folder lists come from list_kinds, so they
// follow that table.
std::string usage_text()
{
    std::string text = "Usage: kelmora-convert " + command_words_listed("|", "|") + " [INPUT] [-o OUTPUT]\n"
                       "\n"
                       "Converts the vertex lines of AutoCAD's LIST command into a coordinate list.\n";
    for (const ListDescription& list : list_kinds) {
        std::string word(list.command_word);
        // Pads to six columns but keeps at least one space: a word of 3 letters gets three, one of
        // 8 letters gets one.
        word.resize(std::max<std::size_t>(word.size() + 1, 6), ' ');
        text += "  " + word + std::string(list.usage_meaning) + "\n";
    }
    text += "\n"
            "INPUT is read from standard input when it is missing or \"-\"; the list goes to\n"
            "OUTPUT, or to standard output when it is missing or \"-\". An OUTPUT of\n"
            "/dev/stdout, /dev/stderr or /dev/fd/N is written through that descriptor, at\n"
            "its offset, appending when it appends.\n"
            "An OUTPUT that ends with / or names a folder gets one list for each polyline\n"
            "of INPUT, named after its handle (2a3.akt) or its place (1.akt); other objects\n"
            "are passed over. The lists appear only once all are made; on an error, none.\n"
            "On an error nothing is written, the message goes to standard error and the\n"
            "exit status is 1; bad arguments give status 2.\n"
            "\n"
            "  -o, --output OUTPUT  write the list to OUTPUT\n"
            "      --passes         convert in passes through scratch files, as the window does\n"
            "  -h, --help           show this text\n"
            "      --version        show the version\n";
    return text;
}

namespace {

ParseResult failure(std::string text)
{
    return {std::nullopt, std::move(text)};
}

// "akt, txt or csv": the lists that are files.
std::string file_list_words()
{
    // Collected first, because the separator depends on which word is the last: three words are
    // joined by ", " and then " or ", two by " or " alone.
    std::vector<std::string_view> words;
    for (const ListDescription& list : list_kinds) {
        if (!list.file_extension.empty())
            words.push_back(list.command_word);
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ").append(words[i]);
    return text;
}

}  // namespace

ParseResult parse_arguments(const std::vector<std::string>& arguments,
                            const std::function<bool(const std::string&)>& names_folder)
{
    Request request;
    std::vector<std::string> positional;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns at once, so later arguments are not looked at: "--help --bogus" shows the help,
        // "--bogus --help" fails.
        if (!options_ended && (argument == "-h" || argument == "--help")) {
            request.action = Request::Action::help;
            return {request, {}};
        }
        if (!options_ended && argument == "--version") {
            request.action = Request::Action::version;
            return {request, {}};
        }
        if (!options_ended && (argument == "-o" || argument == "--output")) {
            if (i + 1 == arguments.size())
                return failure("option " + argument + " needs a file name");
            // Also refuses a second "-o -", since "-" is turned into no output only after the
            // loop.
            if (request.output)
                return failure("only one output file can be given");
            // Takes the next argument as it stands, even one that starts with "-": "-o --passes"
            // names a file "--passes".
            request.output = arguments[++i];
            continue;
        }
        if (!options_ended && argument == "--passes") {
            request.passes = true;
            continue;
        }
        // Everything after the first "--" is positional, so an input named "-x" can be given;
        // options must come before it.
        if (!options_ended && argument == "--") {
            options_ended = true;
            continue;
        }
        // A lone "-" is let through as a positional argument, where it stands for standard input.
        if (!options_ended && argument.size() > 1 && argument[0] == '-')
            return failure("unknown option " + argument);
        positional.push_back(argument);
    }
    if (positional.empty())
        return failure("the kind of list is missing (" + command_words_listed(", ", " or ") + ")");
    if (positional.size() > 2)
        return failure("too many arguments");
    const auto kind = list_kind_named(positional[0]);
    if (!kind)
        return failure("unknown kind of list \"" + positional[0] + "\" (" + command_words_listed(", ", " or ") + ")");
    request.kind = *kind;
    if (positional.size() == 2 && positional[1] != "-")
        request.input = positional[1];
    if (request.output && request.output->empty())
        return failure("the output file name is empty");
    // The separator is tested first, so a name ending in one counts as a folder without asking
    // names_folder. That function may be empty, and then only the separator decides.
    if (request.output == "-")
        request.output.reset();
    else if (request.output)
        request.output_is_folder = platform::ends_with_separator(*request.output)
                                   || (names_folder && names_folder(*request.output));
    // Must wait until both kind and output are settled. A kind without a file extension has
    // nothing to name a folder's files with.
    if (request.output_is_folder && description_of(request.kind).file_extension.empty())
        return failure(std::string(description_of(request.kind).command_word)
                       + " makes one text for the clipboard; a folder takes " + file_list_words() + " lists");
    return {request, {}};
}

}  // namespace kelmora::cli
