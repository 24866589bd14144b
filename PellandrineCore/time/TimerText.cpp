/*
 * Formats seconds as clock-like text. Each formatter bounds its input first, which keeps the later
 * conversion to an integer defined.
 */
#include "TimerText.h"

#include <algorithm>
#include <cmath>

namespace pellandrine::TimerText {

namespace {

// Held below 2^53 seconds, where a double still counts whole seconds and the cast is defined.
constexpr double kTimerTextLargest = 9007199254740992.0;

double timerTextBounded(double seconds)
{
    // The negated comparison catches NaN along with zero and negatives.
    if (!(seconds > 0))
        return 0;
    return std::min(seconds, kTimerTextLargest);
}

} // namespace

QString minutesSeconds(double seconds)
{
    // Rounds to the nearest second, and minutes run past 59: 3599.6 gives "60:00".
    const auto total = qint64(std::llround(timerTextBounded(seconds)));
    return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

QString minutesSecondsUp(double seconds)
{
    // Rounds up, so 0.2 still shows "0:01" and zero appears only when nothing is left.
    const auto total = qint64(std::ceil(timerTextBounded(seconds)));
    return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

QString stopwatchElapsed(double seconds)
{
    const double e = timerTextBounded(seconds);
    const auto total = qint64(std::trunc(e));
    // Bounded again because the product may pass the limit; 61.25 gives 612, hence "1:01.2".
    const auto tenths = qint64(std::trunc(std::min(e * 10, kTimerTextLargest)));
    if (total < 3600)
        return QString::asprintf("%lld:%02lld.%lld", total / 60, total % 60, tenths % 10);
    return QString::asprintf("%lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
}

} // namespace pellandrine::TimerText
