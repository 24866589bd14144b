#pragma once

#include "ProcessSample.h"
#include "ProcessUsage.h"

#include <QtCore/QHash>
#include <QtCore/QList>

namespace pellandrine {

// Which processes were busiest between two readings.
namespace ProcessRanking {

// ticks × numerator / denominator to the nearest whole number (halves away from zero), in
// double precision; the ticks unchanged when the denominator is 0; the largest number when the
// result does not fit.
[[nodiscard]] quint64 nanoseconds(quint64 ticks, quint32 numerator, quint32 denominator);

// The `limit` busiest processes, busiest first (equal shares by smaller pid). Only a process that
// was in `previous` and whose time grew takes part, so a new process, one that used nothing and a
// reused identifier whose time went back are all left out. Empty when no time elapsed.
[[nodiscard]] QList<ProcessUsage> top(qsizetype limit, const QHash<qint32, quint64>& previous,
                                      const QList<ProcessSample>& current, quint64 elapsedNanoseconds);

} // namespace ProcessRanking

} // namespace pellandrine
