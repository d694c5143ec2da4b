// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals that ask a program to end and that it handles: Ctrl+C, a
// timeout or kill, a closed terminal.

#include <csignal>

namespace kelmora::platform {

inline constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace kelmora::platform
