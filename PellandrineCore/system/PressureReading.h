#pragma once

#include "MemoryPressure.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QObject>

#include <optional>

namespace pellandrine {

// The memory-pressure tile's reading: the pressure level, the share of memory in use (0…1) and
// the swap in use.
struct PressureReading {
    Q_GADGET
    Q_PROPERTY(int level READ levelRaw)
    Q_PROPERTY(QString label READ label)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(double swapUsedBytes READ swapBytes)
public:
    MemoryPressure level;
    double fraction = 0;
    quint64 swapUsedBytes = 0;

    // From the texts of /proc/meminfo and, when there is one, /proc/pressure/memory. The fraction
    // is (MemTotal − MemAvailable) / MemTotal, the swap SwapTotal − SwapFree (0 when either is
    // missing or free exceeds total). Nothing when meminfo lacks a usable total and available.
    [[nodiscard]] static std::optional<PressureReading> read(
        QByteArrayView procMeminfo, std::optional<QByteArrayView> pressureStall);

    [[nodiscard]] int levelRaw() const { return level.raw(); }
    [[nodiscard]] QString label() const { return level.label(); }
    [[nodiscard]] double swapBytes() const { return double(swapUsedBytes); }

    friend bool operator==(const PressureReading&, const PressureReading&) = default;
};

} // namespace pellandrine
