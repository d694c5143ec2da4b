// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random part of the names of new files and folders, which Windows has
// no mkstemp for: tried until one is free.

#include <string>

namespace kelmora::platform {

// Six random letters and digits.
std::wstring random_name_part();

// How many names to try before giving up.
inline constexpr int random_name_attempts = 100;

}  // namespace kelmora::platform
