// SPDX-License-Identifier: GPL-3.0-or-later
// A replaced file keeps its extended attributes and its POSIX ACL, with both
// kinds of new file, and never its file capabilities: like set-user-ID, they
// were given to the old content. Skipped where the file system has no
// extended attributes.

#include "conversion/platform/replace_file.h"
#include "file_state.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kelmora {
namespace {

using platform::ReplaceResult;

void append_le(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The kernel's form of an access ACL: owner rw-, user 65534 r--, group ---,
// mask r--, others ---. Without the ACL the mode (0640) would give the group
// read access that the ACL denies it.
std::string access_acl()
{
    constexpr std::uint32_t undefined_id = 0xffffffff;
    const struct {
        std::uint32_t tag;
        std::uint32_t permissions;
        std::uint32_t id;
    } entries[] = {{0x01, 6, undefined_id}, {0x02, 4, 65534}, {0x04, 0, undefined_id}, {0x10, 4, undefined_id},
                   {0x20, 0, undefined_id}};
    std::string bytes;
    append_le(bytes, 2, 4);
    for (const auto& entry : entries) {
        append_le(bytes, entry.tag, 2);
        append_le(bytes, entry.permissions, 2);
        append_le(bytes, entry.id, 4);
    }
    return bytes;
}

// Version 2 file capabilities: CAP_NET_RAW permitted and effective.
std::string net_raw_capability()
{
    std::string bytes;
    append_le(bytes, 0x02000001, 4);
    append_le(bytes, 1u << 13, 4);
    append_le(bytes, 0, 4);
    append_le(bytes, 0, 4);
    append_le(bytes, 0, 4);
    return bytes;
}

// The attribute's value, nothing when the file lacks it.
std::optional<std::string> attribute(const std::string& path, const char* name)
{
    std::vector<char> value(4096);
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    return std::string(value.data(), static_cast<std::size_t>(size));
}

TEST(ReplacedFile, KeepsExtendedAttributesAndTheAclButNoCapabilities)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::string value;
        bool kept;
        bool needs_root;
    } attributes[] = {
        {"user.kelmora.origin", "survey 12", true, false},
        {"user.empty", "", true, false},
        {"system.posix_acl_access", access_acl(), true, false},
        {"trusted.kelmora", "only root sets it", true, true},
        {"security.capability", net_raw_capability(), false, true},
    };
    for (const bool named_only : {false, true}) {
        SCOPED_TRACE(named_only ? "named new file" : "nameless new file");
        platform::use_named_new_files_only(named_only);
        testing::TempFolder folder;
        const std::string path = folder.file("list.txt");
        testing::write_bytes(path, "old");
        ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
        if (::setxattr(path.c_str(), "user.probe", "", 0, 0) != 0 && errno == ENOTSUP)
            GTEST_SKIP() << "the file system has no extended attributes";
        ASSERT_EQ(0, ::removexattr(path.c_str(), "user.probe"));
        for (const auto& a : attributes) {
            if (a.needs_root && !root)
                continue;
            ASSERT_EQ(0, ::setxattr(path.c_str(), a.name, a.value.data(), a.value.size(), 0)) << a.name;
        }
        const auto before = testing::state_of(path);

        EXPECT_EQ(ReplaceResult::replaced, platform::replace_file(path, "new"));

        EXPECT_EQ("new", testing::read_bytes(path));
        EXPECT_EQ(before.mode, testing::state_of(path).mode);
        for (const auto& a : attributes) {
            if (a.needs_root && !root)
                continue;
            SCOPED_TRACE(a.name);
            if (a.kept)
                EXPECT_EQ(std::optional<std::string>(a.value), attribute(path, a.name));
            else
                EXPECT_EQ(std::nullopt, attribute(path, a.name));
        }
    }
    platform::use_named_new_files_only(false);
}

}  // namespace
}  // namespace kelmora
