#include "ProcessSample.h"

#include "ProcText.h"
#include "ProcessRanking.h"

#include <limits>

namespace pellandrine {

std::optional<ProcessSample> ProcessSample::fromStat(QByteArrayView text, quint32 ticksPerSecond)
{
    if (ticksPerSecond == 0)
        return std::nullopt;
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 1 || close < open)
        return std::nullopt;
    const auto pid = ProcText::number(ProcText::trimmed(text.first(open)));
    if (!pid || *pid < 1 || *pid > quint64(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    // After the name: state (field 3) … utime (14) and stime (15).
    const auto rest = ProcText::fields(text.sliced(close + 1));
    if (rest.size() < 13)
        return std::nullopt;
    const auto user = ProcText::number(rest[11]);
    const auto system = ProcText::number(rest[12]);
    if (!user || !system)
        return std::nullopt;
    const quint64 ticks = *user > std::numeric_limits<quint64>::max() - *system
        ? std::numeric_limits<quint64>::max()
        : *user + *system;
    const QByteArrayView name = text.sliced(open + 1, close - open - 1);
    return ProcessSample{qint32(*pid), QString::fromUtf8(name),
                         ProcessRanking::nanoseconds(ticks, 1'000'000'000u, ticksPerSecond)};
}

} // namespace pellandrine
