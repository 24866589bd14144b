#pragma once

#include <QtCore/QDateTime>

#include <optional>

namespace pellandrine {

// When a live tile redraws: at the start, then on whole multiples of the interval counted from
// 2001-01-01T00:00:00Z, so a 1-second tile ticks on whole seconds and a 60-second one on whole
// minutes, and tiles with the same interval tick together. A paused schedule (the bar is hidden)
// draws once and then stays still.
class LiveSchedule {
public:
    LiveSchedule(double interval, bool isPaused);

    [[nodiscard]] double interval() const { return m_interval; }
    [[nodiscard]] bool isPaused() const { return m_isPaused; }

    // The entry at `index` of the schedule asked for from `start`: index 0 is `start` itself; no
    // entry past it when paused, when the interval is not a positive finite number of seconds
    // (it would tick without pause) or when `start` is invalid. Entries keep `start`'s time zone.
    // When `start` lies on a multiple, entries 0 and 1 are equal.
    [[nodiscard]] std::optional<QDateTime> entry(const QDateTime& start, qint64 index) const;

private:
    double m_interval;
    bool m_isPaused;
};

} // namespace pellandrine
