// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 inside the program, UTF-16 at the edge to Windows.

#include <optional>
#include <string>
#include <string_view>

namespace kelmora::platform {

// The UTF-16 form of UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::wstring> utf16_from_utf8(std::string_view text);

// The UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::wstring_view text);

}  // namespace kelmora::platform
