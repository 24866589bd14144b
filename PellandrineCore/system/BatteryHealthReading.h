#pragma once

#include "BatteryHealth.h"

#include <QtCore/QObject>

#include <optional>

namespace pellandrine {

// What the battery-health tile reads: the battery's health, or nothing on a machine without one.
struct BatteryHealthReading {
    Q_GADGET
public:
    std::optional<BatteryHealth> health;

    friend bool operator==(const BatteryHealthReading&, const BatteryHealthReading&) = default;
};

} // namespace pellandrine
