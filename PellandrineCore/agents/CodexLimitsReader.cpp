#include "CodexLimitsReader.h"

#include <algorithm>

namespace pellandrine {

std::optional<CodexUsage::Limits> CodexLimitsReader::limits(
    const AgentHome& home, const QDateTime& now, const FolderChanges& changes)
{
    const QDateTime cutoff = now.addSecs(-CodexUsage::lookback);
    QList<LogFile> logs = m_tree.logs({ home.codexSessionsFolder() }, cutoff, changes);
    std::stable_sort(logs.begin(), logs.end(),
        [](const LogFile& a, const LogFile& b) { return a.modifiedNanoseconds > b.modifiedNanoseconds; });
    // A log touched later (a user message, a turn without a token count) can hold older limits than
    // a log changed before it, so the logs are compared by their events' own times. An event is
    // written before its log's last change: once the logs left are older than the newest event
    // found, none of them can hold a newer one. The margin covers clocks that round.
    constexpr qint64 kMarginNs = 2'000'000'000;
    std::optional<CodexUsage::Limits> newest;
    qint64 newestMs = 0;
    // Only the logs this read looked at are remembered, so the memory follows the listing.
    QHash<QString, Remembered> looked;
    for (const LogFile& log : logs) {
        if (newest && log.modifiedNanoseconds + kMarginNs < newestMs * 1'000'000)
            break;
        Remembered remembered = m_logs.value(log.url, Remembered { -1, 0, std::nullopt });
        if (remembered.size != log.size || remembered.modifiedNanoseconds != log.modifiedNanoseconds)
            remembered = Remembered { log.size, log.modifiedNanoseconds, CodexUsage::lastLimits(log.url) };
        looked.insert(log.url, remembered);
        if (!remembered.limits)
            continue;
        // A log's last event is its newest; of two equally new, the more recently changed log's.
        const qint64 foundMs = remembered.limits->asOf.toMSecsSinceEpoch();
        if (!newest || foundMs > newestMs) {
            newestMs = foundMs;
            newest = remembered.limits;
        }
    }
    m_logs = std::move(looked);
    return newest;
}

} // namespace pellandrine
