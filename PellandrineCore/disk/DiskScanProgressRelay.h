#pragma once

#include "DiskScanProgress.h"

#include <mutex>
#include <optional>

namespace pellandrine {

// Carries a scan's progress from its threads to the main thread without flooding it: the scan's
// threads post every report, the main thread takes the furthest one at most once per interval.
// Reports that arrive out of order never move the figures back.
class DiskScanProgressRelay {
public:
    explicit DiskScanProgressRelay(qint64 intervalMs = 100)
        : m_intervalMs(intervalMs)
    {
    }

    // Any thread.
    void post(const DiskScanProgress& progress);
    // The furthest progress not yet taken, when at least the interval has passed since the last
    // one taken (`nowMs` is a monotonic clock); none otherwise.
    [[nodiscard]] std::optional<DiskScanProgress> take(qint64 nowMs);
    // The furthest progress not yet taken, whatever the interval: for the end of a scan.
    [[nodiscard]] std::optional<DiskScanProgress> flush();

private:
    const qint64 m_intervalMs;
    std::mutex m_lock;
    DiskScanProgress m_latest;
    bool m_fresh = false;
    std::optional<qint64> m_lastTakenMs;
};

} // namespace pellandrine
