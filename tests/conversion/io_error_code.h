// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The I/O code an operation stops with.

#include "conversion/errors/io_error.h"

namespace kelmora::testing {

// The code of the IoError the operation throws; 0 when it throws none.
int code_of(auto&& operation)
{
    try {
        operation();
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

}  // namespace kelmora::testing
