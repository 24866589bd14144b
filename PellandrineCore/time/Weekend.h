#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

namespace pellandrine {

// Whether it is the weekend (Friday at the start hour to Monday 00:00) and, in the working week,
// how much of it has gone.
struct Weekend {
    // It is the weekend, which ends at `endsAt` (Monday 00:00); else the working week, whose
    // weekend starts at `startsAt` and of which `progress` (0 to 1, in elapsed seconds from Monday
    // 00:00) has gone.
    bool isWeekend = false;
    QDateTime endsAt;
    QDateTime startsAt;
    double progress = 0;

    // Local times that the clocks skip become the next that exists; repeated ones the first. When
    // the moments cannot be formed: the working week, starting now, with progress 0.
    [[nodiscard]] static Weekend status(const QDateTime& now, const QTimeZone& zone, int startHour);

    friend bool operator==(const Weekend&, const Weekend&) = default;
};

} // namespace pellandrine
