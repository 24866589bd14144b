/*
 * Holds one progress value under a lock: a post may replace it, and handing it out clears the
 * fresh flag.
 */
#include "DiskScanProgressRelay.h"

namespace pellandrine {

void DiskScanProgressRelay::post(const DiskScanProgress& progress)
{
    std::lock_guard guard(m_lock);
    // The very first report skips the comparison, since one of 0 files and 0 bytes would tie with
    // the initial value and be dropped.
    if (m_fresh || m_lastTakenMs) {
        if (progress.files < m_latest.files || (progress.files == m_latest.files && progress.bytes <= m_latest.bytes))
            return;
    }
    m_latest = progress;
    m_fresh = true;
}

std::optional<DiskScanProgress> DiskScanProgressRelay::take(qint64 nowMs)
{
    std::lock_guard guard(m_lock);
    if (!m_fresh || (m_lastTakenMs && nowMs - *m_lastTakenMs < m_intervalMs))
        return std::nullopt;
    m_fresh = false;
    m_lastTakenMs = nowMs;
    return m_latest;
}

std::optional<DiskScanProgress> DiskScanProgressRelay::flush()
{
    std::lock_guard guard(m_lock);
    if (!m_fresh)
        return std::nullopt;
    m_fresh = false;
    return m_latest;
}

} // namespace pellandrine
