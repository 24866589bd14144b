#include "LiveSchedule.h"

#include <cmath>

namespace pellandrine {

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 kReferenceMSecs = 978'307'200'000;

} // namespace

LiveSchedule::LiveSchedule(double interval, bool isPaused)
    : m_interval(interval)
    , m_isPaused(isPaused)
{
}

std::optional<QDateTime> LiveSchedule::entry(const QDateTime& start, qint64 index) const
{
    if (!start.isValid() || index < 0)
        return std::nullopt;
    if (index == 0)
        return start;
    if (m_isPaused || !std::isfinite(m_interval) || m_interval <= 0)
        return std::nullopt;

    // In milliseconds, both operands are whole numbers for the usual intervals, so a start that
    // lies exactly on a multiple divides exactly and is not pushed to the next one.
    const qint64 startSinceReference = start.toMSecsSinceEpoch() - kReferenceMSecs;
    const double intervalMSecs = m_interval * 1000.0;
    const double multiple = std::ceil(double(startSinceReference) / intervalMSecs) + double(index - 1);
    const double entryMSecs = multiple * intervalMSecs;
    // Far beyond any date a timeline reaches; refuse rather than overflow the conversion.
    if (!(std::abs(entryMSecs) < 1e16))
        return std::nullopt;
    return start.addMSecs(std::llround(entryMSecs) - startSinceReference);
}

} // namespace pellandrine
