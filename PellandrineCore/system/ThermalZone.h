#pragma once

#include "ThermalLevel.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>

#include <optional>

namespace pellandrine {

// One of the kernel's thermal zones (/sys/class/thermal/thermal_zone*): its temperature and the
// trip points at which the kernel acts, all in millidegrees Celsius.
//
// The level of the machine is that of its warmest-judged zone, by the zone's own trip points:
//   critical  from the zone's lowest "critical" trip (the kernel shuts the machine down there);
//   serious   from its lowest "passive" or "hot" trip (the kernel throttles the processor there);
//   fair      within 10 °C below that passive or hot trip;
//   nominal   otherwise.
// "active" trips only start fans and judge nothing. A zone without a passive, hot or critical trip,
// or without a temperature, is left out; when no zone is left there is no level at all (the tile
// says so), never a made-up one.
struct ThermalZone {
    enum class TripKind { active, passive, hot, critical, other };
    struct Trip {
        TripKind kind = TripKind::other;
        qint64 milliCelsius = 0;

        friend bool operator==(const Trip&, const Trip&) = default;
    };

    std::optional<qint64> milliCelsius;
    QList<Trip> trips;

    // How far below the throttling trip a zone counts as fair.
    static constexpr qint64 fairMarginMilliCelsius = 10'000;

    // A "temp" file's text: a signed decimal in millidegrees ("47000\n"); nothing for anything else.
    [[nodiscard]] static std::optional<qint64> parseTemperature(QByteArrayView text);
    // A "trip_point_N_type" file's text.
    [[nodiscard]] static TripKind parseTripKind(QByteArrayView text);

    // This zone's level; nothing when it has no temperature or no trip that judges.
    [[nodiscard]] std::optional<ThermalLevel> level() const;
    // The highest level of the zones that judge; nothing when none does.
    [[nodiscard]] static std::optional<ThermalLevel> levelOf(const QList<ThermalZone>& zones);

    friend bool operator==(const ThermalZone&, const ThermalZone&) = default;
};

} // namespace pellandrine
