// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/system_error.h"

namespace kelmora::platform {

// Takes the text from the error's own category, through its message().
std::string system_error_text(std::error_code error)
{
    return error.message();
}

}  // namespace kelmora::platform
