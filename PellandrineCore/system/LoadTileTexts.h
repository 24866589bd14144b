#pragma once

#include "LatencyCheck.h"
#include "PressureReading.h"
#include "ThermalLevel.h"

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// What the load tiles (GPU, memory pressure, disk activity, latency, thermal) write and which
// colour they take, from their samplers' values. Colours are named ("green", "mint", "yellow",
// "orange", "red") and the view maps the names.
namespace LoadTileTexts {

// "34%" (cut towards zero), "—" without a value.
[[nodiscard]] QString percentOrDash(std::optional<double> fraction, const QLocale& locale = QLocale());
// "1.2 MB/s", "—" without a value.
[[nodiscard]] QString rateOrDash(std::optional<double> bytesPerSecond);

// Green before the first reading, then green, yellow, red by level.
[[nodiscard]] QString pressureTint(const std::optional<PressureReading>& reading);
// "Measuring…" before the first reading; else "Normal · no swap", "Warning · swap 1.2 GB".
[[nodiscard]] QString pressureCaption(const std::optional<PressureReading>& reading);

// nominal green, fair yellow, serious orange, critical red.
[[nodiscard]] QString thermalTint(ThermalLevel level);

struct Latency {
    QString tint;
    QString value;
    QString caption;
    QString help;

    friend bool operator==(const Latency&, const Latency&) = default;
};
// The latency tile from the newest check (nothing before the first) and the checks so far,
// oldest first; `address` is where the checks connect.
[[nodiscard]] Latency latency(
    const std::optional<LatencyCheck>& current, const QList<LatencyCheck>& history, const QString& address);

} // namespace LoadTileTexts

} // namespace pellandrine
