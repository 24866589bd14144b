#include "BinaryClock.h"

#include <QtCore/QTime>

namespace pellandrine {

std::array<int, 6> BinaryClock::digits(const QDateTime& moment, const QTimeZone& zone)
{
    const QTime time = moment.isValid() && zone.isValid() ? moment.toTimeZone(zone).time() : QTime(0, 0);
    return {time.hour() / 10, time.hour() % 10, time.minute() / 10, time.minute() % 10,
            time.second() / 10, time.second() % 10};
}

QList<bool> BinaryClock::bits(int value, int count)
{
    QList<bool> dots;
    // An int has 31 value bits; a taller column than that has nothing more to show.
    for (int j = 0; j < count; ++j) {
        const int bit = count - 1 - j;
        dots.append(bit < 31 && ((value >> bit) & 1) != 0);
    }
    return dots;
}

} // namespace pellandrine
