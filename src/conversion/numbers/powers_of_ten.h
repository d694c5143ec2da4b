// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Powers of ten for the exact fast paths of number text.

#include "conversion/numbers/uint128.h"

#include <array>
#include <cstdint>

namespace kelmora::detail {

inline constexpr int max_u128_power_of_ten = 38;

// 10^0 to 10^max_exponent in T.
template <typename T, int max_exponent>
constexpr std::array<T, max_exponent + 1> powers_of_ten_in()
{
    std::array<T, max_exponent + 1> powers{};
    T value = 1;
    for (auto& power : powers) {
        power = value;
        value *= 10;
    }
    return powers;
}

inline constexpr auto u128_powers_of_ten = powers_of_ten_in<u128, max_u128_power_of_ten>();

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

inline constexpr auto exact_double_powers_of_ten = powers_of_ten_in<double, max_exact_double_power_of_ten>();

}  // namespace kelmora::detail
