/*
 * Turns two cumulative disk readings into bytes per second, and pairs lists of megabyte figures
 * into the same type.
 */
#include "DiskRates.h"

#include "CounterRate.h"

#include <algorithm>

namespace pellandrine {

std::optional<DiskRates> DiskRates::between(const std::optional<DiskCounters>& previous, const DiskCounters& current)
{
    // A clock that went back would wrap in the unsigned subtraction below. Equal clocks pass here,
    // but give 0 seconds, which CounterRate::rate refuses.
    if (!previous || current.uptimeNanoseconds < previous->uptimeNanoseconds)
        return std::nullopt;
    const double seconds = double(current.uptimeNanoseconds - previous->uptimeNanoseconds) / 1e9;
    const auto read = CounterRate::rate(previous->read, current.read, seconds);
    const auto written = CounterRate::rate(previous->written, current.written, seconds);
    // One unusable counter discards both rates, so a result is complete.
    if (!read || !written)
        return std::nullopt;
    return DiskRates{*read, *written};
}

QList<DiskRates> DiskRates::series(const QList<double>& readMegabytes, const QList<double>& writeMegabytes)
{
    QList<DiskRates> rates;
    const qsizetype count = std::min(readMegabytes.size(), writeMegabytes.size());
    rates.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        rates.append(DiskRates{readMegabytes[i] * 1'000'000, writeMegabytes[i] * 1'000'000});
    return rates;
}

} // namespace pellandrine
