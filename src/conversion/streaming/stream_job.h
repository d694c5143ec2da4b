// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of the source on its way through the streaming conversion.

#include "line_scanner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmora::streaming {

// A piece of the source that starts at a line start: whole lines (the last
// one may end with the source instead of a line end), or one line that the
// reader has already scanned. Then the rows made of it.
struct Job {
    std::uint64_t index = 0;
    std::string input;
    bool scanned_line = false;
    LineScanner line;
    std::string line_start;

    std::string output;
    std::vector<std::uint32_t> row_starts;
    std::uint64_t lines = 0;
    std::uint64_t rows = 0;
    bool ends_without_numbers = false;  // filtered lines without numbers after its last row
    std::uint64_t last_filtered_line = 0;
    std::string last_filtered_text;
    std::uint64_t error_line = 0;
    std::string error_text;
};

}  // namespace kelmora::streaming
