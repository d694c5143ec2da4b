// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/win32/random_name.h"

#include <random>

namespace kelmora::platform {

// Draws six characters independently, so names can repeat and callers must create with a call that
// fails on an existing name.
std::wstring random_name_part()
{
    static constexpr wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    // The array has 63 elements with its closing null, so the last index drawn is 61, the "9".
    std::uniform_int_distribution<std::size_t> pick(0, std::size(letters) - 2);
    std::wstring part;
    for (int i = 0; i < 6; ++i)
        part += letters[pick(source)];
    return part;
}

}  // namespace kelmora::platform
