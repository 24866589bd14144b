/*
 * Checks, from two tables, how long RetryBackoff waits after a number of failures and which
 * attempts it finds worth repeating. Both are plain function calls, so no test waits or needs a
 * clock.
 */
#include <PellandrineCore/web/RetryBackoff.h>

#include <gtest/gtest.h>

#include <limits>

using pellandrine::RetryBackoff;
using pellandrine::WebAttempt;
using pellandrine::WebOutcome;
using namespace std::chrono_literals;

namespace {

TEST(RetryBackoffTest, TheWaitDoublesFromAFewSecondsToAFewMinutes)
{
    // The wait is 5 s doubled once for each failure after the first, so 7 failures give 5 s × 64 =
    // 320 s. The largest int is there because unchecked doubling would overflow.
    const struct {
        int failures;
        std::chrono::milliseconds wait;
    } cases[] = {
        {-1, 0ms}, {0, 0ms}, {1, 5s}, {2, 10s}, {3, 20s}, {4, 40s}, {5, 80s}, {6, 160s}, {7, 320s},
        // No further: a service away for a day is still asked every few minutes.
        {8, 320s}, {50, 320s}, {std::numeric_limits<int>::max(), 320s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetryBackoff::delayAfter(c.failures), c.wait) << c.failures;
    // Tests start shorter and double the same way, to the same longest wait.
    EXPECT_EQ(RetryBackoff::delayAfter(3, 50ms), 200ms);
    // Doubling 50 ms 39 times would come to centuries, so the cap has to hold for a short start
    // too.
    EXPECT_EQ(RetryBackoff::delayAfter(40, 50ms), RetryBackoff::kLongest);
}

TEST(RetryBackoffTest, OnlyAnEndThatMayChangeIsWorthAskingAgain)
{
    // The status counts only for a complete answer: 503 and 429 are asked again, 404 is not, while
    // a broken-off answer is retried despite its 200.
    const struct {
        WebAttempt attempt;
        bool again;
    } cases[] = {
        {{WebOutcome::unreachable, 0, "Connection refused"}, true},
        {{WebOutcome::tooSlow, 0, {}}, true},
        {{WebOutcome::brokenOff, 200, {}}, true},
        {{WebOutcome::complete, 503, {}}, true},
        {{WebOutcome::complete, 429, {}}, true},
        {{WebOutcome::complete, 404, {}}, false},
        {{WebOutcome::complete, 200, {}}, false},
        {{WebOutcome::tooLarge, 200, {}}, false},
        {{WebOutcome::unreadable, 200, {}}, false},
        {{WebOutcome::redirectRefused, 301, {}}, false},
        {{WebOutcome::certificateRefused, 0, {}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetryBackoff::worthTryingAgain(c.attempt), c.again)
            << int(c.attempt.outcome) << " " << c.attempt.status;
}

} // namespace
