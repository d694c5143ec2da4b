// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that SIGINT, SIGTERM and SIGHUP remove before the program ends, so
// that Ctrl+C, a timeout or a closed terminal leave no half-written file.

#include <string>

namespace kelmora::platform {

// Keeps the name until the returned ticket is dropped. While any name is kept,
// those signals remove every kept name and then do what they did before: end
// the program, or run the handler the program had. A signal the program
// ignores stays ignored. Returns -1 when no more names can be kept.
int remove_on_signal(const std::string& path);
void keep_after_signal(int ticket);

}  // namespace kelmora::platform
