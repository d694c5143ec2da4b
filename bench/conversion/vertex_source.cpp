// SPDX-License-Identifier: GPL-3.0-or-later
#include "vertex_source.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace kelmora::bench {

namespace {

// Calls write(text) for each line, so that huge sources need not be held in memory.
template <typename Write>
void generate(std::size_t lines, Write&& write)
{
    // Seeding with the line count makes the text depend on that count alone, so the string and the
    // file for one size hold the same bytes.
    std::mt19937_64 random(lines);
    std::uniform_int_distribution<long long> x(22000000000LL, 22999999999LL);
    std::uniform_int_distribution<long long> y(5000000000LL, 5999999999LL);
    char line[128];
    for (std::size_t i = 0; i < lines; ++i) {
        // X and Y are drawn in separate statements because the evaluation order of function
        // arguments is unspecified, and the text must be reproducible.
        const long long xv = x(random);
        const long long yv = y(random);
        // Splitting the integer avoids floating-point rounding, and %04lld keeps leading zeros:
        // 22000000007 prints as 2200000.0007.
        const int length = std::snprintf(line, sizeof line, "          в точке  X=%lld.%04lld  Y=%lld.%04lld  Z=   0.0000\r\n",
                                          xv / 10000, xv % 10000, yv / 10000, yv % 10000);
        write(line, static_cast<std::size_t>(length));
    }
}

}  // namespace

std::string vertex_source(std::size_t lines)
{
    std::string text;
    // A line takes 69 bytes in UTF-8, so 70 per line avoids any reallocation while appending.
    text.reserve(lines * 70);
    generate(lines, [&](const char* line, std::size_t length) { text.append(line, length); });
    return text;
}

namespace {

struct GeneratedFiles {
    std::string folder;
    std::map<std::size_t, std::string> files;
    GeneratedFiles()
    {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/kelmora-bench-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of pattern.
        folder = ::mkdtemp(pattern.data());
    }
    ~GeneratedFiles()
    {
        for (const auto& [lines, path] : files)
            std::remove(path.c_str());
        ::rmdir(folder.c_str());
    }
};

}  // namespace

const std::string& vertex_source_file(std::size_t lines)
{
    static GeneratedFiles generated;
    auto found = generated.files.find(lines);
    if (found == generated.files.end()) {
        const std::string path = generated.folder + "/source-" + std::to_string(lines) + ".txt";
        std::ofstream out(path, std::ios::binary);
        generate(lines, [&](const char* line, std::size_t length) { out.write(line, static_cast<std::streamsize>(length)); });
        // Map nodes do not move, so references returned earlier stay valid when another size is
        // added. The stream closes at the end of this block, before any caller can open the file.
        found = generated.files.emplace(lines, path).first;
    }
    return found->second;
}

}  // namespace kelmora::bench
