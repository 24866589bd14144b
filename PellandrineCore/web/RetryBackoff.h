#pragma once

#include <PellandrineCore/web/WebOutcome.h>

#include <algorithm>
#include <chrono>

namespace pellandrine {

// How long a client of a web service waits before it asks again after failures in a row: a few
// seconds after the first, twice as long after each further one, never more than a few minutes.
// A service that comes back is used again soon, and one that stays away is asked rarely.
struct RetryBackoff {
    static constexpr std::chrono::milliseconds kFirst{5000};
    static constexpr std::chrono::milliseconds kLongest{320'000};

    // The wait after `failures` failures in a row (none: no wait), counted from `first`.
    [[nodiscard]] static constexpr std::chrono::milliseconds delayAfter(int failures,
                                                                        std::chrono::milliseconds first = kFirst)
    {
        if (failures <= 0)
            return std::chrono::milliseconds(0);
        std::chrono::milliseconds delay = first;
        for (int doubled = 1; doubled < failures && delay < kLongest; ++doubled)
            delay *= 2;
        return std::min(delay, std::max(first, kLongest));
    }

    // Whether asking again may bring another end: no answer (no connection, none in time, one
    // broken off) or a service that is down or busy for now. An answer of what the service has,
    // even "not found", is its answer.
    [[nodiscard]] static bool worthTryingAgain(const WebAttempt& attempt)
    {
        switch (attempt.outcome) {
        case WebOutcome::unreachable:
        case WebOutcome::tooSlow:
        case WebOutcome::brokenOff:
            return true;
        case WebOutcome::complete:
            return attempt.status >= 500 || attempt.status == 429;
        case WebOutcome::tooLarge:
        case WebOutcome::unreadable:
        case WebOutcome::redirectRefused:
        case WebOutcome::notStored:
        // A certificate is not trusted the next minute either: until it is replaced, or the
        // address set, every attempt ends alike.
        case WebOutcome::certificateRefused:
            return false;
        }
        return false;
    }
};

} // namespace pellandrine
