#include "ClockHands.h"

namespace pellandrine {

ClockHands ClockHands::at(const QTime& time)
{
    // An invalid time counts as midnight.
    const double s = time.isValid() ? time.second() : 0;
    const double m = (time.isValid() ? time.minute() : 0) + s / 60;
    const double h = (time.isValid() ? time.hour() % 12 : 0) + m / 60;
    return {30 * h, 6 * m, 6 * s};
}

} // namespace pellandrine
