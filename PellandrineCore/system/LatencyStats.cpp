/*
 * Summarises a run of latency attempts and sorts a single time into one of four grades. Failed
 * attempts count only towards the failures and the newest result; the other figures come from the
 * successes.
 */
#include "LatencyStats.h"

#include <algorithm>
#include <cmath>

namespace pellandrine {

std::optional<LatencyStats> LatencyStats::of(const QList<std::optional<double>>& samples)
{
    QList<double> successes;
    for (const auto& sample : samples) {
        if (sample)
            successes.append(*sample);
    }
    // The minimum, the maximum and the average below all need at least one value.
    if (successes.isEmpty())
        return std::nullopt;
    LatencyStats stats;
    // Taken from all attempts, not the successes, so a failed newest attempt stays visible.
    stats.last = samples.last();
    stats.minimum = *std::min_element(successes.cbegin(), successes.cend());
    stats.maximum = *std::max_element(successes.cbegin(), successes.cend());
    double sum = 0;
    for (const double value : successes)
        sum += value;
    stats.average = sum / double(successes.size());
    // For 10, 30, 20 the changes are 20 and 10, giving a jitter of 30 / 2 = 15.
    double changes = 0;
    for (qsizetype i = 1; i < successes.size(); ++i)
        changes += std::abs(successes[i] - successes[i - 1]);
    stats.jitter = successes.size() > 1 ? changes / double(successes.size() - 1) : 0;
    stats.failures = int(samples.size() - successes.size());
    return stats;
}

int LatencyStats::grade(double milliseconds)
{
    if (milliseconds < 40)
        return 0;
    if (milliseconds < 100)
        return 1;
    if (milliseconds < 250)
        return 2;
    return 3;
}

QString LatencyStats::label(int grade)
{
    static const char* const words[] = {"Fast", "Good", "Slow", "Very slow"};
    return QString::fromLatin1(words[std::clamp(grade, 0, 3)]);
}

} // namespace pellandrine
