// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pass conversions and the streaming conversion on the same source: for
// every list, the passes' outcome, which the caller checks, and the streaming
// conversion's, which must be the same with every option set.

#include "engine_outcomes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelmora::testing {

// Blocks and long-line limits that cut lines and line ends anywhere, down to
// one byte, on the calling thread alone and on several.
inline std::vector<StreamingOptions> streaming_option_sets()
{
    return {
        {},
        {.workers = 0, .block_size = 1, .long_line = 1},
        {.workers = 0, .block_size = 3, .long_line = 10},
        {.workers = 0, .block_size = 7, .long_line = 64},
        {.workers = 1, .block_size = 3, .long_line = 500},
        {.workers = 2, .block_size = 5, .long_line = 40},
        {.workers = 3, .block_size = 16, .long_line = 100},
    };
}

template <typename CheckPasses>
void expect_both_engines_agree(std::string_view name, std::string_view text, CheckPasses&& check_passes)
{
    for (const ListKind kind : all_lists()) {
        SCOPED_TRACE(std::string(name) + ", " + name_of(kind));
        ScratchFolder folder;
        const EngineOutcome passes = pass_outcome(kind, text, folder);
        check_passes(passes);
        for (const auto& options : streaming_option_sets()) {
            SCOPED_TRACE("block " + std::to_string(options.block_size) + ", long line "
                         + std::to_string(options.long_line) + ", workers " + std::to_string(options.workers));
            EXPECT_EQ(passes, streaming_outcome(kind, text, options));
        }
    }
}

inline void expect_both_engines_agree(std::string_view name, std::string_view text)
{
    expect_both_engines_agree(name, text, [](const EngineOutcome&) {});
}

}  // namespace kelmora::testing
