#pragma once

#include <QtCore/QTime>

namespace pellandrine {

// The angles of an analog clock's hands, in degrees clockwise from 12 o'clock. The second hand
// jumps from second to second; the minute and hour hands move on a little with every second.
struct ClockHands {
    double hour = 0;
    double minute = 0;
    double second = 0;

    [[nodiscard]] static ClockHands at(const QTime& time);

    friend bool operator==(const ClockHands&, const ClockHands&) = default;
};

} // namespace pellandrine
