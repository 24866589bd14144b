#include "ProcessSnapshot.h"

#include "ProcessRanking.h"

#include <QtCore/QHash>

namespace pellandrine {

std::optional<QList<ProcessUsage>> ProcessSnapshot::topProcesses(
    const std::optional<ProcessSnapshot>& previous, const ProcessSnapshot& current)
{
    if (!previous)
        return std::nullopt;
    QHash<qint32, quint64> earlier;
    earlier.reserve(previous->samples.size());
    // Walked backwards, so the first sample of a pid is the one written last and kept.
    for (auto it = previous->samples.crbegin(); it != previous->samples.crend(); ++it)
        earlier[it->pid] = it->cpuNanoseconds;
    // A clock that went back measures nothing.
    const quint64 elapsed = current.uptimeNanoseconds > previous->uptimeNanoseconds
        ? current.uptimeNanoseconds - previous->uptimeNanoseconds
        : 0;
    return ProcessRanking::top(3, earlier, current.samples, elapsed);
}

} // namespace pellandrine
