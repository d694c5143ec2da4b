// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/platform/termination.h"

#include <windows.h>

namespace kelmora::platform {
namespace {

// Made once and kept to the end of the process: a handler thread may still
// wait on them while the program ends.
HANDLE requested = nullptr;
HANDLE finished = nullptr;
bool taken_over = false;

// Runs on a thread of its own. For close, log-off and shut-down the system
// ends the process when the handler returns: it waits a little for the event
// loop to end and the private folder to go.
BOOL WINAPI note_request(DWORD event)
{
    ::SetEvent(requested);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(finished, 4000);
    return TRUE;
}

}  // namespace

TerminationRequests::TerminationRequests()
{
    if (taken_over)
        return;
    if (requested == nullptr)
        requested = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (finished == nullptr)
        finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (requested == nullptr || finished == nullptr || !::SetConsoleCtrlHandler(note_request, TRUE))
        return;
    ::ResetEvent(requested);
    ::ResetEvent(finished);
    taken_over = true;
    handle_ = reinterpret_cast<std::intptr_t>(requested);
}

TerminationRequests::~TerminationRequests()
{
    if (handle_ == -1)
        return;
    ::SetConsoleCtrlHandler(note_request, FALSE);
    ::SetEvent(finished);
    taken_over = false;
}

bool TerminationRequests::take() noexcept
{
    if (handle_ == -1 || ::WaitForSingleObject(requested, 0) != WAIT_OBJECT_0)
        return false;
    ::ResetEvent(requested);
    return true;
}

}  // namespace kelmora::platform
