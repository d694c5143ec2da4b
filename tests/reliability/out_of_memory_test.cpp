// SPDX-License-Identifier: GPL-3.0-or-later
// kelmora-convert with less and less memory, through both engines: each run
// either writes the list, or says "out of memory" and exits 1 with no output,
// no temporary file beside it and no private folder left, down to a limit
// at which the program cannot even be loaded. Never an abort.

#include "child_process.h"
#include "sample_source.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelmora {
namespace {

namespace fs = std::filesystem;

constexpr long kib = 1024;
constexpr long mib = 1024 * kib;

TEST(OutOfMemory, EveryLimitGivesTheListOrAPlainMessageAndLeavesNothing)
{
    if (testing::sanitized)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
    testing::TempFolder work;
    testing::TempFolder temp;
    const std::string input = work.file("source.txt");
    std::string source;
    while (source.size() < 2 * mib)
        source += testing::sample_source().text();
    testing::write_bytes(input, source);
    const std::string out_folder = work.file("out");
    fs::create_directory(out_folder);
    const std::string output = out_folder + "/list.txt";

    const struct {
        const char* engine;
        std::vector<std::string> arguments;
        long highest;
        long step;
    } cases[] = {
        {"streaming", {"txt", input, "-o", output}, 16 * mib, 256 * kib},
        {"passes", {"txt", "--passes", input, "-o", output}, 64 * mib, mib},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        testing::ProgramRun run;
        run.arguments = c.arguments;
        run.temp_folder = temp.path().string();
        const auto reference = testing::run_program(KELMORA_CONVERT_PATH, run);
        ASSERT_EQ(0, reference.exit_code) << reference.standard_error;
        const std::string list = testing::read_bytes(output);
        fs::remove(output);

        bool ran_out = false;
        for (long limit = c.highest; limit > 0; limit -= c.step) {
            SCOPED_TRACE("limit " + std::to_string(limit / kib) + " KiB");
            run.limits = testing::address_space_limit(limit);
            const auto result = testing::run_program(KELMORA_CONVERT_PATH, run);
            if (result.exit_code == testing::could_not_start)
                break;
            EXPECT_EQ(0, result.signal);
            if (result.exit_code == 0) {
                EXPECT_EQ(list, testing::read_bytes(output));
                fs::remove(output);
            } else {
                ran_out = true;
                EXPECT_EQ(1, result.exit_code);
                EXPECT_EQ("kelmora-convert: out of memory\n", result.standard_error);
                EXPECT_TRUE(fs::is_empty(out_folder));
            }
            EXPECT_EQ("", result.standard_output);
            EXPECT_TRUE(fs::is_empty(temp.path()));
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_TRUE(ran_out) << "no limit between loading and converting";
    }
}

}  // namespace
}  // namespace kelmora
