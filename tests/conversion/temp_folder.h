// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private folder for one test, removed with everything in it afterwards.
// Paths are UTF-8 text, as the program passes them around.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#ifdef _WIN32
#include "conversion/platform/folders.h"
#else
#include <stdlib.h>
#endif

namespace kelmora::testing {

#ifdef _WIN32
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

// A path for the standard library from UTF-8 text; on Windows a narrow path
// would be taken in the ANSI code page.
inline std::filesystem::path native_path(std::string_view utf8)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

class TempFolder {
public:
    TempFolder()
    {
#ifdef _WIN32
        text_ = platform::create_private_folder(platform::temporary_folder(), "kelmora-test-");
        path_ = native_path(text_);
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmora-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        text_ = path_.string();
#endif
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& text() const { return text_; }
    std::string file(std::string_view name) const
    {
        std::string file = text_;
        file += path_separator;
        file += name;
        return file;
    }

private:
    std::filesystem::path path_;
    std::string text_;
};

inline void write_bytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(native_path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(native_path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::string& path)
{
    return std::filesystem::exists(native_path(path));
}

}  // namespace kelmora::testing
