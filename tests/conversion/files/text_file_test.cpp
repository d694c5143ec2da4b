// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/files/text_file.h"

#include "conversion/errors/system_error_codes.h"
#include "conversion/numbers/number_format.h"
#include "conversion/numbers/number_token.h"

#include "io_error_code.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kelmora {
namespace {

using testing::TempFolder;
using testing::code_of;
using testing::read_bytes;
using testing::write_bytes;

// Drives TextFile through real files in a temporary folder and checks the values read, the bytes
// written and the I/O codes thrown. The fixture keeps one TextFile at a time: named() puts a
// closed one in place, and reading() writes the given bytes to disk and opens them. Tests then
// work through file(), so one of those two calls has to come first. Failures are caught by
// code_of(), which gives 0 when nothing was thrown. The two tests at the end need no file: they
// check the tables that turn codes into messages and system errors into codes.
class TextFileTest : public ::testing::Test {
protected:
    // A text file open for reading on the given bytes.
    TextFile& reading(std::string_view bytes)
    {
        // closed first: on Windows an open text file lets nobody write it
        file_.reset();
        write_bytes(folder.file("in.txt"), bytes);
        named(folder.file("in.txt")).open_for_reading();
        return file();
    }

    // A closed text file of that name, in place of the one before.
    TextFile& named(const std::string& path)
    {
        file_.reset();
        return file_.emplace(path);
    }

    // Dereferences the optional without a check: calling it before reading() or named() is
    // undefined behaviour.
    TextFile& file() { return *file_; }

    // The next line's text, read as the conversions read it.
    std::string next_line()
    {
        // read_line() stops before the line end and leaves it unread, so a caller that wants the
        // following line has to call skip_line() in between.
        std::string line;
        file().read_line(line);
        return line;
    }

    TempFolder folder;

private:
    // Declared after the folder and so destroyed before it: the TextFile is gone by the time the
    // folder's destructor runs.
    std::optional<TextFile> file_;
};

TEST_F(TextFileTest, ReadsThreeNumbersFromALineWithoutLineEnd)
{
    reading("1 2 3");
    EXPECT_EQ(1.0, file().read_number());
    EXPECT_EQ(2.0, file().read_number());
    EXPECT_EQ(3.0, file().read_number());
    // The third number ended at the end of the file, so there is no line end to find; skipping
    // must still succeed.
    file().skip_line();
    EXPECT_TRUE(file().at_end());
}

// After two rows a lone "\r\n" is left, so the file is not at its end yet. The first read passes
// over those two bytes, finds no token and gives 0; the second starts with nothing left and
// throws.
TEST_F(TextFileTest, WhitespaceBeforeTheEndGivesZeroOnceThenInvalidInput)
{
    reading("1 2 3\r\n4 5 6\r\n\r\n");
    for (int row = 0; row < 2; ++row) {
        ASSERT_FALSE(file().at_end());
        file().read_number();
        file().read_number();
        file().read_number();
        file().skip_line();
    }
    EXPECT_FALSE(file().at_end());
    EXPECT_EQ(0.0, file().read_number());
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(); }));
}

TEST_F(TextFileTest, NothingLeftIsInvalidForNumbersAndZeroForIntegers)
{
    reading("");
    EXPECT_TRUE(file().at_end());
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(); }));
    // The same empty file that stops read_number() gives 0 here, and so does a file of nothing but
    // blanks and line ends.
    EXPECT_EQ(0, file().read_integer());
    reading("   \r\n  ");
    EXPECT_EQ(0, file().read_integer());
}

TEST_F(TextFileTest, MalformedTokensAreInvalidInput)
{
    for (const char* text : {"-", ".", "1.2.3", "5-3", "1e", "2252858,7749"}) {
        SCOPED_TRACE(text);
        reading(text);
        EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(); }));
    }
    // A valid number, yet not a valid integer: the fraction is refused rather than cut off.
    reading("12.5");
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_integer(); }));
}

TEST_F(TextFileTest, CutsLongTokensAfter255Bytes)
{
    // 300 digits in a row, then a blank and 7. The first read takes the 255 ones, the second goes
    // on with the 45 twos as a number of their own, and the third finds the 7, so no digit is
    // lost.
    reading(std::string(255, '1') + std::string(45, '2') + " 7");
    EXPECT_EQ(*parse_number_token(std::string(255, '1')), file().read_number());
    EXPECT_EQ(*parse_number_token(std::string(45, '2')), file().read_number());
    EXPECT_EQ(7.0, file().read_number());
}

TEST_F(TextFileTest, ReadsLinesWithEveryKindOfLineEnd)
{
    // CR LF counts as one line end, and CR or LF alone as one each. LF followed by CR is two,
    // which gives the empty line between "d" and "e".
    reading("a\r\nb\rc\nd\n\re");
    std::vector<std::string> lines;
    while (!file().at_end()) {
        lines.push_back(next_line());
        file().skip_line();
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "", "e"}), lines);
    // Reading a line at the end of the file gives an empty text, not an error.
    EXPECT_EQ("", next_line());
}

TEST_F(TextFileTest, KeepsTabsAndControlBytesInLines)
{
    // The length is spelled out because a string built from the bare literal would stop at the
    // zero byte. Of the 8 bytes the last two are the line end, which leaves 6 for the line.
    reading(std::string("a\tb\0c\x01\r\n", 8));
    EXPECT_EQ(std::string("a\tb\0c\x01", 6), next_line());
}

TEST_F(TextFileTest, StopsAtTheEndOfFileCharacter)
{
    // The literal is split after \x1A because c and d are hexadecimal digits and would otherwise
    // be taken into the escape.
    reading("1 2\r\nab\x1A" "cd\r\n3");
    EXPECT_FALSE(file().at_end());
    file().skip_line();
    EXPECT_EQ("ab", next_line());
    EXPECT_TRUE(file().at_end());
    // Skipping does not step over the end-of-file character, so the "3" on the following line
    // stays out of reach.
    file().skip_line();
    EXPECT_TRUE(file().at_end());
    EXPECT_EQ("", next_line());
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(); }));
    EXPECT_EQ(0, file().read_integer());

    // The blank before the character does not earn a zero, unlike the whitespace left at the real
    // end of a file: the second read throws at once.
    reading("5 \x1A 6");
    EXPECT_EQ(5.0, file().read_number());
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(); }));
}

TEST_F(TextFileTest, SameLineReadsRefuseToPassALineEnd)
{
    reading("1 2\r\n3 4");
    EXPECT_EQ(1.0, file().read_number(TokenSearch::same_line));
    EXPECT_EQ(2.0, file().read_number(TokenSearch::same_line));
    // The "3" on the next line is there to be found, and a default read would go on to it;
    // same_line stops at the line end and throws instead.
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(TokenSearch::same_line); }));
    // A bare LF, and below it a bare CR, hold back a same-line read just as CR LF does.
    reading("1\n");
    file().read_number();
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(TokenSearch::same_line); }));
    reading("1\r");
    file().read_number();
    EXPECT_EQ(io_code::invalid_input, code_of([&] { file().read_number(TokenSearch::same_line); }));
}

TEST_F(TextFileTest, ReadsIntegersWithPrefixes)
{
    // Both $ and x introduce hexadecimal digits: $1F is 1 * 16 + 15 = 31 and x10 is 16. The read
    // of -7 passes the line end on its way.
    reading("  $1F\r\n-7 x10");
    EXPECT_EQ(31, file().read_integer());
    EXPECT_EQ(-7, file().read_integer());
    EXPECT_EQ(16, file().read_integer());
}

TEST_F(TextFileTest, WritesFieldsAndLineEnds)
{
    const std::string path = folder.file("out.txt");
    named(path);
    file().open_for_writing();
    file().write_integer(8, 8);
    file().end_line();
    file().write_text("  ");
    // Rounded to 2252858.775 this takes 11 characters, so the width of 12 adds one blank to the
    // two written just before: three in the expected text.
    file().write_number(2252858.7749, 12, 3);
    file().write_text("  ab");
    file().write_text("abcdef");
    // "-12345678.123" is 13 characters long. The width of 12 is a minimum, so the number runs into
    // the text before it and loses nothing.
    file().write_number(-12345678.1234, 12, 3);
    file().end_line();
    file().close();
    EXPECT_EQ("       8\r\n   2252858.775  ababcdef-12345678.123\r\n", read_bytes(path));
}

TEST_F(TextFileTest, WritesMoreThanItsBufferHolds)
{
    const std::string path = folder.file("out.txt");
    named(path);
    file().open_for_writing();
    std::string expected;
    // 20000 lines of 10 bytes make 200000 bytes. Each line carries its own number, so a block that
    // was lost, repeated or written out of order would show.
    for (int i = 0; i < 20000; ++i) {
        file().write_integer(i, 8);
        file().end_line();
        expected += integer_format(i, 8) + "\r\n";
    }
    // Closed before the comparison, since text may still be waiting in the buffer until then.
    file().close();
    EXPECT_EQ(expected, read_bytes(path));
}

TEST_F(TextFileTest, ChecksItsStateBeforeEveryOperation)
{
    const std::string path = folder.file("state.txt");
    named(path);
    // Closing a file that is not open is an error, both before the first opening and, further
    // down, after a close.
    EXPECT_EQ(io_code::file_not_open, code_of([&] { file().close(); }));
    EXPECT_EQ(io_code::file_not_open, code_of([&] { file().at_end(); }));
    EXPECT_EQ(io_code::file_not_open, code_of([&] { next_line(); }));
    EXPECT_EQ(io_code::file_not_open, code_of([&] { file().write_text("x"); }));

    file().open_for_writing();
    EXPECT_EQ(io_code::not_open_for_input, code_of([&] { file().at_end(); }));
    EXPECT_EQ(io_code::not_open_for_input, code_of([&] { file().read_number(); }));
    EXPECT_EQ(io_code::not_open_for_input, code_of([&] { file().skip_line(); }));
    file().write_text("1 2");
    file().erase();  // does nothing while open
    EXPECT_TRUE(testing::exists(path));

    file().open_for_reading();  // closes, writing the buffer, then opens
    EXPECT_EQ(io_code::not_open_for_output, code_of([&] { file().write_text("x"); }));
    EXPECT_EQ(io_code::not_open_for_output, code_of([&] { file().end_line(); }));
    // The 1 comes from the "1 2" written above, which shows that reopening put the buffered text
    // on disk first.
    EXPECT_EQ(1.0, file().read_number());
    file().close();
    EXPECT_EQ(io_code::file_not_open, code_of([&] { file().close(); }));
    file().erase();
    EXPECT_FALSE(testing::exists(path));
}

TEST_F(TextFileTest, ReportsSystemErrorsWithTheirCodes)
{
    named(folder.file("missing.txt"));
    EXPECT_EQ(io_code::file_not_found, code_of([&] { file().open_for_reading(); }));
    EXPECT_EQ(io_code::file_not_found, code_of([&] { file().erase(); }));
    // Here the folder is missing and not just the file, which gives another code: invalid filename
    // instead of file not found.
    named(folder.file("no folder/missing.txt"));
    EXPECT_EQ(io_code::invalid_filename, code_of([&] { file().open_for_reading(); }));
    EXPECT_EQ(io_code::invalid_filename, code_of([&] { file().open_for_writing(); }));

    // A folder stands where the file should be. Erasing reports that no such file exists, while
    // opening it either way is denied.
    std::filesystem::create_directory(testing::native_path(folder.file("a folder")));
    named(folder.file("a folder"));
    EXPECT_EQ(io_code::file_not_found, code_of([&] { file().erase(); }));
    EXPECT_EQ(io_code::access_denied, code_of([&] { file().open_for_writing(); }));
    EXPECT_EQ(io_code::access_denied, code_of([&] { file().open_for_reading(); }));

#ifndef _WIN32
    // POSIX says ENOENT for both; the folder on the way is looked up through links.
    std::filesystem::create_directory_symlink("a folder", testing::native_path(folder.file("a link")));
    // The link leads to an existing folder, so only the file is missing.
    named(folder.file("a link/missing.txt"));
    EXPECT_EQ(io_code::file_not_found, code_of([&] { file().open_for_reading(); }));
    EXPECT_EQ(io_code::file_not_found, code_of([&] { file().erase(); }));
    // The link itself exists but its target does not, which must count as a missing folder.
    std::filesystem::create_directory_symlink("no folder", testing::native_path(folder.file("a dangling link")));
    named(folder.file("a dangling link/missing.txt"));
    EXPECT_EQ(io_code::invalid_filename, code_of([&] { file().open_for_reading(); }));
    EXPECT_EQ(io_code::invalid_filename, code_of([&] { file().erase(); }));

    // A folder's read-only attribute does not stop new files on Windows.
    if (::geteuid() != 0) {
        // Without write permission no file can be created in the folder. Root is not bound by
        // these bits, so the check is left out for that user.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        named(folder.file("new.txt"));
        EXPECT_EQ(io_code::access_denied, code_of([&] { file().open_for_writing(); }));
    }
#endif
}

TEST(IoErrorMessages, NameEveryCode)
{
    // A code without a message of its own is shown as a number of at least three digits: 7 becomes
    // 007, while 1234 stays as it is.
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {2, "File not found"},           {3, "Invalid filename"},         {4, "Too many open files"},
        {5, "Access denied"},            {6, "Invalid file handle"},      {15, "Invalid drive specified"},
        {100, "Read past end of file"},  {101, "Disk Full"},              {102, "File not assigned"},
        {103, "File not open"},          {104, "File not open for input"}, {105, "File not open for output"},
        {106, "Invalid input"},          {150, "Unknown Run-Time error : 150"}, {7, "Unknown Run-Time error : 007"},
        {1234, "Unknown Run-Time error : 1234"},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(message, io_error_message(code));
        EXPECT_STREQ(message, IoError(code).what());
    }
}

// One table for both systems: errno and the Windows numbers with a portable
// meaning arrive as generic values, every other Windows number in the system
// category (the Windows side's mapping: platform_windows_test.cpp).
TEST(IoErrorMessages, MapSystemErrorsToTheCodesUsersKnow)
{
    const auto generic = [](int value) { return std::error_code(value, std::generic_category()); };
    const auto windows = [](int number) { return std::error_code(number, std::system_category()); };
    const struct {
        std::error_code error;
        int code;
    } cases[] = {
        {generic(ENOENT), 2},    {generic(ENOTDIR), 3},  {generic(EMFILE), 4},   {generic(EACCES), 5},
        {generic(EROFS), 5},     {generic(EBUSY), 5},    {generic(EEXIST), 5},   {generic(ENOTEMPTY), 5},
        {generic(EBADF), 6},     {generic(ENOSPC), 101}, {generic(EFBIG), 101},  {generic(EIO), 162},
        {generic(EDOM), EDOM},   // no meaning of its own: the number stays
        {windows(2), 2},         {windows(3), 3},        {windows(15), 15},      // ERROR_INVALID_DRIVE
        {windows(18), 18},       {windows(19), 150},     {windows(31), 162},     // the device errors
        {windows(32), 32},       {windows(112), 112},    // only windows_error() makes them generic
        {windows(80), 80},       {windows(123), 123},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(code, io_code_from_system_error(error)) << error;
    // The device errors move as one block, 131 higher: 19 becomes 150 and 31 becomes 162, the code
    // that EIO gets too.
    for (int number = 19; number <= 31; ++number)
        EXPECT_EQ(number + 131, io_code_from_system_error(windows(number))) << number;
    // no errno is mistaken for one of the program's own codes
    for (int errno_value = 1; errno_value < 200; ++errno_value) {
        // A number without a meaning of its own is kept, as EDOM shows, but an errno of 104 kept
        // that way would read as "File not open for input". Of the codes 100 to 106 only 101 may
        // come out, the one for ENOSPC and EFBIG.
        const int code = io_code_from_system_error(generic(errno_value));
        if (code >= 100 && code <= 106) {
            EXPECT_EQ(101, code) << errno_value;
        }
    }
}

}  // namespace
}  // namespace kelmora
