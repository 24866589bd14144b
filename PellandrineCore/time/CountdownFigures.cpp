/*
 * Turns the time left until a target into figures for a countdown: seconds, rounded-up units and a
 * share from 0 to 1. The guards here are written as !(x > 0) rather than x <= 0, because NaN fails
 * every comparison and would slip past the second form.
 */
#include "CountdownFigures.h"

#include "SaturatingDuration.h"
#include "SecondsBetween.h"

#include <algorithm>
#include <cmath>

namespace pellandrine::CountdownFigures {

namespace {

// Held below 2^53, where a double still counts whole units and the cast is defined.
constexpr double kCountdownFiguresLargest = 9007199254740992.0;

qint64 countdownFiguresUp(double value)
{
    if (!(value > 0))
        return 0;
    return qint64(std::ceil(std::min(value, kCountdownFiguresLargest)));
}

} // namespace

double remaining(const QDateTime& target, const QDateTime& now)
{
    if (!target.isValid() || !now.isValid())
        return 0;
    return std::max(0.0, secondsBetween(now, target));
}

double fraction(double part, double whole)
{
    if (!(whole > 0) || !(part > 0))
        return 0;
    return std::min(1.0, part / whole);
}

double waitingFraction(double remaining, qint64 intervalMinutes, bool isOn)
{
    if (!isOn)
        return 0;
    const auto interval = double(SaturatingDuration::secondsOfMinutes(intervalMinutes));
    if (!(interval > 0))
        return 0;
    // With 900 s left of 60 minutes, 1 − 900 / 3600 = 0.75; more time left than the interval holds
    // gives 0.
    return 1 - fraction(remaining, interval);
}

qint64 wholeSecondsUp(double seconds)
{
    return countdownFiguresUp(seconds);
}

qint64 wholeMinutesUp(double seconds)
{
    return countdownFiguresUp(seconds / 60);
}

} // namespace pellandrine::CountdownFigures
