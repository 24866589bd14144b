#pragma once

#include "ProcessSample.h"
#include "ProcessUsage.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// Every process read in one pass, and the monotonic clock after the last one.
struct ProcessSnapshot {
    QList<ProcessSample> samples;
    quint64 uptimeNanoseconds = 0;

    // Every process under `procRoot` (/proc): the numbered folders' "stat" texts, times converted
    // with `ticksPerSecond`. A process that ends meanwhile, or whose text does not parse, is left
    // out. The uptime is left 0 for the caller to stamp. Nothing when the folder cannot be listed
    // or `ticksPerSecond` is 0.
    [[nodiscard]] static std::optional<ProcessSnapshot> read(const QString& procRoot, quint32 ticksPerSecond);

    // The three busiest processes from `previous` to `current`; nothing without a previous
    // snapshot. A pid met twice in the previous snapshot keeps its first time.
    [[nodiscard]] static std::optional<QList<ProcessUsage>> topProcesses(
        const std::optional<ProcessSnapshot>& previous, const ProcessSnapshot& current);
};

} // namespace pellandrine
