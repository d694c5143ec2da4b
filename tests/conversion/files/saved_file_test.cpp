// SPDX-License-Identifier: GPL-3.0-or-later
// What a save reports for each result of the replacement: a failure keeps the
// old file and says so; a replacement that the system did not confirm on disk
// says that the file was replaced, in kelmora-convert's words and the window's.

#include "conversion/files/saved_file.h"

#include "conversion/platform/system_error.h"

#include <gtest/gtest.h>

#include <system_error>

namespace kelmora {
namespace {

using platform::ReplaceResult;

TEST(SaveFile, ReportsEachResultOfTheReplacement)
{
    const std::error_code io_error = std::make_error_code(std::errc::io_error);
    const std::string reason = platform::system_error_text(io_error);
    EXPECT_NO_THROW(throw_unless_replaced({ReplaceResult::replaced, {}}, "out.akt"));
    try {
        throw_unless_replaced({ReplaceResult::cannot_create, io_error}, "out.akt");
        ADD_FAILURE() << "no error";
    } catch (const PaneFileError& error) {
        EXPECT_STREQ("Unable to create file \"out.akt\"", error.what());
        EXPECT_EQ(reason, error.detail());
    }
    try {
        throw_unless_replaced({ReplaceResult::write_failed, io_error}, "out.akt");
        ADD_FAILURE() << "no error";
    } catch (const PaneFileError& error) {
        EXPECT_STREQ("Stream write error", error.what());
        EXPECT_EQ(reason + " (out.akt)", error.detail());
    }
    try {
        throw_unless_replaced({ReplaceResult::replaced_unconfirmed, io_error}, "out.akt");
        ADD_FAILURE() << "no error";
    } catch (const UnconfirmedSaveError& error) {
        EXPECT_STREQ("File \"out.akt\" was written and replaced, but the system did not confirm that it is on disk"
                     " (a power cut may still lose it)",
                     error.what());
        EXPECT_EQ("Файл «out.akt» записан и заменён, но система не подтвердила, что он сохранён на диске:"
                  " при отключении питания он может пропасть",
                  error.window_message());
        EXPECT_EQ(reason, error.detail());
    }
}

}  // namespace
}  // namespace kelmora
