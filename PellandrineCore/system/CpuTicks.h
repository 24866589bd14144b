#pragma once

#include <QtCore/QByteArrayView>

#include <optional>

namespace pellandrine {

// The processor's time counters since boot, summed over all processors, from the first line of
// /proc/stat. Busy time is user, nice, system, interrupt, soft-interrupt and stolen time; waiting
// for input and output counts as idle, as the processor could have run something else.
struct CpuTicks {
    quint64 busy = 0;
    quint64 total = 0;

    // Nothing when the text has no "cpu" line with at least the four classic counters.
    [[nodiscard]] static std::optional<CpuTicks> parse(QByteArrayView procStat);

    // The busy share of the time between `earlier` and these counters, 0…1. Nothing when the total
    // did not grow, or when the busy count went back (a counter was reset): that interval is
    // skipped rather than shown as nonsense.
    [[nodiscard]] std::optional<double> loadSince(const CpuTicks& earlier) const;

    friend bool operator==(const CpuTicks&, const CpuTicks&) = default;
};

} // namespace pellandrine
