// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rounding step shared by the general and fixed formats.

#include <cstdint>

namespace kelmora::detail {

// For a finite a >= 0 with integer part i and fraction r = a - i, returns
//   floor((i + r + r * 2^-52) * 10^power + 1/2)
// computed exactly: the "nudge" raises the fraction by 2^-52 of itself, then
// the scaled value is rounded halves up. The caller keeps the result below 2^64.
std::uint64_t round_nudged_half_up(double a, int power);

// The same, always through exact big-integer arithmetic: the slow path of
// round_nudged_half_up.
std::uint64_t round_nudged_half_up_exact(double a, int power);

}  // namespace kelmora::detail
