// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP, taken over while the object lives, only mark
// a request that the event loop then sees; afterwards they end the program
// as before.

#include "conversion/platform/termination.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

namespace kelmora {
namespace {

bool readable(std::intptr_t descriptor)
{
    pollfd watched{static_cast<int>(descriptor), POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(TerminationRequests, EachEndingSignalBecomesARequestAndIsHandedBackAfterwards)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        {
            platform::TerminationRequests requests;
            ASSERT_NE(-1, requests.handle());
            EXPECT_FALSE(readable(requests.handle()));
            EXPECT_FALSE(requests.take());

            // The handler runs before raise returns.
            std::raise(signal);
            std::raise(signal);
            EXPECT_TRUE(readable(requests.handle()));
            EXPECT_TRUE(requests.take());
            EXPECT_FALSE(readable(requests.handle()));
            EXPECT_FALSE(requests.take());

            const platform::TerminationRequests second;
            EXPECT_EQ(-1, second.handle()) << "one at a time";
        }
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        EXPECT_EQ(SIG_DFL, action.sa_handler);
    }
}

}  // namespace
}  // namespace kelmora
