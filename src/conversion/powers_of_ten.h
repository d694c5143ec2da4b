// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Powers of ten for the exact fast paths of number text.

#include "uint128.h"

#include <array>
#include <cstdint>

namespace kelmora::detail {

inline constexpr int max_u128_power_of_ten = 38;

inline constexpr std::array<u128, max_u128_power_of_ten + 1> u128_powers_of_ten = [] {
    std::array<u128, max_u128_power_of_ten + 1> powers{};
    u128 value = 1;
    for (auto& power : powers) {
        power = value;
        value *= 10;
    }
    return powers;
}();

// 10^exponent for exponent 0 to 19.
inline constexpr std::uint64_t pow10_u64(int exponent)
{
    return static_cast<std::uint64_t>(u128_powers_of_ten[static_cast<std::size_t>(exponent)]);
}

// 10^exponent for exponent 0 to 38.
inline constexpr u128 pow10_u128(int exponent)
{
    return u128_powers_of_ten[static_cast<std::size_t>(exponent)];
}

// The powers of ten that a double holds exactly: 10^0 to 10^22.
inline constexpr int max_exact_double_power_of_ten = 22;

inline constexpr std::array<double, max_exact_double_power_of_ten + 1> exact_double_powers_of_ten = [] {
    std::array<double, max_exact_double_power_of_ten + 1> powers{};
    double value = 1.0;
    for (auto& power : powers) {
        power = value;
        value *= 10.0;
    }
    return powers;
}();

}  // namespace kelmora::detail
