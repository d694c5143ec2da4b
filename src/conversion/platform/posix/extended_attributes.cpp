// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/posix/extended_attributes.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/types.h>
#include <sys/xattr.h>
#include <vector>

namespace kelmora::platform {
namespace {

// Asks twice when the attribute grows between asking its size and reading it.
template <typename Read>
bool read_grown(std::vector<char>& buffer, Read read)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t read_size = read(buffer.data(), buffer.size());
        if (read_size >= 0) {
            buffer.resize(static_cast<std::size_t>(read_size));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

bool never_carried(std::string_view name)
{
    return name == "security.capability";
}

}  // namespace

void copy_extended_attributes(const std::string& path, int descriptor)
{
    std::vector<char> names;
    if (!read_grown(names, [&](char* list, std::size_t size) { return ::listxattr(path.c_str(), list, size); }))
        return;
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (never_carried(name))
            continue;
        const bool read = read_grown(value, [&](char* bytes, std::size_t size) {
            return ::getxattr(path.c_str(), name, bytes, size);
        });
        // One the system keeps to itself, or a label the policy gives anew,
        // stays as the new file got it.
        if (read)
            (void)::fsetxattr(descriptor, name, value.data(), value.size(), 0);
    }
}

}  // namespace kelmora::platform
