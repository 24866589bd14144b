#pragma once

#include "BatteryHealthReading.h"
#include "PowerReading.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace pellandrine {

// The battery and power readings from the power supplies as UPower describes them (its device
// properties: Type, PowerSupply, IsPresent, Online, State, Percentage, TimeToEmpty, TimeToFull,
// Capacity, EnergyFull, EnergyFullDesign, ChargeCycles). The kernel's /sys/class/power_supply is
// turned into the same properties, for machines without UPower. A property of the wrong type
// counts as absent.
namespace PowerSupplyFacts {

using Device = QVariantMap;

// UPower's device types and battery states used here.
constexpr uint linePowerType = 1;
constexpr uint batteryType = 2;
constexpr uint chargingState = 1;
constexpr uint fullyChargedState = 4;

// The first battery that powers the machine (Type battery, PowerSupply true, not marked absent).
[[nodiscard]] std::optional<Device> firstBattery(const QList<Device>& devices);
// Whether a line-power supply is online.
[[nodiscard]] bool onLinePower(const QList<Device>& devices);

// Capacity (else EnergyFull / EnergyFullDesign) as the maximum capacity, ChargeCycles as the
// cycles (unknown is 0); the condition follows from the capacity alone. No battery: no health.
[[nodiscard]] BatteryHealthReading health(const std::optional<Device>& battery);
// On the adapter when a line-power supply is online, or when there is no battery at all (the
// machine can only run from the mains). Percentage is cut to a whole number (nothing outside
// 0…100); the time estimates go from seconds to whole minutes, nothing for 0 or less.
[[nodiscard]] PowerReading power(const std::optional<Device>& battery, bool onLinePower);

// The supplies under a /sys/class/power_supply folder, in name order, as UPower devices.
[[nodiscard]] QList<Device> readSysfs(const QString& powerSupplyRoot);

} // namespace PowerSupplyFacts

} // namespace pellandrine
