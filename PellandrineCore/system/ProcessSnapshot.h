#pragma once

#include "ProcessSample.h"
#include "ProcessUsage.h"

#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// Every process read in one pass, and the monotonic clock after the last one.
struct ProcessSnapshot {
    QList<ProcessSample> samples;
    quint64 uptimeNanoseconds = 0;

    // The three busiest processes from `previous` to `current`; nothing without a previous
    // snapshot. A pid met twice in the previous snapshot keeps its first time.
    [[nodiscard]] static std::optional<QList<ProcessUsage>> topProcesses(
        const std::optional<ProcessSnapshot>& previous, const ProcessSnapshot& current);
};

} // namespace pellandrine
