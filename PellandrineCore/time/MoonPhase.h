#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

namespace pellandrine {

// Where a moment lies in the moon's cycle: 0 at new moon, exactly 0.5 at full moon, 1 at the next
// new moon, running linearly in time between those events. The events are placed by the true-phase
// method of Meeus (mean phase, main periodic terms; the planetary terms are left out), in universal
// time taken as dynamical time minus 69 s. Lunation k = 0 is the new moon of 2000-01-06; full moon
// k + 0.5 follows new moon k.
struct MoonPhase {
    double fraction = 0;

    [[nodiscard]] static MoonPhase at(const QDateTime& moment);
    // "New Moon", "Waxing Crescent", ... by the nearest eighth of the cycle.
    [[nodiscard]] QString name() const;
    // The lit part of the disc, 0 to 1.
    [[nodiscard]] double illumination() const;
    [[nodiscard]] bool isWaxing() const { return fraction < 0.5; }

    // Moments as seconds since 1970-01-01 UTC.
    [[nodiscard]] static double phaseMoment(bool full, double k);
    // The number of the last new moon at or before the moment.
    [[nodiscard]] static qint64 lunation(double seconds);
    [[nodiscard]] static double nextFullMoon(double seconds);
    [[nodiscard]] static double nextNewMoon(double seconds);

    // The outline of the disc's lit part in `rect` (y down): 49 points down the limb, then 49 up
    // the terminator. Lit on the right while waxing, on the left while waning, as seen from the
    // northern hemisphere.
    [[nodiscard]] static QList<QPointF> litOutline(double fraction, const QRectF& rect);

    friend bool operator==(const MoonPhase&, const MoonPhase&) = default;
};

} // namespace pellandrine
