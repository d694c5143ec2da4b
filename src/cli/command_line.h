// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments of kelmora-convert: akt|txt|csv|clip [INPUT] [-o OUTPUT].

#include "conversion/lists/list_kind.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmora::cli {

struct Request {
    enum class Action { convert, help, version } action = Action::convert;
    ListKind kind = ListKind::mapcad;
    std::optional<std::string> input;   // standard input when empty
    std::optional<std::string> output;  // standard output when empty (also for "-")
    // One list for each polyline into the folder `output`: an output that
    // ends with a separator or names a folder.
    bool output_is_folder = false;
    bool passes = false;                // convert in passes through scratch files, as the window does
};

// The request, or an error text for the usage message.
struct ParseResult {
    std::optional<Request> request;
    std::string error;
};

// `names_folder` tells whether an output path names an existing folder.
ParseResult parse_arguments(const std::vector<std::string>& arguments,
                            const std::function<bool(const std::string&)>& names_folder = {});

std::string usage_text();

}  // namespace kelmora::cli
