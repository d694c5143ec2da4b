// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GCC and Clang's 128-bit integer, for the exact fast paths of number text.

namespace kelmora::detail {
__extension__ typedef unsigned __int128 u128;
}  // namespace kelmora::detail
