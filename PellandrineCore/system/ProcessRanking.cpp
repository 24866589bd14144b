/*
 * Turns clock ticks into nanoseconds and ranks processes by the processor time they gained between
 * two readings. Each gain is divided by the elapsed time, then the list is sorted and cut to the
 * limit.
 */
#include "ProcessRanking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellandrine::ProcessRanking {

quint64 nanoseconds(quint64 ticks, quint32 numerator, quint32 denominator)
{
    // Checked first, since the division below has no meaning for 0.
    if (denominator == 0)
        return ticks;
    const double value = std::round(double(ticks) * double(numerator) / double(denominator));
    // 2^64 itself is the first double that does not fit.
    if (value >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    return quint64(value);
}

QList<ProcessUsage> top(qsizetype limit, const QHash<qint32, quint64>& previous,
                        const QList<ProcessSample>& current, quint64 elapsedNanoseconds)
{
    QList<ProcessUsage> usages;
    if (elapsedNanoseconds == 0 || limit <= 0)
        return usages;
    for (const ProcessSample& sample : current) {
        const auto earlier = previous.constFind(sample.pid);
        // Skipping times that did not grow also keeps the unsigned subtraction below from
        // wrapping. A gain of 1.5 s over 1 s gives 1.5 cores.
        if (earlier == previous.constEnd() || sample.cpuNanoseconds <= *earlier)
            continue;
        usages.append(ProcessUsage{sample.pid, sample.name,
                                   double(sample.cpuNanoseconds - *earlier) / double(elapsedNanoseconds)});
    }
    std::stable_sort(usages.begin(), usages.end(), [](const ProcessUsage& a, const ProcessUsage& b) {
        if (a.cores != b.cores)
            return a.cores > b.cores;
        return a.pid < b.pid;
    });
    // Only shrinks: resizing a shorter list would pad it with default entries.
    if (usages.size() > limit)
        usages.resize(limit);
    return usages;
}

} // namespace pellandrine::ProcessRanking
